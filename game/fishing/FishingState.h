#pragma once
// Small lookups the fishing components share: the player's profile, the running tutorial's gates.
#include "engine/core/Component.h"

class PlayerData;
class TutorialGates;

namespace game::fishing {

// The player's profile, or nothing before the records have loaded.
PlayerData* CurrentPlayerData();
// The running tutorial's gates, or nothing while no tutorial runs.
TutorialGates* CurrentTutorialGates();

}  // namespace game::fishing
