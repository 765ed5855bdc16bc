// Lessons 20 to 39 of the lesson controller: the lure fish, the bank spot, the rod support and its bite
// alarm, the feeder rod, the slingshot, the fish finder, a bite on the supported rod and the release.
#include "game/tutorial/TutorialGates.h"
#include "game/tutorial/TutorialManager.h"

namespace Ostrel::tutorial {

bool TutorialManager::CheckIsBlockedRodSupportAction() const {
  return TutorialGateRules::RodSupportAction(currentLessonIndex, false);
}

void TutorialManager::RecordPlacedAccessory(StoreManager::ItemType) {}

void TutorialManager::LessonsFromTwenty() {}

}  // namespace Ostrel::tutorial
