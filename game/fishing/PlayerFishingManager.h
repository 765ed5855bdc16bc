#pragma once
// The angler's fishing state machine. It holds the fishing mode that the angler, the panel, the tackle and
// the tutorial read; classes a cast by its distance, throws it and flies the line's end to the cast point;
// arms and performs the strike on a biting fish; turns the reeling input into line taken in; brings a hooked
// fish in by hand or with the landing net and hands it to the angler's left hand; keeps, releases or drops a
// held fish; and follows up a reset, a broken line and tackle damaged under load.
//
// Every way out of a mode ends in one the player can leave: a landing whose fish is gone, a held fish that
// is no longer in the hand, a landing net that cannot be made and one that cannot reach the water from a
// high bank all fall back (to idle, to landing by hand, to the net where it is) instead of leaving the
// inputs hidden.
#include <cstdint>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/RefField.h"
#include "engine/math/Vector.h"
#include "game/core/StoreManager.h"

class FishController;
class FishingPanelLink;
class FishingRope;
class Landnet;
class Rod;

namespace Ostrel::player {

class PlayerManager;
class PlayerCameraManager;

class PlayerFishingManager : public engine::Component {
 public:
  enum class FishingMode : int32_t {
    Idle = 0,
    CastNear = 1,
    CastMedium = 2,
    CastFar = 3,
    CastFollow = 4,
    Fishing = 5,
    GetFish = 6,
    GetFishLandingNet = 7,
    GetUpFishLandingNet = 8,
    FishHeld = 9,
    FishGoAway = 10,
    PutFishToNet = 11,
  };

  // The rules' numbers.
  static constexpr float kNearCastBelow = 10.0f;    // metres: below it a near cast
  static constexpr float kMediumCastBelow = 30.0f;  // below it a medium cast, from it a far one
  static constexpr float kStrikeAbove = 0.7f;       // the rod stick raised past this strikes
  static constexpr float kArmBelow = 0.5f;          // a bite that begins with the stick below this is armed
  static constexpr float kLandingDistance = 2.0f;   // metres from the water below the rod tip
  static constexpr float kNetFromWeight = 1.0f;     // kilograms: from this weight the landing net
  static constexpr float kSettledBelow = 0.1f;      // the line's end lies on the water below this height
  static constexpr float kLostLineOnBreak = 2.0f;   // metres of line a break costs
  static constexpr float kNetReachWait = 1.0f;      // seconds a net above the water goes no lower: it is down

  // The distance class of a cast: near below 10 m, medium below 30 m, far from 30 m.
  static FishingMode CastModeForDistance(float distance);

  ENGINE_TYPE_NAME("PlayerFishingManager")
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void Update() override;
  void AfterFrame() override;

  FishingMode fishingMode = FishingMode::Idle;
  engine::Ref<PlayerManager> playerManager;
  engine::Ref<PlayerCameraManager> playerCameraManager;
  float castingPointDistance = 0;
  engine::Vector3 castingDstPoint;
  bool isCasting = false;
  engine::Ref<Landnet> currentLandNet;
  bool catchRodReady = true;
  bool creatingLandnet = false;
  engine::Ref<engine::Transform> fishNetTransform;

  // The frame's steps, in this order (key C resets first).
  void CheckFishing();
  void CheckFishBiteAndCatch();
  void ReelingTypeController();
  void FishHookedController();
  // After every frame step.
  void CastingFly();

  void Reeling(float speed);

  // The cast.
  void StartCast(engine::Vector3 castPosition);
  void Throw();
  void SubConditionSetItem(StoreManager::ItemType itemType, float subValue);
  void SubLineLenght(float subValue);

  // The landing and the held fish.
  void CreateLandnet();
  void SetFishToHandHeld();
  void OnLandNetHide();
  void PutToFishNet(engine::Transform* netTransform);
  void FishGoAway();
  void DropFish();
  void DropFishGoAway();
  void DropFishToNet();
  void SetIdle();

  // Resets and follow-ups.
  void ResetCast();
  void LineBroke();
  void DamageItem();
  void ShowFixScene();
  void ChangeFollowTargetDelayed();

  // What the steps read: the rod in the angler's hand, its fish, its line's end.
  Rod* GetHeldRod() const;
  FishController* GetRodFish() const;
  engine::Transform* GetLineEnd() const;

 private:
  FishingPanelLink* GetPanel() const;
  FishingRope* GetRope() const;
  void ShowInputs(bool show) const;
  // The angler's rod stick, up positive.
  float StickY() const;
  bool TutorialRuns() const;
  bool CastFollowCamera() const;
  bool IsLandingMode() const;
  bool IsHeldFishMode() const;
  // A landing or a held fish whose fish has gone: back to idle with the inputs shown.
  void RecoverFromLostFish();
  void LandWithNet(FishController* fish);
  void LandByHand(FishController* fish);
  // The held fish leaves the hand, into the keep net or free, and the angler is idle `idleAfter` seconds
  // later; false without a held fish.
  bool LetHeldFishGo(engine::Transform* net, float idleAfter, bool toNet = false);

  // The last strike was refused by the fish (its joint held no line yet); the fish still bites.
  bool strikeRefused_ = false;
  // The landing net's lowest point so far and how long it has gone no lower.
  float netLowest_ = 0;
  float netStalledFor_ = 0;
};

}  // namespace Ostrel::player
