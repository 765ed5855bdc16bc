/*
 * Drives a cast from throw to landed fish as a state machine on fishingMode. StartCast records the
 * target and distance, Throw starts the flight, CastingFly carries the line's end to the target,
 * and CheckFishing turns a settled line into Fishing; bites, reeling and landing follow in Update,
 * and a fish in the hand leads back to Idle. StartCast has to come before Throw, because the
 * flight reads what it stored. The fish passes from the rod's currentFish to the angler's
 * currentFishHeld on landing, and RecoverFromLostFish watches both.
 */
#include "game/fishing/PlayerFishingManager.h"

#include <algorithm>
#include <limits>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SpringJoint.h"
#include "game/core/GameManager.h"
#include "game/core/MapManager.h"
#include "game/core/PlayerData.h"
#include "game/core/PlayerDataManager.h"
#include "game/fishing/FishingLinks.h"
#include "game/fishing/FishingRope.h"
#include "game/fishing/FishingState.h"
#include "game/fishing/Landnet.h"
#include "game/fishing/Line.h"
#include "game/fishing/PlayerCameraManager.h"
#include "game/fishing/PlayerInventory.h"
#include "game/fishing/PlayerManager.h"
#include "game/fishing/Reel.h"
#include "game/fishing/Rod.h"
#include "game/fishing/fish/FishController.h"

namespace Ostrel::player {

using engine::Field;
using engine::Vector3;
using ItemType = StoreManager::ItemType;
using FishStage = FishController::FishStage;

namespace {

// The slots that a broken line takes with it; the groundbait stays in its slot.
constexpr ItemType kLostOnBreak[] = {ItemType::Float, ItemType::Hook,   ItemType::Bait,
                                     ItemType::Lure,  ItemType::Weight, ItemType::Feeder};

Reel* ReelOf(Rod* rod) { return rod ? rod->assignReel.get() : nullptr; }

}  // namespace

// Both bounds are exclusive: a distance equal to kNearCastBelow is already a medium cast, and one
// equal to kMediumCastBelow a far one.
PlayerFishingManager::FishingMode PlayerFishingManager::CastModeForDistance(float distance) {
  if (distance < kNearCastBelow) return FishingMode::CastNear;
  if (distance < kMediumCastBelow) return FishingMode::CastMedium;
  return FishingMode::CastFar;
}

void PlayerFishingManager::Visit(engine::FieldVisitor& v) {
  Field(v, "fishingMode", fishingMode);
  Field(v, "playerManager", playerManager);
  Field(v, "playerCameraManager", playerCameraManager);
  Field(v, "castingPointDistance", castingPointDistance);
  Field(v, "castingDstPoint", castingDstPoint);
  Field(v, "isCasting", isCasting);
  Field(v, "currentLandNet", currentLandNet);
  Field(v, "catchRodReady", catchRodReady);
  Field(v, "creatingLandnet", creatingLandnet);
  Field(v, "fishNetTransform", fishNetTransform);
}

// The Invoke calls below find their methods by these names, so a delayed step needs its handler
// here under the same string.
void PlayerFishingManager::Awake() {
  RegisterHandler("SetIdle", [this] { SetIdle(); });
  RegisterHandler("CreateLandnet", [this] { CreateLandnet(); });
  RegisterHandler("ShowFixScene", [this] { ShowFixScene(); });
  RegisterHandler("ChangeFollowTargetDelayed", [this] { ChangeFollowTargetDelayed(); });
}

void PlayerFishingManager::Update() {
  engine::input::Input* in = engine::input::Input::Get();
  // Read before the tournament check, so the reset key still works while that panel is up.
  if (in && in->GetKeyDown(engine::input::Key::C)) ResetCast();
  GameManager* hub = GameManager::Instance();
  if (hub && hub->tournamentDonePanel.get()) return;
  // CheckFishing goes first so that a line settling now can be reeled in the same frame.
  // RecoverFromLostFish goes last so that it judges the mode and the fish as the other steps leave
  // them.
  CheckFishing();
  CheckFishBiteAndCatch();
  ReelingTypeController();
  FishHookedController();
  RecoverFromLostFish();
}

void PlayerFishingManager::AfterFrame() { CastingFly(); }

// ------------------------------------------------------------------------------------------------------------
// What the steps read

Rod* PlayerFishingManager::GetHeldRod() const {
  PlayerManager* angler = playerManager.get();
  return angler ? angler->assignRod.get() : nullptr;
}

FishController* PlayerFishingManager::GetRodFish() const {
  Rod* rod = GetHeldRod();
  return rod ? dynamic_cast<FishController*>(rod->currentFish.get()) : nullptr;
}

// A rod without a line gives no rope, even if currentRope is set. The flight, the settling and
// ResetCast then all stop early.
FishingRope* PlayerFishingManager::GetRope() const {
  Rod* rod = GetHeldRod();
  return rod && rod->assignLine.get() ? rod->currentRope.get() : nullptr;
}

// Container 0 is the one at the line's end; its joint's maximum distance is the length of line let
// out.
engine::Transform* PlayerFishingManager::GetLineEnd() const {
  FishingRope* rope = GetRope();
  engine::Rigidbody* end = rope ? rope->GetContainerBody(0) : nullptr;
  return end ? end->transform() : nullptr;
}

FishingPanelLink* PlayerFishingManager::GetPanel() const {
  PlayerManager* angler = playerManager.get();
  return angler ? dynamic_cast<FishingPanelLink*>(angler->gamePanel.get()) : nullptr;
}

void PlayerFishingManager::ShowInputs(bool show) const {
  if (PlayerManager* angler = playerManager.get()) angler->ShowHideCanvasUiInput(show);
}

float PlayerFishingManager::StickY() const {
  PlayerManager* angler = playerManager.get();
  return angler ? angler->GetPlayerRodControllValue().y : 0.0f;
}

bool PlayerFishingManager::TutorialRuns() const {
  GameManager* hub = GameManager::Instance();
  return hub && hub->tutorialManager.get();
}

bool PlayerFishingManager::CastFollowCamera() const {
  PlayerData* profile = game::fishing::CurrentPlayerData();
  return profile && profile->castFollowCamera;
}

bool PlayerFishingManager::IsLandingMode() const {
  return fishingMode == FishingMode::GetFish || fishingMode == FishingMode::GetFishLandingNet ||
         fishingMode == FishingMode::GetUpFishLandingNet;
}

bool PlayerFishingManager::IsHeldFishMode() const {
  return fishingMode == FishingMode::FishHeld || fishingMode == FishingMode::FishGoAway ||
         fishingMode == FishingMode::PutFishToNet;
}

// ------------------------------------------------------------------------------------------------------------
// Settling and the strike

void PlayerFishingManager::CheckFishing() {
  Rod* rod = GetHeldRod();
  // With no rod in hand the mode is put to Idle every frame, whatever it was before.
  if (!rod) {
    fishingMode = FishingMode::Idle;
    return;
  }
  engine::Transform* end = GetLineEnd();
  // The comparison rests on the order of FishingMode: a mode past CastFollow is not turned into
  // Fishing here. CastingFly sets isCast on arrival, so a line's end that is low during the flight
  // does not count as settled.
  if (!end || fishingMode > FishingMode::CastFollow || !rod->isCast) return;
  if (end->position().y >= kSettledBelow) return;
  engine::Log::Info("Set Fishing");
  fishingMode = FishingMode::Fishing;
  if (Reel* reel = ReelOf(rod)) reel->StartStopRotater(false);
  // The camera stays on the line's end for another 1.5 seconds after it settles.
  if (CastFollowCamera()) Invoke("ChangeFollowTargetDelayed", 1.5f);
}

void PlayerFishingManager::CheckFishBiteAndCatch() {
  // A strike takes two moves: the stick below kArmBelow before the bite arms it, then above
  // kStrikeAbove during the bite sets the hook. A stick already held up when the fish bites
  // therefore strikes nothing.
  FishingPanelLink* panel = GetPanel();
  FishController* fish = GetRodFish();
  if (!fish) {
    if (panel) panel->DestroyFishBiteSignal();
    strikeRefused_ = false;
    return;
  }
  const float stick = StickY();
  if (fish->fishStage != FishStage::Bite) {
    // Worked out afresh each frame, so what counts is where the stick was in the last frame before
    // the bite.
    catchRodReady = stick < kArmBelow;
    strikeRefused_ = false;
    if (panel) panel->DestroyFishBiteSignal();
    return;
  }
  // An unarmed bite ends here, before the vibration and the bite signal below.
  if (!catchRodReady) {
    // A bite lasts until the strike while a tutorial runs, so a strike that the fish refused would hold the
    // lesson for ever; lowering the stick arms it again there.
    if (strikeRefused_ && TutorialRuns() && stick < kArmBelow) catchRodReady = true;
    return;
  }
  if (stick > kStrikeAbove) {
    if (PlayerManager* angler = playerManager.get()) angler->PlayCatchAnim();
    fish->CatchRod();
    catchRodReady = false;
    // A fish still in the Bite stage after CatchRod has refused the strike; the tutorial branch
    // above uses this to arm the stick again.
    strikeRefused_ = fish->fishStage == FishStage::Bite;
    PlayerManager* angler = playerManager.get();
    PlayerDataManager* records = PlayerDataManager::instance();
    // The records count sets from 0 and the enum has None besides, hence the minus one: enum value
    // 1 reads the tag at index 0.
    if (angler && records && angler->currentSelectedSet != PlayerManager::PlayerFishingSets::None)
      fish->SetGetCatchBaitOrLureTag(records->GetCurrentBaitOrLureTag(static_cast<int>(angler->currentSelectedSet) - 1));
    // A strike wears bait and hook even if the fish refused it, the bait about ten times as much
    // as the hook.
    SubConditionSetItem(ItemType::Bait, engine::Random::Range(0.05f, 0.2f));
    SubConditionSetItem(ItemType::Hook, engine::Random::Range(0.005f, 0.02f));
  }
  // Reached in each frame of an armed bite, the striking one included.
  if (GameManager* hub = GameManager::Instance()) hub->VibrateDevice();
  if (panel) panel->ShowFishBiteSignal(fish);
}

// ------------------------------------------------------------------------------------------------------------
// Reeling

void PlayerFishingManager::ReelingTypeController() {
  engine::input::Input* in = engine::input::Input::Get();
  PlayerManager* angler = playerManager.get();
  float speed = 0;
  // A connected gamepad shuts out the on-screen wheel and button: the trigger gives 3 or 0, with
  // nothing between.
  if (in && in->gamepadConnected()) {
    speed = (in->GetButton(engine::input::GamepadButton::LeftTrigger) ? 1.0f : 0.0f) * 3.0f;
  } else if (PlayerData* profile = game::fishing::CurrentPlayerData()) {
    if (profile->reelingControllType == PlayerData::ReelingControllType::VisualReel) {
      engine::GameObject* wheel = angler ? angler->reelVisualUI.get() : nullptr;
      if (auto* link = wheel ? wheel->GetComponent<ReelWheelLink>() : nullptr) speed = link->GetSmoothedAngularVelocity();
    } else {
      engine::GameObject* button = angler ? angler->reelingButtonUI.get() : nullptr;
      auto* link = button ? button->GetComponent<ReelingButtonLink>() : nullptr;
      bool pressed = (link && link->IsReelingButtonPress()) || (in && in->GetKey(engine::input::Key::LeftControl));
      // The profile's setting scales the button's speed: 0.5 gives 1.5, and 1 equals the gamepad's
      // 3. The keyboard key counts only in this mode, not with the visual wheel.
      speed = pressed ? profile->reelingMaxSpeed * 3.0f : 0.0f;
    }
  }
  Reeling(speed);
}

void PlayerFishingManager::Reeling(float speed) {
  Rod* rod = GetHeldRod();
  PlayerManager* angler = playerManager.get();
  if (!rod || !angler) return;
  if (!angler->GetHandReelingState()) {
    angler->reelingSpeed = 0;
    return;
  }
  if (fishingMode != FishingMode::Fishing) return;
  if (TutorialRuns())
    if (TutorialGates* gates = game::fishing::CurrentTutorialGates(); gates && gates->CheckIsBlockedReeling()) speed = 0;
  // Stored before the sign is checked, so a wheel turned backwards still shows in reelingSpeed as
  // a negative value.
  angler->reelingSpeed = speed;
  // A crank turned backwards takes no line in.
  if (speed <= 0) return;
  // ReelInLine stands first in the condition so that line is taken in whether or not a fish is on.
  // A line fully in ends the cast only without a fish; with one, the mode stays Fishing and
  // FishHookedController decides on the landing.
  if (rod->ReelInLine(speed) && !rod->currentFish.get()) {
    engine::Log::Info("Line maxDistance == 0.2f");
    fishingMode = FishingMode::Idle;
    rod->isCast = false;
  }
}

// ------------------------------------------------------------------------------------------------------------
// Landing

void PlayerFishingManager::FishHookedController() {
  Rod* rod = GetHeldRod();
  FishController* fish = GetRodFish();
  if (!rod || !fish) return;
  Vector3 tip = rod->GetStartLinePointPosition();
  // The tip is dropped to height 0, so the rod's height does not count but the fish's depth does.
  // A tip at (2, 3, 5) gives (2, 0, 5), and a fish at (2, -1, 5) is 1 away.
  Vector3 below{tip.x, 0, tip.z};
  float d = Vector3::Distance(fish->transform()->position(), below);
  // A slack line lands nothing, however near the fish. Moving the stage on to Get keeps this
  // branch from running again and overwriting the landing mode in later frames.
  if (d < kLandingDistance && fish->fishStage == FishStage::IsCatch && rod->currentLineTension > 0) {
    fish->fishStage = FishStage::Get;
    rod->isCast = false;
    fishingMode = fish->weight < kNetFromWeight ? FishingMode::GetFish : FishingMode::GetFishLandingNet;
  }
  // The fish is already in the net here, and the step just waits: OnLandNetHide finishes the
  // landing.
  if (fishingMode == FishingMode::GetUpFishLandingNet) {
    Landnet* net = currentLandNet.get();
    if (engine::anim::Animator* a = net ? net->animator.get() : nullptr) a->SetBool("Hide", true);
    return;
  }
  if (fishingMode == FishingMode::GetFishLandingNet) LandWithNet(fish);
  if (fishingMode == FishingMode::GetFish) LandByHand(fish);
}

void PlayerFishingManager::LandWithNet(FishController* fish) {
  // Runs once a frame and picks up where the last one stopped: order a net, wait for it to dip,
  // draw the fish in, then fix it to the container and raise the net.
  PlayerManager* angler = playerManager.get();
  if (!angler) return;
  ShowInputs(false);
  Landnet* net = currentLandNet.get();
  engine::Transform* container = net ? net->landNetFishContainer.get() : nullptr;
  if (!net) {
    // The flag keeps the frames of the 0.35 second wait from each ordering another net;
    // CreateLandnet clears it.
    if (!creatingLandnet) {
      Invoke("CreateLandnet", 0.35f);
      angler->SetSpeedLandingNetAnimation(1);
      creatingLandnet = true;
    }
    return;
  }
  if (!container) return;
  if (container->position().y >= 0) {
    // From a bank too high for the net to reach the water, the fish is taken into the net once it goes no
    // lower, rather than the landing waiting for ever with the inputs hidden.
    if (container->position().y < netLowest_ - 0.01f) {
      netLowest_ = container->position().y;
      netStalledFor_ = 0;
    } else {
      netStalledFor_ += engine::Time::deltaTime();
    }
    if (netStalledFor_ < kNetReachWait) {
      angler->SetSpeedLandingNetAnimation(1);
      return;
    }
  }
  // Speed 0 holds the net still while the fish is drawn in at 2 units a second, so a fish 1 unit
  // away takes about half a second.
  angler->SetSpeedLandingNetAnimation(0);
  engine::Transform* body = fish->transform();
  Vector3 at = Vector3::MoveTowards(body->position(), container->position(), 2.0f * engine::Time::deltaTime());
  body->SetPosition(at);
  // Exact comparison works because MoveTowards returns the target itself once it is within a step.
  if (at != container->position()) return;
  body->SetParent(container, false);
  body->SetLocalPosition(Vector3::zero());
  fishingMode = FishingMode::GetUpFishLandingNet;
  angler->SetSpeedLandingNetAnimation(0.2f);
}

// The hand is looked up before the inputs are hidden, so a missing hand leaves them on screen. The
// fish closes in at 2.5 units a second and is handed over in the frame it arrives.
void PlayerFishingManager::LandByHand(FishController* fish) {
  PlayerManager* angler = playerManager.get();
  engine::Transform* hand = angler ? angler->GetLeftHandContiner() : nullptr;
  if (!hand) return;
  ShowInputs(false);
  engine::Transform* body = fish->transform();
  Vector3 at = Vector3::MoveTowards(body->position(), hand->position(), 2.5f * engine::Time::deltaTime());
  body->SetPosition(at);
  if (at == hand->position()) SetFishToHandHeld();
}

void PlayerFishingManager::CreateLandnet() {
  PlayerManager* angler = playerManager.get();
  PlayerInventory* inventory = angler ? angler->playerInventory.get() : nullptr;
  engine::Transform* container = angler ? angler->GetLeftHandLandNetContiner() : nullptr;
  engine::GameObject* made = inventory && container ? inventory->CreateLandNet(container) : nullptr;
  // Cleared whether or not a net was made, as the wait for the order is over either way.
  creatingLandnet = false;
  Landnet* net = made ? made->GetComponent<Landnet>() : nullptr;
  if (!net) {
    // No net to dip: the fish is landed by hand rather than left hanging at the surface.
    if (made) engine::Destroy(made);
    engine::Log::Warn("No landing net could be made; the fish is landed by hand");
    // The mode is checked because this runs after a delay, and only a landing still waiting for
    // its net may be changed to one by hand.
    if (fishingMode == FishingMode::GetFishLandingNet) fishingMode = FishingMode::GetFish;
    return;
  }
  made->transform()->SetLocalPosition(Vector3::zero());
  made->transform()->SetLocalRotation(engine::Quaternion::identity());
  net->fishingManager = this;
  currentLandNet = net;
  // Infinity makes the first measured height count as sinking, so a new net starts its wait from
  // nothing rather than from the last net's values.
  netLowest_ = std::numeric_limits<float>::infinity();
  netStalledFor_ = 0;
}

// Both ways of landing end here. The mode, the rod's fish and the angler's held fish change in one
// call, so that RecoverFromLostFish does not find a mode without its fish in between. If the fish
// is already gone this returns early, and the recovery gives the inputs back.
void PlayerFishingManager::SetFishToHandHeld() {
  Rod* rod = GetHeldRod();
  FishController* fish = GetRodFish();
  PlayerManager* angler = playerManager.get();
  engine::Transform* hand = angler ? angler->GetLeftHandContiner() : nullptr;
  if (!fish || !hand) return;
  ShowInputs(true);
  fishingMode = FishingMode::FishHeld;
  fish->fishStage = FishStage::HandHeld;
  fish->transform()->SetParent(hand, false);
  fish->transform()->SetLocalPosition(Vector3::zero());
  FishController::ClearRodFish(rod, fish);
  fish->JoinFishToHand(hand->gameObject());
  // The line's end is drawn back to the shortest length, as the fish no longer hangs on it.
  if (FishingRope* rope = GetRope())
    if (engine::SpringJoint* joint = rope->GetContainerJoint(0)) joint->SetMaxDistance(Rod::kMinimumLineOut);
  angler->currentFishHeld = fish;
  engine::Log::Info("SetFishToHandHeld");
  PlayerDataManager* records = PlayerDataManager::instance();
  Ostrel::Scenes::MapManager* map = angler->mapManager.get();
  // The catch is counted towards tasks as it reaches the hand, so letting it go or keeping it
  // makes no difference to them.
  if (records && map) records->AddTaskValue(map->countryName, map->locationIndex, fish->fishSO.get(), fish->weight);
}

void PlayerFishingManager::OnLandNetHide() { SetFishToHandHeld(); }

void PlayerFishingManager::RecoverFromLostFish() {
  PlayerManager* angler = playerManager.get();
  if (!angler) return;
  // A held mode without a fish is normal while SetIdle is pending: LetHeldFishGo empties the hand
  // at once and leaves the mode for up to 1.3 seconds. Without the IsInvoking test that delay
  // would be cut to a frame.
  bool lost = (IsLandingMode() && !GetRodFish()) ||
              (IsHeldFishMode() && !angler->currentFishHeld.get() && !IsInvoking("SetIdle"));
  if (!lost) return;
  engine::Log::Info("The fish has gone; the angler is idle again");
  // A net ordered for the lost fish would otherwise still be made for an idle angler.
  CancelInvoke("CreateLandnet");
  creatingLandnet = false;
  SetIdle();
}

// ------------------------------------------------------------------------------------------------------------
// The held fish

void PlayerFishingManager::PutToFishNet(engine::Transform* netTransform) {
  // Only the mode changes here, and the fish stays in the hand until the animation's event calls
  // DropFishToNet. The net's transform is kept for that moment.
  PlayerManager* angler = playerManager.get();
  if (!angler || !angler->currentFishHeld.get()) return;
  fishNetTransform = netTransform;
  fishingMode = FishingMode::PutFishToNet;
  ShowInputs(false);
}

void PlayerFishingManager::FishGoAway() {
  PlayerManager* angler = playerManager.get();
  if (!angler || !angler->currentFishHeld.get()) return;
  fishingMode = FishingMode::FishGoAway;
  ShowInputs(false);
  if (FishingPanelLink* panel = GetPanel()) panel->PlayOneShot(GameSounds::Clips::FishGoAway, 1);
}

void PlayerFishingManager::DropFish() { LetHeldFishGo(nullptr, 0.5f); }

void PlayerFishingManager::DropFishGoAway() { LetHeldFishGo(nullptr, 1.3f); }

void PlayerFishingManager::DropFishToNet() {
  // With no fish in the hand nothing was let go, and the stored net is kept.
  if (!LetHeldFishGo(fishNetTransform.get(), 1.3f, true)) return;
  fishNetTransform.reset();
}

bool PlayerFishingManager::LetHeldFishGo(engine::Transform* net, float idleAfter, bool toNet) {
  PlayerManager* angler = playerManager.get();
  auto* fish = angler ? dynamic_cast<FishController*>(angler->currentFishHeld.get()) : nullptr;
  if (!fish) return false;
  // The route hangs on toNet and not on the pointer, so a net that has gone in the meantime still
  // takes the net route, with a null transform.
  if (toNet) fish->UnJoinFromHandPutToNet(net);
  else fish->UnJoinFromHand();
  angler->currentFishHeld.reset();
  Invoke("SetIdle", idleAfter);
  return true;
}

// Also gives back the inputs that the landing, PutToFishNet and FishGoAway hid.
void PlayerFishingManager::SetIdle() {
  fishingMode = FishingMode::Idle;
  ShowInputs(true);
}

// ------------------------------------------------------------------------------------------------------------
// The cast

void PlayerFishingManager::StartCast(Vector3 castPosition) {
  Rod* rod = GetHeldRod();
  if (!rod) return;
  // Nothing flies yet: the mode is set by distance, and Throw launches the line later. The stored
  // distance also sets the height and speed of the flight.
  float d = Vector3::Distance(rod->GetStartLinePointPosition(), castPosition);
  fishingMode = CastModeForDistance(d);
  engine::Log::Info("Start cast on {}m", d);
  castingDstPoint = castPosition;
  castingPointDistance = d;
}

void PlayerFishingManager::Throw() {
  Rod* rod = GetHeldRod();
  if (!rod) return;
  isCasting = true;
  if (Reel* reel = ReelOf(rod)) reel->StartStopRotater(true);
  fishingMode = FishingMode::CastFollow;
  // The camera follows the line's end until ChangeFollowTargetDelayed lets go of it after the line
  // has settled.
  if (CastFollowCamera())
    if (PlayerCameraManager* camera = playerCameraManager.get()) camera->SetAddectiveTarget(GetLineEnd());
  rod->PlayWhooshSound(castingPointDistance);
}

void PlayerFishingManager::CastingFly() {
  if (!isCasting) return;
  Rod* rod = GetHeldRod();
  FishingRope* rope = GetRope();
  engine::Rigidbody* end = rope ? rope->GetContainerBody(0) : nullptr;
  if (!end) return;
  // The flight aims above the chosen point by a third of the distance, so a 30 metre cast ends 10
  // metres up, and the line's end drops to the water from there.
  const Vector3 target = castingDstPoint + Vector3::up() * (castingPointDistance / 3.0f);
  // Speed equals distance, so a flight takes about one second whatever its length: at 30 metres
  // and a frame of 0.02 seconds the step is 0.6.
  const float step = castingPointDistance * engine::Time::deltaTime();
  const Vector3 tip = rod->GetStartLinePointPosition();
  auto fly = [&](int index) {
    engine::Rigidbody* body = rope->GetContainerBody(index);
    if (!body) return;
    // Kinematic bodies are not moved by the rope's springs or gravity, so the flight keeps to its
    // straight path.
    body->SetKinematic(true);
    engine::Transform* t = body->transform();
    t->SetPosition(Vector3::MoveTowards(t->position(), target, step));
    // Line is let out as the end moves away; with the old length the spring would pull it back to
    // the tip once physics takes over.
    if (engine::SpringJoint* joint = rope->GetContainerJoint(index); joint && index == 0)
      joint->SetMaxDistance(Vector3::Distance(tip, t->position()));
  };
  fly(0);
  if (rope->ropeConatinersRigidbody.size() > 1) fly(1);
  // Arrival is judged by container 0 alone; container 1, where there is one, is released along
  // with it.
  if (end->transform()->position() != target) return;
  for (int i = 0; i < 2; ++i)
    if (engine::Rigidbody* body = rope->GetContainerBody(i)) body->SetKinematic(false);
  // The two flags hand the cast over: the flight stops, and CheckFishing may now look for the line
  // to settle.
  isCasting = false;
  rod->isCast = true;
  SubConditionSetItem(ItemType::Float, engine::Random::Range(0.0001f, 0.001f));
  SubConditionSetItem(ItemType::Lure, engine::Random::Range(0.001f, 0.02f));
  // Kept last because it can use up the line, and LineBroke then resets the cast. Setting isCast
  // after it would mark a broken line as cast.
  SubLineLenght(engine::Random::Range(0.25f, 0.5f));
}

void PlayerFishingManager::ChangeFollowTargetDelayed() {
  if (!CastFollowCamera()) return;
  if (PlayerCameraManager* camera = playerCameraManager.get()) camera->SetAddectiveTarget(nullptr);
}

// ------------------------------------------------------------------------------------------------------------
// Wear, resets and follow-ups

void PlayerFishingManager::SubConditionSetItem(ItemType itemType, float subValue) {
  PlayerManager* angler = playerManager.get();
  auto set = angler ? angler->GetSelectedSet() : nullptr;
  if (!set) return;
  set->SubConditionByItemType(itemType, subValue);
  if (GamePanelLink* panel = angler->GetGamePanel()) panel->RefreshSetItemsButtons(-1);
}

void PlayerFishingManager::SubLineLenght(float subValue) {
  PlayerManager* angler = playerManager.get();
  auto set = angler ? angler->GetSelectedSet() : nullptr;
  // An empty line slot has nothing to shorten, and this also ends the round trip with LineBroke.
  if (!set || set->setLine->IsNull()) return;
  set->setLine->lenght -= subValue;
  if (set->setLine->lenght <= 0) {
    // With 0.3 left, taking 0.4 gives -0.1 and the line is gone. The slot is emptied before
    // LineBroke because that method calls back here for as long as a line is in the slot.
    set->setLine->ResetItem();
    LineBroke();
    return;
  }
  if (GamePanelLink* panel = angler->GetGamePanel()) panel->RefreshSetItemsButtons(-1);
}

void PlayerFishingManager::ResetCast() {
  Rod* rod = GetHeldRod();
  FishingRope* rope = GetRope();
  // Without a rope nothing is reset, the mode and the inputs included.
  if (!rod || !rope) return;
  // The fish is only marked here, not destroyed.
  if (FishController* fish = GetRodFish()) fish->fishStage = FishStage::ToDestroy;
  if (engine::SpringJoint* joint = rope->GetContainerJoint(0)) joint->SetMaxDistance(Rod::kMinimumLineOut);
  // A landing cut short gives the inputs back and orders no net; a fish still in the hand goes.
  CancelInvoke("CreateLandnet");
  creatingLandnet = false;
  PlayerManager* angler = playerManager.get();
  if (auto* held = angler ? dynamic_cast<FishController*>(angler->currentFishHeld.get()) : nullptr) {
    // The held fish skips LetHeldFishGo and its delayed SetIdle, as the mode and inputs are
    // restored at once below.
    held->UnJoinFromHand();
    angler->currentFishHeld.reset();
  }
  fishingMode = FishingMode::Idle;
  ShowInputs(true);
  rod->isCast = false;
  if (Reel* reel = ReelOf(rod)) reel->StartStopRotater(false);
}

void PlayerFishingManager::LineBroke() {
  // The cast is reset first, while the set still has its tackle; the slots are emptied after that.
  ResetCast();
  PlayerManager* angler = playerManager.get();
  auto set = angler ? angler->GetSelectedSet() : nullptr;
  if (!set) return;
  for (ItemType kind : kLostOnBreak)
    if (auto slot = set->GetPlayerItemInSetByType(kind)) slot->ResetItem();
  // A break costs line as well as tackle. If this uses up the rest, SubLineLenght empties the slot
  // and LineBroke runs once more, this time finding no line to take.
  if (!set->setLine->IsNull()) SubLineLenght(kLostLineOnBreak);
  if (GamePanelLink* panel = angler->GetGamePanel()) panel->RefreshSetItemsButtons(-1);
}

void PlayerFishingManager::DamageItem() {
  ResetCast();
  PlayerManager* angler = playerManager.get();
  if (PlayerDataManager* records = PlayerDataManager::instance()) {
    records->fixType = FixType::OnDamagedInSet;
    // Turned into an index from 0, as for the bait tag: enum value 2 becomes 1. With no set chosen
    // the earlier index stays.
    if (angler && angler->currentSelectedSet != PlayerManager::PlayerFishingSets::None)
      records->setToFixItem = static_cast<int32_t>(angler->currentSelectedSet) - 1;
  }
  // The cast is already reset by now, and the scene changes 2 seconds later.
  Invoke("ShowFixScene", 2.0f);
}

void PlayerFishingManager::ShowFixScene() {
  if (GameManager* hub = GameManager::Instance()) hub->LoadScene("Fix");
}

}  // namespace Ostrel::player
