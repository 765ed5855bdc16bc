#pragma once
// What the player may do in each lesson of the tutorial. Every rule answers true when the action is
// blocked; with no lesson running (-1) everything is blocked but deselecting the set, which the tutorial's
// own clearing needs.
#include "game/core/StoreManager.h"

namespace Ostrel::tutorial {

struct TutorialGateRules {
  // Forward and backward movement: the walking lessons only.
  static bool Walking(int lesson);
  // `setSelect` 0 to 2, or -1 to deselect.
  static bool SelectSet(int lesson, int setSelect);
  static bool SelectCast(int lesson);
  static bool Reeling(int lesson);
  static bool AccessoryButton(int lesson, int step);
  static bool AccessoryCloseButton(int lesson, int step);
  static bool SelectCategorySetItem(int lesson, StoreManager::ItemType itemType);
  // `supportRodBites`: the recorded rod support's first rod place holds a rod whose fish bites.
  static bool RodSupportAction(int lesson, bool supportRodBites);
};

}  // namespace Ostrel::tutorial
