#include "game/tutorial/TutorialGates.h"

#include <algorithm>
#include <initializer_list>

namespace Ostrel::tutorial {

namespace {
bool OneOf(int lesson, std::initializer_list<int> lessons) {
  return std::find(lessons.begin(), lessons.end(), lesson) != lessons.end();
}
}  // namespace

bool TutorialGateRules::Walking(int lesson) { return !OneOf(lesson, {0, 22, 39}); }

bool TutorialGateRules::SelectSet(int lesson, int setSelect) {
  switch (setSelect) {
    case -1: return !OneOf(lesson, {-1, 12, 21, 34, 39});
    case 0: return lesson != 2;
    case 1: return lesson != 13;
    // A rod taken up from the support in lesson 34 comes back into the hand with its set, as in lesson 37;
    // refused, the set would stay unchosen and the rod be lost between the support and the hand.
    case 2: return !OneOf(lesson, {25, 34, 37});
    default: return true;
  }
}

bool TutorialGateRules::SelectCast(int lesson) { return !OneOf(lesson, {9, 17, 32}); }

bool TutorialGateRules::Reeling(int lesson) { return !OneOf(lesson, {9, 11, 17, 19, 20, 32, 38}); }

bool TutorialGateRules::AccessoryButton(int lesson, int step) {
  if (OneOf(lesson, {1, 23, 24})) return false;
  if (lesson == 35) return step != 0;
  if (lesson == 36) return step != 6;
  return true;
}

bool TutorialGateRules::AccessoryCloseButton(int lesson, int step) { return !(lesson == 36 && step == 6); }

bool TutorialGateRules::SelectCategorySetItem(int lesson, StoreManager::ItemType itemType) {
  using T = StoreManager::ItemType;
  switch (itemType) {
    case T::Rod: return !OneOf(lesson, {2, 13, 25});
    case T::Reel: return !OneOf(lesson, {3, 14, 26});
    case T::Line: return !OneOf(lesson, {4, 15, 27});
    case T::Float: return lesson != 5;
    case T::Feeder: return lesson != 28;
    case T::Weight: return lesson != 6;
    case T::Hook: return !OneOf(lesson, {7, 30});
    case T::Bait: return !OneOf(lesson, {8, 31});
    case T::Lure: return lesson != 16;
    case T::Groundbait: return lesson != 29;
    default: return true;
  }
}

bool TutorialGateRules::RodSupportAction(int lesson, bool supportRodBites) {
  if (lesson == 34) return false;
  if (lesson == 37) return !supportRodBites;
  return true;
}

}  // namespace Ostrel::tutorial
