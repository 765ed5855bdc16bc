/*
 * Drives a fish from its approach to a bait or lure through bite, fight and landing, as a state
 * machine over `fishStage`. FishStartSetup has to run first: it finds the components, sets the
 * weight and places the fish near the offer. Move then advances the stage in each physics step,
 * choosing targets, hooking the line's container and moving the transform. Update works beside it
 * on stamina, splashes and fight jumps, reading the `powerOfFish` and `currentSpeed` that Move
 * leaves behind. Whether the fish is hooked or held is read from the joint's connected body, not
 * from a flag.
 */
#include "game/fishing/fish/FishController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "game/core/Fish.h"
#include "game/core/GameItem.h"
#include "game/core/GameManager.h"
#include "game/core/WaterSplash.h"
#include "game/fishing/Bait.h"
#include "game/fishing/FishingRope.h"
#include "game/fishing/Line.h"
#include "game/fishing/Lure.h"
#include "game/fishing/PlayerFishingManager.h"
#include "game/fishing/PlayerManager.h"
#include "game/fishing/Rod.h"
#include "game/fishing/WaterSmugge.h"
#include "game/fishing/fish/FishFightJumpController.h"
#include "game/fishing/fish/FishLWR.h"
#include "game/fishing/fish/FishManager.h"

using engine::Field;
using engine::Mathf;
using engine::Quaternion;
using engine::Random;
using engine::Vector3;
using FishingMode = Ostrel::player::PlayerFishingManager::FishingMode;

namespace {

int TerrainMask() { return engine::LayerMask::GetMask({"Terrain"}); }

// Accepts a null body and skips a write that would change nothing, so Move can call it in each
// step for a body that may not exist.
void SetKinematic(engine::Rigidbody* body, bool kinematic) {
  if (body && body->isKinematic() != kinematic) body->SetKinematic(kinematic);
}

// The keep net whose transform (or a child of it) the fish was sent to.
KeepNetLink* FindKeepNet(engine::Transform* net) {
  // Climbs from the given transform to the root, so the nearest link wins. A null net skips the
  // loop and gives nullptr.
  for (engine::Transform* t = net; t; t = t->parent())
    for (auto& c : t->gameObject()->components())
      if (auto* link = dynamic_cast<KeepNetLink*>(c.get())) return link;
  return nullptr;
}

}  // namespace

// The rigidbody, animator, solver and joint are not listed because FishStartSetup looks them up on
// the fish's own object.
void FishController::Visit(engine::FieldVisitor& v) {
  Field(v, "fishLWR", fishLWR);
  Field(v, "weight", weight);
  Field(v, "stamina", stamina);
  Field(v, "powerOfFish", powerOfFish);
  Field(v, "jawContainer", jawContainer);
  Field(v, "ragdoll", ragdoll);
  Field(v, "waterSmugge", waterSmugge);
  Field(v, "currentSpeed", currentSpeed);
  Field(v, "moveTimer", moveTimer);
  Field(v, "biteTimer", biteTimer);
  Field(v, "timerToDestroy", timerToDestroy);
}

// ---------------------------------------------------------------------------------------------------------
// Set-up and the calls of others

void FishController::FishStartSetup(std::shared_ptr<Fish> fish_SO, Rod* catchRod, float fishWeight) {
  fishSO = std::move(fish_SO);
  engine::GameObject* g = gameObject();
  if (!fishLWR) fishLWR = g->GetComponent<FishLWR>();
  rigidbody = g->GetComponent<engine::Rigidbody>();
  animator = g->GetComponent<engine::anim::Animator>();
  cCDIK = g->GetComponent<engine::ChainIK>();
  joint = g->GetComponent<engine::ConfigurableJoint>();
  // Must follow the lookups above: SetWeight sets the mass through `rigidbody` and the size
  // through `fishLWR`, and skips whichever is still null.
  SetWeight(fishWeight);
  currentRod = catchRod;
  // Without a rod the fish stays where it is, and Move sends it to ToDestroy on its next step.
  if (!catchRod) return;

  // A bait takes precedence over a lure, the same order that OfferContainer uses. With neither,
  // the fish's own position serves as the centre.
  engine::Component* offer = catchRod->assignBait.get();
  if (!offer) offer = catchRod->assignLure.get();
  Vector3 at = offer ? offer->transform()->position() : transform()->position();
  Vector3 u = Random::onUnitSphere();
  // The surface is at y = 0, so this is one unit under it and up to three to the side. An offer at
  // x 10, z 4 with a direction of (0.6, 0, 0.8) gives (11.8, -1, 6.4).
  Vector3 placed{at.x + 3 * u.x, -1, at.z + 3 * u.z};
  // A place under the bank or over dry land would put the fish inside the ground: the nearest water
  // instead, and failing that the offer's own spot.
  Vector3 inWater;
  if (NearestPointInWater(placed, 0.3f, 6, inWater)) {
    placed = inWater;
  } else {
    float depth = 0;
    // Half the depth down, but at most one unit: 0.8 of water gives y = -0.4, and 5 gives y = -1.
    // With no ground below the surface there, the offer's own height is kept.
    placed = {at.x, WaterDepthAt(at, depth) ? -std::min(1.0f, depth * 0.5f) : at.y, at.z};
  }
  transform()->SetPosition(placed);
  // The seconds the fish has to reach the offer. Move counts them down, and the Create stage gives
  // up when they run out.
  moveTimer = 10;
  currentSpeed = RodHasBait() ? Random::Range(0.3f, 0.6f) : Random::Range(0.6f, 1.5f);
  // Kept for the whole life of the fish: when it escapes, it swims to a point one unit below this
  // one.
  startPointMove = placed;
  lastPointMove = placed;
  dstPointMove = placed;
}

void FishController::Start() {
  if (WaterSmugge* trail = waterSmugge.get()) {
    trail->parentTransform = transform();
    trail->SetDeepRange({-0.6f, 0.3f});
  }
  // Applies the free or locked axes that match the present body. An authored joint with locked
  // axes and no body would otherwise pin the fish to the world.
  HoldWithJoint(JointBody());
}

// Can be called again after set-up. The size call comes before the spring reads `localScale`, so
// the slack is worked out from the scale as it stands after that call. The mass is 40 times the
// weight, so a 2 kg fish gets 80.
void FishController::SetWeight(float newWeight) {
  weight = newWeight;
  if (FishLWR* size = fishLWR.get()) size->CalculateAndSetScale(weight);
  if (engine::Rigidbody* body = rigidbody.get()) body->SetMass(weight * 40);
  if (engine::SpringJoint* spring = ragdoll.get()) {
    spring->SetMaxDistance(transform()->localScale().z * 0.05f);
    ragdollRigidbody = spring->gameObject()->GetComponent<engine::Rigidbody>();
  }
  SetRagdoll(0);
}

float FishController::GetLenght() const {
  const FishLWR* size = fishLWR.get();
  return size ? size->lenght : 0;
}

void FishController::CatchRod() {
  // A strike counts only once Move has hooked the container in the Bite stage; an earlier or later
  // one changes nothing.
  if (fishStage == FishStage::Bite && JointBody()) fishStage = FishStage::IsCatch;
}

// Swaps the line for the hand. The old body is released first, then the fish is moved, then the
// joint locks, so it is held at the hand and not at a distance from it. The stage is left to the
// caller. With a null object the fish is just unhooked.
void FishController::JoinFishToHand(engine::GameObject* joinObject) {
  UnHook();
  if (!joinObject) return;
  transform()->SetPosition(joinObject->transform()->position());
  HoldWithJoint(joinObject->GetComponent<engine::Rigidbody>());
  if (engine::Rigidbody* body = rigidbody.get()) body->SetVelocity({});
}

void FishController::UnJoinFromHand() {
  UnHookHand();
  fishStage = FishStage::ToDestroy;
}

// The net is stored for Move, which carries the fish there over the following steps.
void FishController::UnJoinFromHandPutToNet(engine::Transform* fishNet) {
  UnHookHand();
  currentFishNet = fishNet;
  fishStage = FishStage::PutToNet;
}

// Undoes what the Bite stage did to the container: takes it out of the jaw, gives it back to
// physics and frees the joint. Without a held body it does nothing, so ToDestroy can call it in
// each step.
void FishController::UnHook() {
  engine::Rigidbody* held = JointBody();
  if (!held) return;
  held->transform()->SetParent(nullptr, true);
  SetKinematic(held, false);
  HoldWithJoint(nullptr);
}

// Unlike UnHook, this detaches the fish itself and destroys the joint, so the fish cannot be
// hooked or held again. The reference is cleared as well, so JointBody gives null at once.
void FishController::UnHookHand() {
  if (!JointBody()) return;
  transform()->SetParent(nullptr, true);
  if (engine::Rigidbody* body = rigidbody.get()) body->SetVelocity({});
  if (engine::ConfigurableJoint* j = joint.get()) engine::Destroy(j);
  joint.reset();
}

// True when the fish is within 15 of the rod and the new point is closer to the rod than its last
// target was. The Bite stage uses it to refuse such points: with the last target 12 away, a point
// at 11.5 is refused and one at 12.5 is not.
bool FishController::CheckPointIsNearOfPlayer(Vector3 newPoint) const {
  const Rod* rod = currentRod.get();
  if (!rod) return false;
  Vector3 rodAt = rod->transform()->position();
  Vector3 at = transform()->position();
  if (Vector3::Distance(at, rodAt) > 15) return false;
  return Vector3::Distance(newPoint, rodAt) < Vector3::Distance(lastPointMove, rodAt);
}

// DestroyFish and OnDestroy both call this for the same fish. The second call finds the rod
// already cleared, or holding another fish, and returns false.
bool FishController::ClearRodFish(Rod* rod, const engine::Component* fish) {
  if (!rod || !fish || rod->currentFish.get() != fish) return false;
  rod->currentFish.reset();
  return true;
}

// ---------------------------------------------------------------------------------------------------------
// Water

bool FishController::WaterDepthAt(Vector3 point, float& depth) {
  // The point's own height is ignored. As the ray starts at y = 0, the hit distance is the depth:
  // a bed at y = -2.5 gives 2.5. On a miss `depth` keeps its old value.
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast({point.x, 0, point.z}, Vector3::down(), &hit, engine::Physics::kUnlimited,
                                TerrainMask()))
    return false;
  depth = hit.distance;
  return true;
}

bool FishController::NearestPointInWater(Vector3 point, float minDepth, float searchRadius, Vector3& out) {
  auto fit = [&](Vector3 p) {
    float depth = 0;
    // The depth must be greater than `minDepth`, not equal to it. `minDepth` has to be at least
    // 0.1, or the lower limit of the clamp below could rise above the surface. With 0.6 of water,
    // a point at y = -1 is raised to -0.5.
    if (!WaterDepthAt(p, depth) || depth <= minDepth) return false;
    // Never below the bed, and never above the surface.
    out = {p.x, std::clamp(p.y, -(depth - 0.1f), 0.0f), p.z};
    return true;
  };
  if (fit(point)) return true;
  constexpr int kDirections = 16;
  // Sixteen directions, 22.5 degrees apart, on each ring; the first fit wins, so the result is
  // from the nearest ring that has one. A failed search with radius 6 costs 1 + 12 × 16 = 193
  // rays, too many for each step. The small tolerance keeps the outermost ring despite rounding.
  for (float r = 0.5f; r <= searchRadius + 1e-4f; r += 0.5f) {
    for (int i = 0; i < kDirections; ++i) {
      float a = Mathf::PI * 2 * static_cast<float>(i) / kDirections;
      if (fit({point.x + r * std::cos(a), point.y, point.z + r * std::sin(a)})) return true;
    }
  }
  return false;
}

// Has three results. True gives a new target; false with a depth of zero or more means too
// shallow, so the caller keeps its target; false with -1 means no water near, and the caller stops
// the fish.
bool FishController::PickTarget(Vector3 candidate, float depthShare, float& depth, Vector3& target) const {
  if (WaterDepthAt(candidate, depth)) {
    // Shallows change nothing: the fish keeps its target.
    if (depth <= 0.2f) return false;
  } else {
    Vector3 water;
    // The search does not hand back the depth it found, so it is measured again at the new point.
    if (!NearestPointInWater(candidate, 0.2f, 8, water) || !WaterDepthAt(water, depth)) {
      depth = -1;  // no water near: the fish holds still
      return false;
    }
    candidate = water;
  }
  // `depthShare` limits how deep the target may lie. With 4 of water, a share of 0.5 puts it
  // between y = -2 and the surface.
  target = {candidate.x, -Random::Range(0.0f, depth * depthShare), candidate.z};
  return true;
}

// ---------------------------------------------------------------------------------------------------------
// The rod

bool FishController::RodHasBait() const {
  const Rod* rod = currentRod.get();
  return rod && rod->assignBait.get();
}

bool FishController::RodHasLure() const {
  const Rod* rod = currentRod.get();
  return rod && rod->assignLure.get();
}

engine::Rigidbody* FishController::OfferContainer() const {
  const Rod* rod = currentRod.get();
  const FishingRope* rope = rod ? rod->currentRope.get() : nullptr;
  if (!rope) return nullptr;
  if (RodHasBait()) return rope->GetContainerBody(1);
  if (RodHasLure()) return rope->GetContainerBody(0);
  return nullptr;
}

engine::Rigidbody* FishController::JointBody() const {
  const engine::ConfigurableJoint* j = joint.get();
  return j ? j->connectedBody() : nullptr;
}

void FishController::HoldWithJoint(engine::Rigidbody* body) {
  engine::ConfigurableJoint* j = joint.get();
  if (!j) return;
  auto motion = body ? engine::ConfigurableJoint::Motion::Locked : engine::ConfigurableJoint::Motion::Free;
  // Set even when the body stays the same, because Start relies on this to correct the axes of a
  // joint as authored.
  for (int axis = 0; axis < 3; ++axis) j->SetMotion(axis, motion);
  if (j->connectedBody() != body) j->SetConnectedBody(body);
}

// Follows the rod to its angler and on to the fishing manager; a missing link anywhere on the way
// counts as no.
bool FishController::IsPlayerLiftingWithNet() const {
  const Rod* rod = currentRod.get();
  const Ostrel::player::PlayerManager* angler = rod ? rod->playerManager.get() : nullptr;
  const Ostrel::player::PlayerFishingManager* fishing = angler ? angler->playerFishingManager.get() : nullptr;
  return fishing && fishing->fishingMode == FishingMode::GetUpFishLandingNet;
}

void FishController::DestroyFish(std::string_view line) {
  engine::Log::Dev("{}", line);
  ClearRodFish(currentRod.get(), this);
  // The jump effect is created without a parent, so it would not go with the fish and has to be
  // released here.
  if (FishFightJumpController* jump = currentFishFightJump.get()) jump->Release();
  engine::Destroy(gameObject());
}

void FishController::OnDestroy() {
  // A fish that goes by any road (its scene, its rod's reset) leaves no rod holding it, and takes its
  // trail with it.
  ClearRodFish(currentRod.get(), this);
  // When the trail sits on the fish's own object it is already being destroyed, so only a separate
  // object is destroyed here.
  if (WaterSmugge* trail = waterSmugge.get(); trail && trail->gameObject() != gameObject())
    engine::Destroy(trail->gameObject());
}

// ---------------------------------------------------------------------------------------------------------
// Ragdoll

void FishController::SetRagdoll(float target) {
  engine::ChainIK* solver = cCDIK.get();
  engine::SpringJoint* spring = ragdoll.get();
  if (target != 0) {
    // The first call with a target only switches the solver and spring on. The weight starts to
    // move on the next call.
    if (solver && !solver->enabled()) {
      solver->SetEnabled(true);
      if (spring) spring->gameObject()->SetActive(true);
      return;
    }
    if (solver)
      solver->SetPositionWeight(Mathf::MoveTowards(solver->positionWeight(), target, engine::Time::deltaTime()));
    // The solver's weight above moves by one per second, so going from 0 to 1 takes about a second
    // of repeated calls.
    engine::Rigidbody* weightBody = ragdollRigidbody.get();
    if (!weightBody) return;
    // While the fish is carried to the hand or lifted in the net, its ragdoll weight rides along with it;
    // a free weight would hang back on its spring and drag the fish out of the hand.
    if (IsPlayerLiftingWithNet() || fishStage == FishStage::Get) {
      SetKinematic(weightBody, true);
      weightBody->transform()->SetPosition(transform()->position());
    } else if (weightBody->isKinematic()) {
      weightBody->SetKinematic(false);
    }
    return;
  }
  // Move calls this in each step in the water, so it acts only when the solver is still on.
  if (solver && solver->enabled()) {
    solver->SetEnabled(false);
    if (spring) spring->gameObject()->SetActive(false);
  }
}

// ---------------------------------------------------------------------------------------------------------
// Movement

void FishController::TurnToward(Vector3 point, float t) {
  Vector3 dir = point - transform()->position();
  // A fish already at the point has no direction to face, so it keeps its rotation.
  if (dir.SqrMagnitude() < 1e-10f) return;
  transform()->SetRotation(Quaternion::Slerp(transform()->rotation(), Quaternion::LookRotation(dir), Mathf::Clamp01(t)));
}

void FishController::SwimToward(Vector3 target, float speed, float turn, float dt) {
  // Moves first and turns afterwards, so the heading is taken from the new position. MoveTowards
  // stops at the target and does not overshoot.
  Vector3 at = transform()->position();
  transform()->SetPosition(Vector3::MoveTowards(at, target, dt * speed));
  TurnToward(target, turn);
}

float FishController::PowerAgainstLine(float stamina, float weight, float load, float height) {
  // The result lies between 0.15 and 1.25, so even a beaten fish still swims a little, and less
  // near the surface. With stamina 1, weight 2 and load 1.5 it is 0.5 + 0.25 = 0.75 in deep water
  // and 0.65 above y = -0.5.
  return Mathf::Clamp01(stamina * weight - load) + (height > -0.5f ? 0.15f : 0.25f);
}

void FishController::FixedUpdate() { Move(); }

void FishController::Move() {
  const float dt = engine::Time::deltaTime();
  Rod* rod = currentRod.get();
  engine::Rigidbody* body = rigidbody.get();
  // Read once for the step. The Bite and ToDestroy stages update this copy when they hook or
  // release, because the line's pull further down depends on it.
  engine::Rigidbody* held = JointBody();

  // A fish whose rod went (the set changed, the rod was put away) has nothing to bite or fight: it escapes.
  if (!rod && (fishStage == FishStage::Create || fishStage == FishStage::Bite || fishStage == FishStage::IsCatch))
    fishStage = FishStage::ToDestroy;

  // The three stages left out set the body's physics themselves. For the others, height decides:
  // above 0.1 physics has the fish, and at or below it this code does.
  if (fishStage != FishStage::Get && fishStage != FishStage::HandHeld && fishStage != FishStage::PutToNet) {
    float y = transform()->position().y;
    if (y > 0.1f) {
      // On land or in the air: the body falls and lies; a fish let go up there is removed after a while.
      SetKinematic(body, false);
      SetKinematic(held, false);
      currentSpeed = 0;
      moveTimer = 0;
      if (y > 0.3f) SetRagdoll(1);
      if (fishStage == FishStage::ToDestroy) {
        // Counts down only while the fish is out of the water, from 60 seconds unless a template
        // sets another value.
        timerToDestroy = Mathf::MoveTowards(timerToDestroy, 0, dt);
        if (timerToDestroy <= 0) DestroyFish("Destroy Fish");
      }
      return;
    }
    // In the water the fish is moved by setting its position, so physics must not move it or the
    // container at the same time.
    SetKinematic(body, true);
    SetKinematic(held, true);
    moveTimer = Mathf::MoveTowards(moveTimer, 0, dt);
    SetRagdoll(0);
  }

  engine::RaycastHit groundHit;
  const bool ground = engine::Physics::Raycast(transform()->position(), Vector3::down(), &groundHit,
                                               engine::Physics::kUnlimited, TerrainMask());
  // An escaping fish with no terrain below it is removed at once. UnHook comes first, because the
  // container hangs in the jaw and would otherwise be destroyed along with the fish.
  if (!ground && fishStage == FishStage::ToDestroy) {
    UnHook();
    DestroyFish("Destroy Fish");
    return;
  }

  const Vector3 at = transform()->position();
  switch (fishStage) {
    case FishStage::Create: {
      engine::Rigidbody* container = OfferContainer();
      if (!container) {
        // The bait or lure is gone from the line: nothing to come to.
        fishStage = FishStage::ToDestroy;
        return;
      }
      Vector3 velocity = container->velocity();
      Vector3 offerAt = container->transform()->position();
      if (RodHasBait()) {
        // The limits are squared speeds. A bait must lie nearly still, below about 0.32 per
        // second, while a lure has to keep moving, at about 0.07 or more. Either one lifted more
        // than 0.01 above the surface ends the approach.
        if (velocity.SqrMagnitude() > 0.1f || offerAt.y > 0.01f) {
          engine::Log::Dev("Przerwanie brania z powodu poruszającej sie przynety lub wyjscia z wody (Bait)");
          fishStage = FishStage::ToDestroy;
          return;
        }
      } else if (velocity.SqrMagnitude() < 0.005f || offerAt.y > 0.01f) {
        engine::Log::Dev("Przerwanie brania z powodu z byt wolno poruszajacej sie przynety velo: +{} lub wyjscia z wody (Lure)",
                         velocity.SqrMagnitude());
        fishStage = FishStage::ToDestroy;
        return;
      }
      // Taken anew in each step, so the fish follows a lure that is being reeled in.
      dstPointMove = offerAt;
      if (moveTimer <= 0) {
        engine::Log::Dev("Minął czas na dotarcie do przynety");
        fishStage = FishStage::ToDestroy;
        return;
      }
      if (Vector3::Distance(at, dstPointMove) <= 0.01f) {
        fishStage = FishStage::Bite;
        return;
      }
      break;
    }
    case FishStage::Bite: {
      // The first step of the bite takes the hook: the container is locked to the joint, placed in
      // the jaw and made kinematic so that it moves with the mouth. Later steps come here with a
      // held body and count the bite time instead.
      if (!held) {
        engine::Rigidbody* container = OfferContainer();
        if (!container) {
          fishStage = FishStage::ToDestroy;
          return;
        }
        HoldWithJoint(container);
        held = container;
        if (engine::Transform* jaw = jawContainer.get()) {
          container->transform()->SetParent(jaw, false);
          container->transform()->SetLocalPosition({});
          container->transform()->SetLocalRotation(jaw->localRotation());
        }
        SetKinematic(container, true);
        biteTimer = RodHasBait() ? Random::Range(1.0f, 10.0f) : Random::Range(1.0f, 5.0f);
      } else if (!FishManager::TutorialRuns()) {
        // The time the player has to strike. When it runs out the fish lets go and leaves; while
        // the tutorial runs it is not counted, so the fish holds on.
        biteTimer = Mathf::MoveTowards(biteTimer, 0, dt);
        if (biteTimer <= 0) {
          UnHook();
          fishStage = FishStage::ToDestroy;
          return;
        }
      }
      if (Vector3::Distance(at, dstPointMove) < 0.3f || moveTimer <= 0) {
        Vector3 candidate = at + Random::onUnitSphere();
        // Ends the step without any movement; the next step draws another point.
        if (CheckPointIsNearOfPlayer(candidate)) return;
        float depth = 0;
        Vector3 target;
        if (PickTarget(candidate, 1.0f, depth, target)) {
          // Remembered so that CheckPointIsNearOfPlayer can compare the next candidate with it.
          lastPointMove = dstPointMove;
          dstPointMove = target;
          currentSpeed = Random::Range(0.3f, 0.8f);
          moveTimer = Random::Range(1.0f, 3.0f);
          engine::Log::Dev("Did Hit Terrain, point is valid");
        } else if (depth < 0) {
          currentSpeed = 0;
        }
      }
      break;
    }
    case FishStage::IsCatch: {
      if (Vector3::Distance(at, dstPointMove) < 0.3f || moveTimer <= 0) {
        Vector3 candidate = at + Random::onUnitSphere() * 3;
        Vector3 rodAt = rod ? rod->transform()->position() : at;
        float fishToRod = Vector3::Distance(at, rodAt);
        // Within 20 of the rod, the fish refuses points that would bring it more than 1 closer. At
        // a distance of 12, a candidate at 10.5 is refused and one at 11.5 is taken. As in the
        // bite, a refusal ends the step.
        if (fishToRod < 20 && Vector3::Distance(candidate, rodAt) < fishToRod - 1) return;
        float depth = 0;
        Vector3 target;
        if (PickTarget(candidate, 0.5f, depth, target)) {
          lastPointMove = dstPointMove;
          dstPointMove = target;
          // Weight raises the top speed up to 2 kg, and stamina scales the result. A 1 kg fish
          // draws between 0.6 and 1.5; at stamina 0.5 that becomes 0.3 to 0.75.
          currentSpeed = Random::Range(0.6f, Mathf::Clamp01(weight * 0.5f) + 1) * stamina;
          // Just under the surface the fish changes its target sooner.
          moveTimer = at.y > -0.1f ? Random::Range(0.3f, 1.0f) : Random::Range(1.0f, 3.0f);
          engine::Log::Dev("Did Hit Terrain, point is valid");
        } else if (depth < 0) {
          currentSpeed = 0;
        }
      }
      break;
    }
    case FishStage::ToDestroy: {
      UnHook();
      // Keeps the line's pull below from acting on a fish that has just let go.
      held = nullptr;
      dstPointMove = startPointMove - Vector3{0, 1, 0};
      currentSpeed = 5;
      // The fish is removed once it is near its exit point or deeper than 0.3, so one that leaves
      // from deep water goes in this same step.
      if (Vector3::Distance(at, dstPointMove) < 1 || at.y < -0.3f) {
        if (rod && rod->currentFish.get())
          engine::Log::Dev("Destroy fish assignedRods[i].currentFish:{}", rod->currentFish->gameObject()->name());
        DestroyFish("Destroy fish");
        return;
      }
      break;
    }
    case FishStage::Jump:
      return;
    case FishStage::Get: {
      // Only the pose is handled here: the fish turns toward the rod tip, closing about a tenth of
      // the remaining angle in a step of 0.02 seconds. Its position is left alone.
      SetKinematic(body, true);
      SetRagdoll(1);
      if (rod) {
        Vector3 dir = rod->GetStartLinePointPosition() - at;
        if (dir.SqrMagnitude() > 1e-10f)
          transform()->SetRotation(
              Quaternion::Slerp(transform()->rotation(), Quaternion::LookRotation(dir), Mathf::Clamp01(dt * 5)));
      }
      return;
    }
    case FishStage::HandHeld:
      // The body is left to physics so that the joint to the hand can carry it.
      SetKinematic(body, false);
      currentSpeed = 0;
      SetRagdoll(1);
      return;
    case FishStage::PutToNet: {
      engine::Transform* net = currentFishNet.get();
      // If the net has gone in the meantime, the fish is let go and leaves like an escaped one.
      if (!net) {
        SetKinematic(body, false);
        UnHookHand();
        fishStage = FishStage::ToDestroy;
        return;
      }
      SetKinematic(body, true);
      Vector3 netAt = net->position();
      transform()->SetPosition(Vector3::MoveTowards(at, netAt, 3 * dt));
      TurnToward(netAt, dt * 5);
      // MoveTowards ends exactly on the net, so this tiny tolerance is enough. From 1.2 away, at 3
      // per second, that takes about 0.4 seconds. The net gets the weight before the fish is
      // destroyed; if no link is found, the fish is removed all the same.
      if ((transform()->position() - netAt).SqrMagnitude() < 1e-10f) {
        if (KeepNetLink* keepNet = FindKeepNet(net)) {
          keepNet->RefreshNetInfo();
          keepNet->SubConditionAndDestroy(weight);
        }
        DestroyFish("Destroy Fish");
      }
      return;
    }
  }

  // The line drags the fish toward the rod tip, harder the more the load beats the fish's own strength.
  const float load = rod ? rod->currentLineStrenght : 0;
  // A load above zero implies a rod, so `rod` is used below without another check.
  if (held && load > 0 && ground) {
    Vector3 tip = rod->GetStartLinePointPosition();
    // Updated only under load; on a slack line the fish keeps its last value. With a power of 0.75
    // and a load of 1.5, a quarter gives way, and the pull is 1.5 × 2 × 0.25 = 0.75 per second.
    // The pull aims just under the surface, so it does not lift the fish out.
    powerOfFish = PowerAgainstLine(stamina, weight, load, transform()->position().y);
    float giving = Mathf::Clamp01(1 - powerOfFish);
    transform()->SetPosition(Vector3::MoveTowards(transform()->position(), {tip.x, -0.1f, tip.z}, load * 2 * giving * dt));
    TurnToward(tip, load * 2 * dt * 5 * giving);
  }

  // Its own swimming.
  SwimToward(dstPointMove, currentSpeed * powerOfFish, powerOfFish * dt * currentSpeed * 5, dt);
  if (transform()->position().y > -0.2f) {
    // At the surface a fish lies on its side.
    Vector3 dir = dstPointMove - transform()->position();
    // Using the world's forward axis as the up direction is what rolls the fish over.
    if (dir.SqrMagnitude() > 1e-10f)
      transform()->SetRotation(Quaternion::Slerp(transform()->rotation(), Quaternion::LookRotation(dir, Vector3::forward()),
                                                 Mathf::Clamp01(dt * 10)));
  }
}

// ---------------------------------------------------------------------------------------------------------
// The frame

float FishController::NextStamina(float stamina, float weight, float lineStrength, float lineLoad, float dt) {
  // A fish the line is rated for never tires; one that the line could not hold at its present strength does.
  if (lineStrength >= weight || lineStrength >= weight * stamina * 1.5f) return stamina;
  // A 4 kg fish on a line of strength 3 tires only down to a stamina of 0.5, where 4 × 0.5 × 1.5
  // equals the line's strength. At a load of 1 it loses 0.0025 per second, so going from 1 to 0.1
  // would take six minutes.
  if (lineLoad > 0.5f) return Mathf::MoveTowards(stamina, 0.1f, lineLoad * 0.0025f * dt);
  // With the load at 0.5 or less it recovers slowly, about 0.06 in a minute.
  return Mathf::MoveTowards(stamina, 1, 0.001f * dt);
}

void FishController::FrameStamina(float dt) {
  if (fishStage != FishStage::IsCatch) return;
  const Rod* rod = currentRod.get();
  const Line* line = rod ? rod->assignLine.get() : nullptr;
  // The strength is read from the line's item, so without a line or its item the stamina stays as
  // it is.
  if (!line || !line->gameItem) return;
  stamina = NextStamina(stamina, weight, line->gameItem->lineItemDetail.strength, rod->currentLineStrenght, dt);
}

void FishController::FrameSplash() {
  // One splash at a time, and only while the fish is within 0.1 below the surface. Weight sets the
  // size up to 10 kg: a 4 kg fish gets between 0.08 and 0.4.
  if (fishStage != FishStage::IsCatch || currentSplash.get()) return;
  Vector3 at = transform()->position();
  if (at.y < -0.1f || at.y > 0) return;
  GameManager* hub = GameManager::Instance();
  if (!hub) return;
  currentSplash = hub->AddSplashOnWater(0, {at.x, 0, at.z}, Random::Range(0.2f, 1.0f) * Mathf::Clamp01(weight * 0.1f));
}

void FishController::FrameJump(float dt) {
  if (FishFightJumpController* jump = currentFishFightJump.get()) {
    // A running jump ends when the fish has too little power left. The return below also keeps the
    // timer from counting while a jump lasts.
    if (powerOfFish < 0.3f) {
      jump->Release();
      currentFishFightJump.reset();
    }
    return;
  }
  if (fishStage != FishStage::IsCatch) return;
  fightJumpTimer = Mathf::MoveTowards(fightJumpTimer, 0, dt);
  Vector3 at = transform()->position();
  // A new jump needs the pause to be over, enough power, and a fish in the top half unit of water.
  // The timer starts at zero, so the first jump can come as soon as the other conditions are met.
  if (fightJumpTimer > 0 || powerOfFish < 0.3f || at.y <= -0.5f || at.y >= 0) return;
  GameManager* hub = GameManager::Instance();
  const engine::Template* t = hub ? hub->fightJumpTemplate.Get() : nullptr;
  if (!t) return;
  engine::GameObject* effect = engine::Instantiate(*t, nullptr, {at.x, -0.2f, at.z}, Quaternion::identity());
  FishFightJumpController* jump = effect ? effect->GetComponent<FishFightJumpController>() : nullptr;
  if (!jump) {
    engine::Log::Error("the fight jump template \"{}\" has no FishFightJumpController", t->name());
    if (effect) engine::Destroy(effect);
    return;
  }
  jump->Setup(this);
  currentFishFightJump = jump;
  // The pause before the next jump, in seconds. It starts to run once this jump has been released.
  fightJumpTimer = static_cast<float>(Random::Range(10, 20));
}

void FishController::Update() {
  const float dt = engine::Time::deltaTime();
  FrameStamina(dt);
  if (engine::anim::Animator* anim = animator.get()) {
    anim->SetFloat("speed", currentSpeed);
    // Read before FrameSplash runs, so a splash made in this frame reaches the animator in the
    // next one.
    anim->SetBool("FishFight", currentSplash.get() != nullptr);
  }
  FrameSplash();
  if (WaterSmugge* trail = waterSmugge.get()) trail->transform()->SetLocalScale(Vector3::one());
  FrameJump(dt);
}
