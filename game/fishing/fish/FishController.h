#pragma once
// A fish in the water, made by the bite decision next to a rod's bait or lure. It swims to the offer and
// holds it for a while; struck, it fights: each physics step it picks targets around itself and swims to
// them as fast as its stamina allows, while the line drags it toward the rod tip as hard as the rod's line
// load says. The stages `Get`, `HandHeld` and `ToDestroy` are also set by the fishing controller for the
// landing and the hand-over. A fish that escapes swims away and is removed.
#include <string>
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/RefField.h"
#include "engine/math/Vector.h"
#include "engine/physics/ChainIK.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SpringJoint.h"
#include "game/fishing/FishingLinks.h"

class Fish;
class FishLWR;
class FishFightJumpController;
class Rod;
class WaterSmugge;
class WaterSplash;

class FishController : public engine::Component, public FishOnLine {
 public:
  using FishStage = FishOnLine::FishStage;

  ENGINE_TYPE_NAME("FishController")
  void Visit(engine::FieldVisitor& v) override;
  void Start() override;
  void FixedUpdate() override;
  void Update() override;
  void OnDestroy() override;
  FishStage GetFishStageOnLine() const override { return fishStage; }

  std::shared_ptr<Fish> fishSO;
  engine::Ref<FishLWR> fishLWR;
  float weight = 0.1f;   // kilograms
  float stamina = 1;     // 0.1 to 1
  float powerOfFish = 1;
  engine::Ref<engine::Transform> jawContainer;
  engine::Ref<engine::SpringJoint> ragdoll;
  engine::Ref<engine::Rigidbody> ragdollRigidbody;
  engine::Ref<WaterSmugge> waterSmugge;
  engine::Ref<engine::Rigidbody> rigidbody;
  engine::Ref<engine::anim::Animator> animator;
  engine::Ref<engine::ChainIK> cCDIK;
  engine::Vector3 startPointMove, dstPointMove, lastPointMove;
  float currentSpeed = 0.5f;
  float moveTimer = 1;
  float biteTimer = 1;
  engine::Ref<Rod> currentRod;
  engine::Ref<engine::ConfigurableJoint> joint;
  FishStage fishStage = FishStage::Create;
  engine::Ref<WaterSplash> currentSplash;
  engine::Ref<engine::Transform> currentFishNet;
  engine::Ref<FishFightJumpController> currentFishFightJump;
  float fightJumpTimer = 0;
  std::string baitLureUniqueId;
  float timerToDestroy = 60;

  const std::string& SetGetCatchBaitOrLureTag() const { return baitLureUniqueId; }
  void SetGetCatchBaitOrLureTag(std::string id) { baitLureUniqueId = std::move(id); }
  float GetLenght() const;

  void FishStartSetup(std::shared_ptr<Fish> fish_SO, Rod* catchRod, float fishWeight);
  void SetWeight(float newWeight);
  void CatchRod();
  void JoinFishToHand(engine::GameObject* joinObject);
  void UnJoinFromHand();
  void UnJoinFromHandPutToNet(engine::Transform* fishNet);
  void UnHook();
  void UnHookHand();
  bool CheckPointIsNearOfPlayer(engine::Vector3 newPoint) const;
  void SetRagdoll(float target);
  // The physics step.
  void Move();

  // Clears the rod's fish only when it is `fish`: a late call of a fish that has gone never clears the
  // rod's next one. True when it cleared.
  static bool ClearRodFish(Rod* rod, const engine::Component* fish);
  // The point itself when the water under it is deep enough; otherwise the nearest point around it (in
  // half-metre rings, up to `searchRadius`) over at least `minDepth` of water, at the point's height but
  // never below the bed; nothing when none is that near.
  static bool NearestPointInWater(engine::Vector3 point, float minDepth, float searchRadius, engine::Vector3& out);
  // The water's depth under (x, z): a ray from the surface down to the ground. False where no ground lies
  // below the surface (under a bank, outside the water).
  static bool WaterDepthAt(engine::Vector3 point, float& depth);

  // The stamina rule of one frame: whether a fish of this weight tires on a line of that strength, and
  // toward what. `dt` is the frame's time step.
  static float NextStamina(float stamina, float weight, float lineStrength, float lineLoad, float dt);
  // The share of its own swimming a fish keeps against the line load `load`.
  static float PowerAgainstLine(float stamina, float weight, float load, float height);

 private:
  // The body that the line's container or the hand gives the joint, or nothing.
  engine::Rigidbody* JointBody() const;
  // The joint takes the body (held fast) or lets it go (every axis free, so a joint without a body holds
  // nothing against the world).
  void HoldWithJoint(engine::Rigidbody* body);
  // The line's container that carries the offer: 1 for a bait, 0 for a lure; nothing without a line.
  engine::Rigidbody* OfferContainer() const;
  bool RodHasBait() const;
  bool RodHasLure() const;
  void DestroyFish(std::string_view line);
  void SwimToward(engine::Vector3 target, float speed, float turn, float dt);
  void TurnToward(engine::Vector3 point, float t);
  // A target around a candidate point: the water's depth below it, the nearest water when it has none.
  bool PickTarget(engine::Vector3 candidate, float depthShare, float& depth, engine::Vector3& target) const;
  void FrameStamina(float dt);
  void FrameSplash();
  void FrameJump(float dt);
  bool IsPlayerLiftingWithNet() const;
};
