/*
 * Both lookups go through a singleton that may be absent and return a raw, non-owning pointer, so
 * callers check for null on each use.
 */
#include "game/fishing/FishingState.h"

#include "game/core/GameManager.h"
#include "game/core/PlayerDataManager.h"
#include "game/fishing/FishingLinks.h"

namespace game::fishing {

PlayerData* CurrentPlayerData() {
  PlayerDataManager* records = PlayerDataManager::instance();
  return records ? records->GetPlayerData().get() : nullptr;
}

TutorialGates* CurrentTutorialGates() {
  GameManager* hub = GameManager::Instance();
  return hub ? dynamic_cast<TutorialGates*>(hub->tutorialManager.get()) : nullptr;
}

}  // namespace game::fishing
