#include "game/fishing/PlayerManager.h"

#include "game/core/MapManager.h"
#include "game/fishing/EquipmentDropItemTarget.h"
#include "game/fishing/FishFinder.h"
#include "game/fishing/FishingLinks.h"
#include "game/fishing/Groundbait.h"
#include "game/fishing/PlayerCameraManager.h"
#include "game/fishing/PlayerCastManager.h"
#include "game/fishing/PlayerInventory.h"
#include "game/fishing/Rod.h"
#include "game/fishing/Slingshot.h"
#include "game/fishing/TouchJoystick.h"

namespace Ostrel::player {

using engine::Field;

PlayerManager::PlayerManager() = default;

void PlayerManager::Visit(engine::FieldVisitor& v) {
  Field(v, "playerFishingManager", playerFishingManager);
  Field(v, "fishManager", fishManager);
  Field(v, "gamePanel", gamePanel);
  Field(v, "mapManager", mapManager);
  Field(v, "playerInventory", playerInventory);
  Field(v, "reelVisualUI", reelVisualUI);
  Field(v, "reelingButtonUI", reelingButtonUI);
  Field(v, "rodContainer", rodContainer);
  Field(v, "leftHandContainer", leftHandContainer);
  Field(v, "leftHandLandnetContainer", leftHandLandnetContainer);
  Field(v, "leftHandFishFinderContainer", leftHandFishFinderContainer);
  Field(v, "leftHandSlingshotContainer", leftHandSlingshotContainer);
  Field(v, "rightHandGroundbaitContainer", rightHandGroundbaitContainer);
  Field(v, "animator", animator);
  Field(v, "canvasUiInput", canvasUiInput);
  Field(v, "visualMoveInput", visualMoveInput);
  Field(v, "visualReelInput", visualReelInput);
  Field(v, "visualFishingInput", visualFishingInput);
  Field(v, "visualRunAndJumpInput", visualRunAndJumpInput);
  Field(v, "gamePadDragPanel", gamePadDragPanel);
  Field(v, "playerCameraManager", playerCameraManager);
  Field(v, "playerCastManager", playerCastManager);
  Field(v, "leftArmIK", leftArmIK);
  Field(v, "headLookAt", headLookAt);
  Field(v, "input", input);
  Field(v, "thirdPersonController", thirdPersonController);
}

void PlayerManager::Awake() {}
void PlayerManager::Start() {}
void PlayerManager::Update() {}
void PlayerManager::OnDestroy() {}

PlayerManager::PlayerMode PlayerManager::DerivePlayerMode(const ModeInput& in) {
  // Only forward and back count as moving; turning on the spot does not.
  if (in.move.y > 0.5f || in.move.y < -0.5f) return PlayerMode::Moving;
  if (in.equipmentSlotOpen) return PlayerMode::ChangeItems;
  if (in.accessoryWindowOpen) return PlayerMode::SelectAccessory;
  switch (in.fishingMode) {
    case FishingMode::CastNear:
    case FishingMode::CastMedium:
    case FishingMode::CastFar: return PlayerMode::PreCast;
    case FishingMode::CastFollow: return PlayerMode::Cast;
    case FishingMode::Fishing: return PlayerMode::Fishing;
    case FishingMode::GetFish: return PlayerMode::GetFish;
    case FishingMode::GetFishLandingNet: return PlayerMode::GetFishLandingNet;
    case FishingMode::GetUpFishLandingNet: return PlayerMode::GetUpFishLandingNet;
    case FishingMode::FishHeld: return PlayerMode::FishHeld;
    case FishingMode::FishGoAway: return PlayerMode::FishGoAway;
    case FishingMode::PutFishToNet: return PlayerMode::PutFishToNet;
    default: break;
  }
  if (in.castCursor && in.move.SqrMagnitude() < 1e-10f) return PlayerMode::CastPointSelect;
  return PlayerMode::Idle;
}

PlayerManager::FishingLayer PlayerManager::FishingLayerFor(FishingMode mode, bool moving) {
  const float held = moving ? 0.5f : 1.0f;
  switch (mode) {
    case FishingMode::Idle: return {0, false, 0, false};
    case FishingMode::CastNear: return {1, false, 1, true};
    case FishingMode::CastMedium: return {2, false, 1, true};
    case FishingMode::CastFar: return {3, false, 1, true};
    case FishingMode::CastFollow:
    case FishingMode::Fishing: return {4, false, held, false};
    case FishingMode::GetFish: return {5, false, held, false};
    case FishingMode::FishHeld: return {6, false, held, false};
    case FishingMode::GetFishLandingNet: return {7, true, held, false};
    case FishingMode::GetUpFishLandingNet: return {8, true, held, false};
    case FishingMode::FishGoAway: return {9, true, held, false};
    case FishingMode::PutFishToNet: return {10, true, held, false};
  }
  return {0, false, 0, false};
}
engine::Vector3 PlayerManager::GetPlayerMoveValue() const { return {}; }
engine::Vector2 PlayerManager::GetMoveJoystickScreenPosition() const { return {}; }
engine::Vector2 PlayerManager::GetMoveJoystickSize() const { return {}; }
engine::Vector2 PlayerManager::GetPlayerRodControllValue() const { return {}; }
bool PlayerManager::GetHandReelingState() const { return false; }
engine::render::Camera* PlayerManager::GetPlayerCamera() const { return nullptr; }
PlayerCastManager* PlayerManager::GetPlayerCastManager() const { return playerCastManager.get(); }
void PlayerManager::SetMoveValue(engine::Vector2) {}
void PlayerManager::AddObjectStandNearToList(engine::GameObject*) {}
void PlayerManager::RemoveObjectStandNearToList(engine::GameObject*) {}
void PlayerManager::PlayCatchAnim() {}
void PlayerManager::SetSpeedLandingNetAnimation(float) {}
void PlayerManager::ShowHideCanvasUiInput(bool) {}
void PlayerManager::AssignFishFinder(const engine::Template*, std::shared_ptr<PlayerDataManager::PlayerItem>) {}
void PlayerManager::AssignSlingshot(const engine::Template*, std::shared_ptr<PlayerDataManager::PlayerItem>) {}
void PlayerManager::AssignGroundbait(const engine::Template*, std::shared_ptr<PlayerDataManager::PlayerItem>,
                                     engine::Vector3) {}
void PlayerManager::GroundbaitHandThrow() {}
void PlayerManager::DestroyFishFinder() {}
void PlayerManager::DestroyGroundbait() {}
void PlayerManager::DestroySlingshot() {}
void PlayerManager::DropCurrentRod(engine::Transform*) {}
void PlayerManager::GetRod(Rod*) {}
bool PlayerManager::CheckIsDropGetAnimationPlay() const { return false; }
void PlayerManager::DestroyItemGhost() {}
std::shared_ptr<PlayerDataManager::PlayerSet> PlayerManager::GetSelectedSet() const { return nullptr; }
GamePanelLink* PlayerManager::GetGamePanel() const { return dynamic_cast<GamePanelLink*>(gamePanel.get()); }
RodRegistry* PlayerManager::GetFishManager() const { return dynamic_cast<RodRegistry*>(fishManager.get()); }
PlayerManager::FishingMode PlayerManager::GetFishingMode() const {
  auto* controller = playerFishingManager.get();
  return controller ? controller->fishingMode : FishingMode::Idle;
}
bool PlayerManager::CanWalk() const { return true; }

}  // namespace Ostrel::player
