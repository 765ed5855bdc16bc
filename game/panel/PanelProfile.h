#pragma once
// The profile the panel's widgets show and step: the records manager's, or nothing before it exists.
#include <memory>

#include "game/core/PlayerData.h"
#include "game/core/PlayerDataManager.h"

inline std::shared_ptr<PlayerData> CurrentProfile() {
  PlayerDataManager* records = PlayerDataManager::instance();
  return records ? records->GetPlayerData() : nullptr;
}
