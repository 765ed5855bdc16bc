#pragma once
// The angler: one component on the player character of every fishing location. Every frame it derives the
// angler's mode, keeps the rod in the right hand matching the rod of the selected fishing set, shows the drop
// ghosts while an item is being chosen for a set slot, holds at most one hand device (a fish finder, a
// groundbait ball or a slingshot), hands a rod to a rod support and takes it back, and drives the animation,
// the arm aim, the left arm on the reel, the head's look, the on-screen controls and the gamepad. Other
// components read its mode; none changes it.
//
// The character walks with the third-person controller on the location's terrain; it never walks into water
// deeper than it can wade.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/RefField.h"
#include "engine/core/Template.h"
#include "engine/physics/CharacterInput.h"
#include "engine/physics/ChainIK.h"
#include "engine/physics/LookAtIK.h"
#include "engine/physics/ThirdPersonController.h"
#include "engine/render/Camera.h"
#include "game/core/PlayerDataManager.h"
#include "game/fishing/PlayerFishingManager.h"

class EquipmentDropItemTarget;
class FishFinder;
class GamePanelLink;
class Groundbait;
class PlayerInventory;
class Rod;
class RodRegistry;
class Slingshot;
class TouchJoystick;
namespace Ostrel::Scenes {
class MapManager;
}

namespace Ostrel::player {

class PlayerCameraManager;
class PlayerCastManager;

class PlayerManager : public engine::Component {
 public:
  enum class PlayerMode : int32_t {
    Idle = 0,
    Moving = 1,
    ChangeItems = 2,
    SelectAccessory = 3,
    CastPointSelect = 4,
    PreCast = 5,
    Cast = 6,
    Fishing = 7,
    GetFish = 8,
    GetFishLandingNet = 9,
    GetUpFishLandingNet = 10,
    FishHeld = 11,
    FishGoAway = 12,
    PutFishToNet = 13,
  };
  enum class PlayerFishingSets : int32_t { None = 0, FishingSet_1 = 1, FishingSet_2 = 2, FishingSet_3 = 3 };
  using FishingMode = PlayerFishingManager::FishingMode;

  // What the mode is derived from, each frame.
  struct ModeInput {
    engine::Vector3 move;            // GetPlayerMoveValue
    bool equipmentSlotOpen = false;  // the game panel's currentEquipmentItemSelect exists
    bool accessoryWindowOpen = false;
    FishingMode fishingMode = FishingMode::Idle;
    bool castCursor = false;         // the cast manager shows a cast cursor
  };
  // First rule that holds wins: moving forward or back, a set slot open, the accessory window open, the
  // fishing mode's own angler mode, a cast cursor without movement, else idle.
  static PlayerMode DerivePlayerMode(const ModeInput& input);

  // The fishing layer by fishing mode: the animator's "FishingIndex" and "Crouch", and the weight layer 2
  // goes toward (set at once when `instant`).
  struct FishingLayer {
    int fishingIndex = 0;
    bool crouch = false;
    float targetWeight = 0;
    bool instant = false;
  };
  static FishingLayer FishingLayerFor(FishingMode mode, bool moving);

  // The groundbait ball's hand-throw reach and the distance a ball that was never aimed flies ahead.
  static constexpr float kGroundbaitAimReach = 10.0f;
  static constexpr float kGroundbaitDefaultThrowDistance = 8.0f;
  // The groundbait a ball in the hand takes from its bag, in kilograms.
  static constexpr float kGroundbaitBallWeight = 0.08f;
  // Seconds of the put-on-support and take-back animation.
  static constexpr float kRodSupportHandOverTime = 0.5f;
  // How deep the angler wades, in metres below the water line.
  static constexpr float kMaxWadingDepth = 0.6f;

  PlayerManager();
  ENGINE_TYPE_NAME("PlayerManager")
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  PlayerFishingSets currentSelectedSet = PlayerFishingSets::None;
  PlayerMode playerMode = PlayerMode::Idle;
  engine::Ref<Rod> assignRod;
  engine::Ref<FishFinder> assignFishFinder;
  engine::Ref<Groundbait> assignGroundbait;
  engine::Ref<Slingshot> assignSlingshot;
  engine::Ref<EquipmentDropItemTarget> currentItemGhost;
  float reelingSpeed = 0;
  // The fish in the left hand (a FishController), or none.
  engine::Ref<engine::Component> currentFishHeld;
  engine::Ref<PlayerFishingManager> playerFishingManager;
  // The scene's fish manager (a RodRegistry).
  engine::Ref<engine::Component> fishManager;
  // The location's game panel (a GamePanelLink); found in the scene when not authored.
  engine::Ref<engine::Component> gamePanel;
  engine::Ref<Ostrel::Scenes::MapManager> mapManager;
  engine::Ref<PlayerInventory> playerInventory;
  engine::Ref<engine::GameObject> reelVisualUI;
  engine::Ref<engine::GameObject> reelingButtonUI;

  // Operations other parts call.
  engine::Vector3 GetPlayerMoveValue() const;
  engine::Vector2 GetMoveJoystickScreenPosition() const;
  engine::Vector2 GetMoveJoystickSize() const;
  engine::Vector2 GetPlayerRodControllValue() const;
  bool GetHandReelingState() const;
  engine::render::Camera* GetPlayerCamera() const;
  engine::Transform* GetLeftHandContiner() const { return leftHandContainer.get(); }
  engine::Transform* GetLeftHandLandNetContiner() const { return leftHandLandnetContainer.get(); }
  PlayerCastManager* GetPlayerCastManager() const;
  const std::vector<engine::Ref<engine::GameObject>>& GetNearStandObject() const { return standNear_; }
  void SetMoveValue(engine::Vector2 value);
  void AddObjectStandNearToList(engine::GameObject* object);
  void RemoveObjectStandNearToList(engine::GameObject* object);
  void PlayCatchAnim();
  void SetSpeedLandingNetAnimation(float speed);
  void ShowHideCanvasUiInput(bool show);
  void AssignFishFinder(const engine::Template* fishFinderTemplate, std::shared_ptr<PlayerDataManager::PlayerItem> item);
  void AssignSlingshot(const engine::Template* slingshotTemplate, std::shared_ptr<PlayerDataManager::PlayerItem> item);
  void AssignGroundbait(const engine::Template* groundbaitTemplate, std::shared_ptr<PlayerDataManager::PlayerItem> item,
                        engine::Vector3 destination);
  void GroundbaitHandThrow();
  void DestroyFishFinder();
  // Drops the ball; a ball still in the hand goes with it, a thrown one finishes its flight.
  void DestroyGroundbait();
  void DestroySlingshot();
  void DropCurrentRod(engine::Transform* supportAnchor);
  void GetRod(Rod* rod);
  bool CheckIsDropGetAnimationPlay() const;
  void DestroyItemGhost();

  // The selected set's records, or nothing.
  std::shared_ptr<PlayerDataManager::PlayerSet> GetSelectedSet() const;
  const std::string& GetTagOfAssignRod() const { return tagOfAssignRod_; }
  GamePanelLink* GetGamePanel() const;
  RodRegistry* GetFishManager() const;
  FishingMode GetFishingMode() const;
  engine::anim::Animator* GetAnimator() const { return animator.get(); }
  engine::CharacterInput* GetInput() const { return input.get(); }
  engine::ChainIK* GetLeftArmIK() const { return leftArmIK.get(); }
  engine::LookAtIK* GetHeadLookAt() const { return headLookAt.get(); }
  engine::Transform* GetRodContainer() const { return rodContainer.get(); }
  // The kind of ghost shown now, or -1.
  int GetItemGhostKind() const { return ghostKind_; }
  // Whether walking ahead from here keeps the angler out of deep water.
  bool CanWalk() const;
  // Selects a set by index (-1 none) through the game panel, or on the angler itself while the location has
  // no panel.
  void SelectSet(int index);
  // A set the angler builds a rod from: its rod, reel and line are there and known to the catalog.
  static bool IsSetRiggable(const PlayerDataManager::PlayerSet& set);
  // The set's rod alone can be shown (it is built for rigging while a set slot's window is open).
  static bool IsRodRiggable(const PlayerDataManager::PlayerSet& set);

 private:
  // The frame's steps.
  void BoatSterringController();
  void CheckAssignRod();
  void CheckItemGhost();
  void RightHandPose();
  void LeftHandPose();
  void CheckPlayerMode();
  void FishingAnimationLayer();
  void LeftArmReelIK();
  void ReelTurning();
  void OnScreenControls();
  void ArmAim();
  void HeadLookAt();
  void FishFinderController();
  void GroundbaitController();
  void SlingshotController();
  void GamepadController();
  void KeyboardController();

  bool IsDeviceKeptInMode() const;
  void DestroyHeldRod();
  engine::Coroutine PutRodOnSupport(engine::Ref<engine::Transform> anchor);
  engine::Coroutine TakeRodFromSupport(engine::Ref<Rod> rod);
  void LayerWeightToward(int layer, float target, float rate);
  static void SetShown(engine::GameObject* object, bool show);
  bool GamepadMode() const;

  // Authored anchors, controls and solvers.
  engine::Ref<engine::Transform> rodContainer;
  engine::Ref<engine::Transform> leftHandContainer;
  engine::Ref<engine::Transform> leftHandLandnetContainer;
  engine::Ref<engine::Transform> leftHandFishFinderContainer;
  engine::Ref<engine::Transform> leftHandSlingshotContainer;
  engine::Ref<engine::Transform> rightHandGroundbaitContainer;
  engine::Ref<engine::anim::Animator> animator;
  engine::Ref<engine::GameObject> canvasUiInput;
  engine::Ref<TouchJoystick> visualMoveInput;
  engine::Ref<engine::GameObject> visualReelInput;
  engine::Ref<TouchJoystick> visualFishingInput;
  engine::Ref<engine::GameObject> visualRunAndJumpInput;
  engine::Ref<engine::GameObject> gamePadDragPanel;
  engine::Ref<PlayerCameraManager> playerCameraManager;
  engine::Ref<PlayerCastManager> playerCastManager;
  engine::Ref<engine::ChainIK> leftArmIK;
  engine::Ref<engine::LookAtIK> headLookAt;
  engine::Ref<engine::CharacterInput> input;
  engine::Ref<engine::ThirdPersonController> thirdPersonController;

  std::string tagOfAssignRod_;
  float inputHandLeftRight_ = 0;
  float inputHandUpDown_ = 0;
  std::vector<engine::Ref<engine::GameObject>> standNear_;
  int ghostKind_ = -1;
  bool handOver_ = false;  // a rod is going onto a support or coming back
};

}  // namespace Ostrel::player
