/*
 * Runs the angler frame by frame: it settles which rod, drop ghost and hand device exist, derives
 * one player mode from the input, the panel and the fishing state, and drives the animator, the
 * arm and head IK and the on-screen controls. The selected set decides the rod, and the rod's
 * reel, rope and hook decide where a ghost can hang. The controls are read last in Update, so a
 * stick or key moved in this frame reaches the earlier steps in the next one. Handing a rod to a
 * support or taking it back runs as a coroutine guarded by handOver_.
 */
#include "game/fishing/PlayerManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/EngineAccess.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameItem.h"
#include "game/core/GameManager.h"
#include "game/core/LocationGround.h"
#include "game/core/MapManager.h"
#include "game/core/PlayerData.h"
#include "game/fishing/Bait.h"
#include "game/fishing/EquipmentDropItemTarget.h"
#include "game/fishing/Feeder.h"
#include "game/fishing/FishFinder.h"
#include "game/fishing/FishingLinks.h"
#include "game/fishing/FishingRope.h"
#include "game/fishing/FishingState.h"
#include "game/fishing/Float.h"
#include "game/fishing/Groundbait.h"
#include "game/fishing/Hook.h"
#include "game/fishing/Line.h"
#include "game/fishing/Lure.h"
#include "game/fishing/PlayerCameraManager.h"
#include "game/fishing/PlayerCastManager.h"
#include "game/fishing/PlayerInventory.h"
#include "game/fishing/Reel.h"
#include "game/fishing/Rod.h"
#include "game/fishing/Slingshot.h"
#include "game/fishing/TouchJoystick.h"
#include "game/fishing/Weight.h"

namespace Ostrel::player {

using engine::Field;
using engine::Vector2;
using engine::Vector3;
using Kind = StoreManager::ItemType;

namespace {

// The animator's layers that the angler weighs.
constexpr int kFishingLayer = 2;
constexpr int kArmLeftRightLayer = 4;
constexpr int kArmUpDownLayer = 5;
constexpr int kFishFinderLayer = 6;
constexpr int kGroundbaitLayer = 7;
constexpr int kSlingshotLayer = 8;
// A ball aimed at the water flies to a point this high above the aim, then drops.
const Vector3 kGroundbaitRise{0, 3, 0};

// A slot counts as empty both without a record and with a record that is null in itself, so one
// test lets the caller dereference it.
bool SlotEmpty(const std::shared_ptr<PlayerDataManager::PlayerItem>& slot) { return !slot || slot->IsNull(); }

// The first active component that implements a link, in creation order.
template <class Link>
engine::Component* FindLink() {
  // The link is tested by dynamic_cast but the component itself is returned, because the fields
  // store a component and GetGamePanel and GetFishManager cast it again on use. The walk can cover
  // the whole world, so Start makes it only for a link that is still unset.
  for (auto& g : engine::World::current().objects()) {
    if (!g || !g->activeInHierarchy()) continue;
    for (auto& c : g->components())
      if (dynamic_cast<Link*>(c.get())) return c.get();
  }
  return nullptr;
}

// The rate is in units per second: at rate 1 a layer needs one second from 0 to 1, and at 60
// frames a second one call moves it by about 0.017. MoveTowards stops at the target, so the value
// does not overshoot.
float MoveToward(float value, float target, float rate) {
  return engine::Mathf::MoveTowards(value, target, rate * engine::Time::deltaTime());
}

// "FrontViewIndex" by the kind of the slot being chosen: 1 rod, reel or line; 2 float or weight; 3 the rest.
int FrontViewIndexFor(Kind kind) {
  switch (kind) {
    case Kind::Rod:
    case Kind::Reel:
    case Kind::Line: return 1;
    case Kind::Float:
    case Kind::Weight: return 2;
    default: return 3;
  }
}

engine::Rigidbody* BodyOf(engine::SpringJoint* joint) {
  return joint ? joint->gameObject()->GetComponent<engine::Rigidbody>() : nullptr;
}

// Used in pairs: CheckItemGhost freezes a joint it takes into the hand and DestroyItemGhost lets
// it go again. A null joint or one without a body is ignored, so callers pass on the result of
// GetContainerJoint unchecked. Letting go enables all colliders on the body's object, whatever
// their state was before.
void Freeze(engine::SpringJoint* joint, bool frozen) {
  engine::Rigidbody* body = BodyOf(joint);
  if (!body) return;
  body->SetKinematic(frozen);
  // A container held in the hand hangs inside the angler's own capsule, which would push itself off it
  // every frame and walk away; while held it touches nothing (the drop targets on it are objects of their
  // own and stay).
  for (auto* collider : body->gameObject()->GetComponents<engine::Collider>()) collider->SetEnabled(!frozen);
}

}  // namespace

PlayerManager::PlayerManager() = default;

void PlayerManager::Visit(engine::FieldVisitor& v) {
  Field(v, "currentSelectedSet", currentSelectedSet);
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

void PlayerManager::Awake() {
  if (!input.get()) input = gameObject()->GetComponent<engine::CharacterInput>();
  if (!thirdPersonController.get()) thirdPersonController = gameObject()->GetComponent<engine::ThirdPersonController>();
  // The rules on where the angler may walk (the tutorial's block and the depth of the water) stay
  // in CanWalk, and the walker gets them only as this callback.
  if (auto* walker = thirdPersonController.get()) walker->SetWalkingPermission([this] { return CanWalk(); });
  // The on-screen run and jump buttons.
  RegisterHandler("Jump", [this] {
    if (engine::CharacterInput* holder = input.get()) holder->jump = true;
  });
  // This button toggles sprinting, one press on and the next one off. The keyboard's left Shift
  // instead sets the flag from whether the key is down, so pressing or releasing it overrides the
  // toggle.
  RegisterHandler("Run", [this] {
    if (engine::CharacterInput* holder = input.get()) holder->sprint = !holder->sprint;
  });
}

void PlayerManager::Start() {
  // The location's game panel and fish manager live in the scene; a template placed there may not link them.
  if (!gamePanel.get()) gamePanel = FindLink<GamePanelLink>();
  if (!fishManager.get()) fishManager = FindLink<RodRegistry>();
  if (!mapManager.get()) mapManager = engine::FindObjectOfType<Ostrel::Scenes::MapManager>();
}

void PlayerManager::OnDestroy() {
  // No set stays marked as lying on a support once the location goes.
  if (PlayerDataManager* records = PlayerDataManager::instance()) records->ResetSetsIsOut();
}

void PlayerManager::Update() {
  GameManager* hub = GameManager::Instance();
  // While this panel is up no step runs, so the mode, the held devices and the layer weights stay
  // as the last full frame left them.
  if (hub && hub->tournamentDonePanel.get()) {
    ShowHideCanvasUiInput(false);
    return;
  }
  // The order carries dependencies. The rod is settled before the ghosts that hang on it, and
  // CheckPlayerMode runs before the layers, the head and the devices that read playerMode.
  // LeftHandPose still sees the IK target left by the previous frame, while OnScreenControls sees
  // the one LeftArmReelIK has just updated.
  BoatSterringController();
  CheckAssignRod();
  CheckItemGhost();
  RightHandPose();
  LeftHandPose();
  CheckPlayerMode();
  FishingAnimationLayer();
  LeftArmReelIK();
  ReelTurning();
  OnScreenControls();
  ArmAim();
  HeadLookAt();
  FishFinderController();
  GroundbaitController();
  SlingshotController();
  KeyboardController();
  GamepadController();
}

// ------------------------------------------------------------------------------------------------------------
// Mode

PlayerManager::PlayerMode PlayerManager::DerivePlayerMode(const ModeInput& in) {
  // Only forward and back count as moving; turning on the spot does not.
  if (in.move.y > 0.5f || in.move.y < -0.5f) return PlayerMode::Moving;
  // The order of the tests is the priority: walking beats an open window, a window beats the
  // fishing mode, and the fishing mode beats the cast cursor. With move.y at 0.6 and a line in the
  // water the result is Moving, although fishingMode itself stays Fishing; at 0.3 it is Fishing.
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
  // Only the fishing mode Idle gets this far. Selecting a cast point needs the stick at rest: a
  // move.y of 0.3 is too little for Moving but still rules this out, and the result is Idle.
  if (in.castCursor && in.move.SqrMagnitude() < 1e-10f) return PlayerMode::CastPointSelect;
  return PlayerMode::Idle;
}

void PlayerManager::CheckPlayerMode() {
  ModeInput in;
  // While the panel reports a boat this value is zero, so steering with the same stick is not
  // taken for walking.
  in.move = GetPlayerMoveValue();
  if (GamePanelLink* panel = GetGamePanel()) {
    in.equipmentSlotOpen = panel->GetCurrentEquipmentItemSelectType().has_value();
    in.accessoryWindowOpen = panel->HasCurrentAccessoryItemSelect();
  }
  in.fishingMode = GetFishingMode();
  PlayerCastManager* cast = playerCastManager.get();
  in.castCursor = cast && cast->currentCastCursor.get();
  playerMode = DerivePlayerMode(in);
}

PlayerManager::FishingMode PlayerManager::GetFishingMode() const {
  auto* controller = playerFishingManager.get();
  return controller ? controller->fishingMode : FishingMode::Idle;
}

GamePanelLink* PlayerManager::GetGamePanel() const { return dynamic_cast<GamePanelLink*>(gamePanel.get()); }
RodRegistry* PlayerManager::GetFishManager() const { return dynamic_cast<RodRegistry*>(fishManager.get()); }

std::shared_ptr<PlayerDataManager::PlayerSet> PlayerManager::GetSelectedSet() const {
  PlayerDataManager* records = PlayerDataManager::instance();
  if (!records || currentSelectedSet == PlayerFishingSets::None) return nullptr;
  // The enum runs one ahead of the records' index, which leaves room for None: the set with index
  // 0 is selected as value 1.
  return records->GetPlayerSetByIndex(static_cast<int>(currentSelectedSet) - 1);
}

// With a panel the index is passed on unchecked and currentSelectedSet is not written here.
// Without one, an index out of range, such as the -1 that PutRodOnSupport passes, selects no set.
void PlayerManager::SelectSet(int index) {
  if (GamePanelLink* panel = GetGamePanel()) {
    panel->SelectPlayerSet(index);
    return;
  }
  // Without a panel on the location the angler keeps the choice itself.
  currentSelectedSet = index >= 0 && index < PlayerDataManager::kSetCount ? static_cast<PlayerFishingSets>(index + 1)
                                                                           : PlayerFishingSets::None;
}

// ------------------------------------------------------------------------------------------------------------
// The rod in the hand

bool PlayerManager::IsRodRiggable(const PlayerDataManager::PlayerSet& set) {
  // The looser of the two tests, used while a set slot's window is open: the rod alone must be
  // known to the catalog and have a template, whatever the reel and the line are.
  if (SlotEmpty(set.setRod)) return false;
  auto item = set.setRod->GetGameItem();
  return item && item->gameplayTemplate.Get();
}

bool PlayerManager::IsSetRiggable(const PlayerDataManager::PlayerSet& set) {
  // A rod needs its reel and its line; without either the set is not built at all, so no rod is ever half
  // made. Each piece must also be known to the catalog with something to show.
  for (const auto* slot : {&set.setRod, &set.setReel, &set.setLine}) {
    if (SlotEmpty(*slot)) return false;
    auto item = (*slot)->GetGameItem();
    if (!item || !item->gameplayTemplate.Get()) return false;
  }
  return true;
}

// assignRod is not reset here and can still yield the rod while it is being destroyed. The
// isDestroying test keeps a repeated call from asking for the same destruction again.
void PlayerManager::DestroyHeldRod() {
  if (Rod* rod = assignRod.get(); rod && !rod->gameObject()->isDestroying()) engine::Destroy(rod->gameObject());
}

// Brings the rod in the hand into line with the selected set, at most one change a frame. Going
// from one set to another takes several calls: the first finds the mismatch and destroys the old
// rod, calls made while it is still being destroyed return early, and once assignRod is empty the
// new rod is built.
void PlayerManager::CheckAssignRod() {
  // A groundbait ball and a rod exclude each other: no rod is built while a ball is held, and
  // AssignGroundbait refuses while a rod is.
  if (assignGroundbait.get()) return;
  auto set = GetSelectedSet();
  if (!set || SlotEmpty(set->setRod)) {
    DestroyHeldRod();
    return;
  }
  // The set's rod lies on a support, so building one here would make a second rod for the same
  // set. TakeRodFromSupport clears the mark.
  if (set->isOut) return;
  Rod* rod = assignRod.get();
  if (rod && rod->gameObject()->isDestroying()) return;
  // While a set slot's window is open, a rod still lacking its reel or line is built all the same: the
  // reel's and the line's drop targets sit on it.
  GamePanelLink* panel = GetGamePanel();
  bool rigging = panel && panel->GetCurrentEquipmentItemSelectType().has_value() && IsRodRiggable(*set);
  if (!IsSetRiggable(*set) && !rigging) {
    if (rod && !rod->isGetOutRod) DestroyHeldRod();
    // The key holds the rod's own id, so an incomplete set is reported once instead of in each
    // frame, and another rod gets a report of its own.
    if (!rod) engine::Log::DevOnce("angler-set-not-riggable-" + set->setRod->playerItemUniqueId,
                                   "the selected set lacks a rod, a reel or a line that can be shown; no rod is built");
    return;
  }
  if (!rod) {
    auto item = set->setRod->GetGameItem();
    engine::GameObject* g = engine::Instantiate(*item->gameplayTemplate.Get(), rodContainer.get());
    rod = g ? g->GetComponentInChildren<Rod>(true) : nullptr;
    // An object without a Rod could not be kept in assignRod, so nothing would destroy it later;
    // it has to go here.
    if (!rod) {
      engine::Log::Error("the rod template \"{}\" carries no Rod", item->gameplayTemplate.name);
      if (g) engine::Destroy(g);
      return;
    }
    g->transform()->SetLocalPosition(Vector3::zero());
    g->transform()->SetLocalRotation(engine::Quaternion::identity());
    rod->playerManager = this;
    // Counted from 0 like the records, so TakeRodFromSupport can find the set again from the rod
    // alone.
    rod->indexOfSet = static_cast<int>(currentSelectedSet) - 1;
    rod->gameItem = item;
    assignRod = rod;
    // Remembers which item this rod was built from, so that a different rod put into the same set
    // is noticed below.
    tagOfAssignRod_ = set->setRod->playerItemUniqueId;
  }
  // The rod is out of date if the set now holds another rod item, or if another set is selected. A
  // rod with indexOfSet 1 belongs to the selection value 2.
  if (tagOfAssignRod_ != set->setRod->playerItemUniqueId || static_cast<int>(currentSelectedSet) != rod->indexOfSet + 1) {
    if (!rod->isGetOutRod) {
      DestroyHeldRod();
    } else {
      // Just taken back from a support: this rod is the set's rod.
      rod->isGetOutRod = false;
      tagOfAssignRod_ = set->setRod->playerItemUniqueId;
    }
    return;
  }
  // A rod that was put down and taken back with no other built in between still matches its tag
  // and index. It skips the branch above, so its mark has to be cleared here.
  rod->isGetOutRod = false;
}

// ------------------------------------------------------------------------------------------------------------
// Drop ghosts

void PlayerManager::CheckItemGhost() {
  // Keeps one ghost for the kind whose slot window is open. It drops a ghost of another kind,
  // waits until the rod has the part the new one hangs on, then creates the ghost or keeps the
  // tackle hanging from the hand, and last decides whether the ghost or the piece already mounted
  // shows the highlight.
  GamePanelLink* panel = GetGamePanel();
  auto chosen = panel ? panel->GetCurrentEquipmentItemSelectType() : std::nullopt;
  // Kinds from 10 up are treated like no choice at all. This path runs in each frame without a
  // choice, so DestroyItemGhost has to cope with there being no ghost.
  if (!chosen || static_cast<int>(*chosen) >= 10) {
    DestroyItemGhost();
    return;
  }
  const Kind kind = *chosen;
  Rod* rod = assignRod.get();
  Reel* reel = rod ? rod->assignReel.get() : nullptr;
  // The rope counts only while a line is on the rod; without one, the pieces that hang on the rope
  // are not ready.
  FishingRope* rope = rod && rod->assignLine.get() ? rod->currentRope.get() : nullptr;
  Hook* hook = rod ? rod->assignHook.get() : nullptr;
  Feeder* feeder = rod ? rod->assignFeeder.get() : nullptr;
  bool ready = true;
  // A kind is ready once the part that carries it exists. The code below relies on this and
  // dereferences rod, reel, rope, hook and feeder without testing them again, so a kind added here
  // needs the condition that its anchor uses.
  switch (kind) {
    case Kind::Rod: break;
    case Kind::Reel: ready = rod != nullptr; break;
    case Kind::Line: ready = reel != nullptr; break;
    case Kind::Bait: ready = rope && hook; break;
    case Kind::Groundbait: ready = rope && feeder; break;
    default: ready = rope != nullptr; break;
  }
  // Opening another slot drops the old ghost even if the new kind is not ready yet. The exception
  // is groundbait without a feeder or a rope, which leaves the previous ghost in place.
  if (currentItemGhost.get() && ghostKind_ != static_cast<int>(kind) && (kind != Kind::Groundbait || ready))
    DestroyItemGhost();
  if (!ready) return;
  // Has to follow DestroyItemGhost, which puts the index back to 0; the other way round, a change
  // of slot would lose its view for that frame.
  if (auto* a = animator.get()) a->SetInteger("FrontViewIndex", FrontViewIndexFor(kind));

  auto joint = [&](int i) { return rope ? rope->GetContainerJoint(i) : nullptr; };
  engine::Transform* hand = leftHandContainer.get();
  EquipmentDropItemTarget* ghost = currentItemGhost.get();
  if (!ghost) {
    engine::Transform* anchor = nullptr;
    switch (kind) {
      case Kind::Rod: anchor = rodContainer.get(); break;
      case Kind::Reel: anchor = rod->reelContainer.get(); break;
      case Kind::Line: anchor = reel->spoolObject.get() ? reel->spoolObject->transform() : nullptr; break;
      case Kind::Float:
      case Kind::Lure: anchor = joint(0) ? joint(0)->transform() : nullptr; break;
      case Kind::Feeder: anchor = joint(2) ? joint(2)->transform() : nullptr; break;
      case Kind::Weight: anchor = rope->weightContainer.get(); break;
      case Kind::Hook: anchor = joint(1) ? joint(1)->transform() : nullptr; break;
      case Kind::Bait: anchor = hook->baitConatiner.get(); break;
      default: break;
    }
    if (kind == Kind::Groundbait) {
      // This ghost belongs to the feeder and is only borrowed, so no template is needed and
      // DestroyItemGhost leaves its object alive.
      ghost = feeder->currentItemGhostGroundbait.get();
      if (ghost) ghost->modeHighlight = EquipmentDropItemTarget::ModeHighlight::None;
    } else {
      const PlayerInventory* inventory = playerInventory.get();
      const engine::TemplateRef* ref = inventory ? inventory->GetEquipmentGhost(kind) : nullptr;
      const engine::Template* t = ref ? ref->Get() : nullptr;
      // A kind can be ready and still lack its anchor, for example a reel with no spool object
      // linked. Nothing is stored then, so the next frame tries again.
      if (!t || !anchor) return;
      engine::GameObject* g = engine::Instantiate(*t, anchor);
      ghost = g ? g->GetComponentInChildren<EquipmentDropItemTarget>(true) : nullptr;
      if (!ghost) {
        if (g) engine::Destroy(g);
        return;
      }
      g->transform()->SetLocalPosition(Vector3::zero());
      g->transform()->SetLocalRotation(engine::Quaternion::identity());
    }
    currentItemGhost = ghost;
    // Kept because the panel may already name another kind when this ghost goes, and the joints to
    // let go depend on the old one.
    ghostKind_ = static_cast<int>(kind);
    // The creation frame: the line's end comes into the left hand so the tackle hangs in front of the angler.
    if (static_cast<int>(kind) >= 3 && hand && joint(0)) {
      // Frozen before it is moved, so that physics does not pull it away from the hand it is about
      // to hang on.
      Freeze(joint(0), true);
      joint(0)->transform()->SetParent(hand, false);
      joint(0)->transform()->SetLocalPosition(Vector3::zero());
      joint(0)->transform()->SetLocalRotation(engine::Quaternion::identity());
      // A feeder or groundbait also holds joint 2, and a weight, hook or bait joint 1; -1 stands
      // for no second joint. DestroyItemGhost groups the kinds for release by the same joints, so
      // a change here needs one there.
      int held = kind == Kind::Feeder || kind == Kind::Groundbait ? 2
                 : kind == Kind::Weight || kind == Kind::Hook || kind == Kind::Bait ? 1
                                                                                     : -1;
      if (engine::SpringJoint* j = joint(held)) {
        Freeze(j, true);
        if (kind != Kind::Weight) j->transform()->SetLocalRotation(engine::Quaternion::identity());
      }
    }
  } else if (hand) {
    // Later frames: the held container hangs straight below the hand.
    int held = -1;
    // A frozen body is not carried along by its spring, so its place is written again in each
    // frame. With the hand at height 1.2 a hook's joint hangs at 0.8 and a feeder's at 0.95.
    float below = 0;
    if (kind == Kind::Feeder || kind == Kind::Groundbait) held = 2, below = 0.25f;
    if (kind == Kind::Weight || kind == Kind::Hook || kind == Kind::Bait) held = 1, below = 0.4f;
    if (engine::SpringJoint* j = joint(held)) j->transform()->SetPosition(hand->position() + Vector3{0, -below, 0});
  }
  if (!ghost) return;

  // The piece the ghost stands for shows the highlight itself when it is already on the rod.
  auto takeOrShow = [ghost](TacklePiece* part) {
    if (part) {
      part->currentItemGhost = ghost;
      ghost->DisableRenderers();
    } else {
      ghost->EnableRenderers();
    }
  };
  switch (kind) {
    case Kind::Rod: takeOrShow(rod); break;
    case Kind::Reel: takeOrShow(reel); break;
    // The line's ghost goes to the reel, on whose spool it sits, and its renderers are not
    // switched here.
    case Kind::Line: reel->currentItemGhostForLine = ghost; break;
    case Kind::Float: takeOrShow(rod->assignFloat.get()); break;
    case Kind::Feeder: takeOrShow(feeder); break;
    case Kind::Weight: takeOrShow(rod->assignWeight.get()); break;
    case Kind::Hook: takeOrShow(hook); break;
    case Kind::Bait: takeOrShow(rod->assignBait.get()); break;
    case Kind::Lure: takeOrShow(rod->assignLure.get()); break;
    case Kind::Groundbait:
      // Here the ghost is not handed to a piece; only its renderers follow whether the rod already
      // carries groundbait.
      if (rod->assignGroundbait.get()) ghost->DisableRenderers();
      else ghost->EnableRenderers();
      break;
    default: break;
  }
}

void PlayerManager::DestroyItemGhost() {
  EquipmentDropItemTarget* ghost = currentItemGhost.get();
  // Kinds 3 to 9 are those for which CheckItemGhost took the line's end into the hand. Rod, reel
  // and line ghosts moved no joint, so there is nothing to let go.
  if (ghost && ghostKind_ >= 3 && ghostKind_ <= 9) {
    Rod* rod = assignRod.get();
    FishingRope* rope = rod ? rod->currentRope.get() : nullptr;
    if (rope) {
      const Kind kind = static_cast<Kind>(ghostKind_);
      Freeze(rope->GetContainerJoint(0), false);
      if (kind == Kind::Feeder || kind == Kind::Groundbait) Freeze(rope->GetContainerJoint(2), false);
      if (kind == Kind::Float || kind == Kind::Weight || kind == Kind::Hook || kind == Kind::Bait)
        Freeze(rope->GetContainerJoint(1), false);
      // Detached with its world position kept, so the line's end falls from where the hand held it
      // instead of jumping.
      if (engine::SpringJoint* end = rope->GetContainerJoint(0)) end->transform()->SetParent(nullptr, true);
    }
  }
  if (ghost && ghostKind_ != static_cast<int>(Kind::Groundbait)) engine::Destroy(ghost->gameObject());
  currentItemGhost.reset();
  ghostKind_ = -1;
  if (auto* a = animator.get()) a->SetInteger("FrontViewIndex", 0);
}

// ------------------------------------------------------------------------------------------------------------
// Animation

void PlayerManager::RightHandPose() {
  auto* a = animator.get();
  if (!a) return;
  a->SetInteger("RightHandPoseIndex", assignRod.get() ? 1 : 0);
  // The figure's own parameters: how fast the angler walks (its clips pick idle, walk and run by it) and the
  // crank's speed (the reeling clip).
  if (a->HasParameter("Speed")) {
    auto* walker = gameObject()->GetComponent<engine::CharacterController>();
    Vector3 v = walker ? walker->velocity() : Vector3::zero();
    // Only the part of the velocity along the facing counts, with its sign: walking backwards at 2
    // gives -2, and a purely sideways push gives 0.
    a->SetFloat("Speed", Vector3::Dot(v, transform()->forward()));
  }
  if (a->HasParameter("ReelingSpeed")) {
    Reel* reel = assignRod.get() ? assignRod->assignReel.get() : nullptr;
    a->SetFloat("ReelingSpeed", reel ? reel->currentReelingSpeed : 0.0f);
  }
}

void PlayerManager::LeftHandPose() {
  auto* a = animator.get();
  if (!a) return;
  FishingMode mode = GetFishingMode();
  // The reeling state lasts until LeftArmReelIK drops its target, so the hand keeps the holding
  // pose through the fade after fishing has ended.
  bool held = mode == FishingMode::GetFish || mode == FishingMode::FishHeld || GetHandReelingState();
  a->SetInteger("LeftHandPoseIndex", held ? 1 : 0);
}

// The four values are the animator's index, the crouch flag, the weight to reach and whether it is
// set at once. The three casts jump to full weight even while walking; the later modes fade, and
// stop at 0.5 while the angler moves, so fishing on the move gives index 4 at half weight.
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

void PlayerManager::LayerWeightToward(int layer, float target, float rate) {
  auto* a = animator.get();
  // A figure with fewer layers is allowed: a layer it lacks is skipped.
  if (!a || layer >= a->layerCount()) return;
  a->SetLayerWeight(layer, MoveToward(a->GetLayerWeight(layer), target, rate));
}

void PlayerManager::FishingAnimationLayer() {
  auto* a = animator.get();
  FishingMode mode = GetFishingMode();
  // 11 is PutFishToNet, the last mode. A new mode needs this bound raised as well as a row in
  // FishingLayerFor, or the animator keeps the previous mode's values.
  if (!a || static_cast<int>(mode) < 0 || static_cast<int>(mode) > 11) return;
  FishingLayer layer = FishingLayerFor(mode, playerMode == PlayerMode::Moving);
  a->SetInteger("FishingIndex", layer.fishingIndex);
  a->SetBool("Crouch", layer.crouch);
  if (layer.instant) {
    if (kFishingLayer < a->layerCount()) a->SetLayerWeight(kFishingLayer, layer.targetWeight);
  } else {
    LayerWeightToward(kFishingLayer, layer.targetWeight, 1.0f);
  }
}

void PlayerManager::ArmAim() {
  auto* a = animator.get();
  // Requires both arm layers at once, because the code below reads their weights without a further
  // test.
  if (!a || a->layerCount() <= kArmUpDownLayer) return;
  const bool aiming =
      GetFishingMode() == FishingMode::Fishing && !a->GetCurrentAnimatorStateInfo(kFishingLayer).IsName("Fishing Catch");
  if (aiming) {
    LayerWeightToward(kArmLeftRightLayer, 1, 1);
    LayerWeightToward(kArmUpDownLayer, 1, 1);
    Vector2 look = GetPlayerRodControllValue();
    // The aim eases towards the stick at 3 a second, so going from the middle to full deflection
    // takes a third of a second. The clamp keeps the value usable as an offset into the clip.
    inputHandLeftRight_ = MoveToward(inputHandLeftRight_, std::clamp(look.x, -1.0f, 1.0f), 3);
    inputHandUpDown_ = MoveToward(inputHandUpDown_, std::clamp(look.y, -1.0f, 1.0f), 3);
    auto pose = [a](int layer, float value, const char* negative, const char* positive) {
      if (value < 0) {
        // The clip is not left to run but started again in each frame at the offset the aim gives:
        // a value of -0.4 starts the negative clip at 0.4. At exactly 0 both clips go to their
        // start.
        a->Play(negative, layer, -value);
      } else if (value > 0) {
        a->Play(positive, layer, value);
      } else {
        a->Play(negative, layer, 0);
        a->Play(positive, layer, 0);
      }
    };
    pose(kArmLeftRightLayer, inputHandLeftRight_, "Fishing Arm TurnLeft", "Fishing Arm TurnRight");
    pose(kArmUpDownLayer, inputHandUpDown_, "Fishing Arm TurnDown", "Fishing Arm TurnUp");
    return;
  }
  // Not aiming (or the strike plays): back to the neutral pose while the layers fade out.
  if (a->GetLayerWeight(kArmLeftRightLayer) > 0) {
    a->Play("Fishing Arm TurnLeft", kArmLeftRightLayer, 0);
    a->Play("Fishing Arm TurnRight", kArmLeftRightLayer, 0);
    LayerWeightToward(kArmLeftRightLayer, 0, 1);
  }
  if (a->GetLayerWeight(kArmUpDownLayer) > 0) {
    a->Play("Fishing Arm TurnUp", kArmUpDownLayer, 0);
    a->Play("Fishing Arm TurnDown", kArmUpDownLayer, 0);
    LayerWeightToward(kArmUpDownLayer, 0, 1);
  }
}

// Lays the left hand on the reel's handle within a second and takes it off in half a second. The
// target doubles as state: GetHandReelingState reads it, so the reeling controls stay on screen
// until the fade is over and the target is cleared.
void PlayerManager::LeftArmReelIK() {
  engine::ChainIK* arm = leftArmIK.get();
  if (!arm) return;
  Rod* rod = assignRod.get();
  if (GetFishingMode() == FishingMode::Fishing) {
    if (!rod) return;
    if (!arm->hasTarget()) {
      Reel* reel = rod->assignReel.get();
      // Without a handle to hold, no target is set and the weight stays as it is; the next frame
      // looks again.
      if (!reel || !reel->handle.get()) return;
      arm->SetTarget(reel->handle.get());
      arm->Solve();
    }
    arm->SetPositionWeight(MoveToward(arm->positionWeight(), 1, 1));
    return;
  }
  if (!arm->hasTarget()) return;
  // The hand lets go once the weight has reached 0 by the start of a frame.
  if (arm->positionWeight() <= 0) {
    arm->SetTarget(nullptr);
    return;
  }
  arm->SetPositionWeight(MoveToward(arm->positionWeight(), 0, 2));
}

void PlayerManager::ReelTurning() {
  Rod* rod = assignRod.get();
  // The speed is passed on even when it is 0, so the reel also learns that the turning has
  // stopped.
  if (Reel* reel = rod ? rod->assignReel.get() : nullptr) reel->Reeling(reelingSpeed);
}

void PlayerManager::HeadLookAt() {
  engine::LookAtIK* head = headLookAt.get();
  if (!head) return;
  // The weight is raised only once there is something to look at. In the first frame the target is
  // merely set further down, and the weight follows in the next.
  if (GetFishingMode() == FishingMode::Idle || playerMode == PlayerMode::Moving) head->SetWeight(0);
  else if (head->hasTarget()) head->SetWeight(1);
  Rod* rod = assignRod.get();
  FishingRope* rope = rod ? rod->currentRope.get() : nullptr;
  engine::SpringJoint* end = rope ? rope->GetContainerJoint(0) : nullptr;
  if (!end) return;
  engine::Component* fish = currentFishHeld.get();
  // A held fish takes over only from an existing target, so a head without one first gets the
  // line's end and turns to the fish a frame later. Once the fish is gone, the comparison below
  // brings the line's end back.
  if (head->hasTarget() && fish) head->SetTarget(fish->transform());
  else if (head->target() != end->transform()) head->SetTarget(end->transform());
}

// ------------------------------------------------------------------------------------------------------------
// Controls

bool PlayerManager::GamepadMode() const {
  // During the tutorial a connected gamepad is ignored, so the touch controls stay on screen and
  // KeyboardController goes on reading the input.
  engine::input::Input* in = engine::input::Input::Get();
  GameManager* hub = GameManager::Instance();
  bool tutorial = hub && hub->tutorialManager.get();
  return in && in->gamepadConnected() && !tutorial;
}

void PlayerManager::SetShown(engine::GameObject* object, bool show) {
  // SetActive is called only on a real change, which lets the frame steps call this constantly; a
  // null object is skipped.
  if (object && object->activeSelf() != show) object->SetActive(show);
}

void PlayerManager::ShowHideCanvasUiInput(bool show) { SetShown(canvasUiInput.get(), show); }

void PlayerManager::OnScreenControls() {
  FishingMode mode = GetFishingMode();
  engine::GameObject* move = visualMoveInput.get() ? visualMoveInput->gameObject() : nullptr;
  engine::GameObject* aim = visualFishingInput.get() ? visualFishingInput->gameObject() : nullptr;
  if (GamepadMode()) {
    SetShown(aim, false);
    SetShown(visualRunAndJumpInput.get(), false);
    SetShown(reelingButtonUI.get(), false);
    SetShown(reelVisualUI.get(), false);
    SetShown(move, false);
    SetShown(gamePadDragPanel.get(), mode == FishingMode::Fishing);
    return;
  }
  SetShown(move, true);
  SetShown(gamePadDragPanel.get(), false);
  const PlayerData* profile = game::fishing::CurrentPlayerData();
  const bool handOnReel = GetHandReelingState();
  const bool button = profile && profile->reelingControllType == PlayerData::ReelingControllType::PressButtonReel;
  // The profile picks one of the two reeling controls. The other is hidden, and the chosen one
  // shows while the hand is on the reel. Without a profile the reel visual is used, not the
  // button.
  SetShown(button ? reelVisualUI.get() : reelingButtonUI.get(), false);
  SetShown(button ? reelingButtonUI.get() : reelVisualUI.get(), handOnReel);
  SetShown(aim, mode == FishingMode::Fishing);
  SetShown(visualRunAndJumpInput.get(), mode == FishingMode::Idle);
}

void PlayerManager::KeyboardController() {
  engine::input::Input* in = engine::input::Input::Get();
  engine::CharacterInput* holder = input.get();
  if (!in || !holder || GamepadMode()) return;
  // The on-screen sticks and the keyboard write the input only while they are used, and zero once on
  // release, so a value written by others (a slingshot's rotate buttons) holds otherwise.
  if (TouchJoystick* stick = visualMoveInput.get()) {
    // The stick is written before the keys, so if both are used in one frame the keys decide the
    // move.
    if (stick->isHeld()) holder->move = stick->value();
    else if (stick->releasedThisFrame()) holder->move = {};
  }
  if (TouchJoystick* stick = visualFishingInput.get()) {
    if (stick->isHeld()) holder->look = stick->value();
    else if (stick->releasedThisFrame()) holder->look = {};
  }
  using K = engine::input::Key;
  auto axis = [in](K negA, K negB, K posA, K posB) {
    return (in->GetKey(posA) || in->GetKey(posB) ? 1.0f : 0.0f) - (in->GetKey(negA) || in->GetKey(negB) ? 1.0f : 0.0f);
  };
  // Opposite keys cancel out, so A with D gives 0. Two keys at right angles give 1 on both axes,
  // without scaling the length back to 1.
  Vector2 keys{axis(K::A, K::LeftArrow, K::D, K::RightArrow), axis(K::S, K::DownArrow, K::W, K::UpArrow)};
  bool released = in->GetKeyUp(K::A) || in->GetKeyUp(K::D) || in->GetKeyUp(K::W) || in->GetKeyUp(K::S) ||
                  in->GetKeyUp(K::LeftArrow) || in->GetKeyUp(K::RightArrow) || in->GetKeyUp(K::UpArrow) ||
                  in->GetKeyUp(K::DownArrow);
  // A release writes whatever is still held: letting go of D while W stays down gives (0, 1), and
  // letting go of the last key gives zero and stops the angler.
  if (keys.SqrMagnitude() > 0 || released) holder->move = keys;
  // Written only when the key changes, because writing it in each frame would undo the on-screen
  // run toggle at once.
  if (in->GetKeyDown(K::LeftShift) || in->GetKeyUp(K::LeftShift)) holder->sprint = in->GetKey(K::LeftShift);
  if (in->GetKeyDown(K::Space)) holder->jump = true;
}

void PlayerManager::GamepadController() {
  engine::input::Input* in = engine::input::Input::Get();
  engine::CharacterInput* holder = input.get();
  if (!in || !holder || !GamepadMode()) return;
  // The vertical axis is negated so that up is positive, as it is for the keys.
  Vector2 move{in->GetAxis("Joy1Axis1"), -in->GetAxis("Joy1Axis2")};
  // The dead zone measures the length of the whole deflection, not each axis: (0.08, 0.08) has a
  // length of about 0.11 and passes, while 0.08 on one axis alone becomes zero.
  holder->move = move.Magnitude() < 0.1f ? Vector2{} : move;
  Vector2 look = GameManager::RoundToTwoDecimalPlace({in->GetAxis("Joy1Axis3"), -in->GetAxis("Joy1Axis4")});
  holder->look = look.Magnitude() < 0.1f ? Vector2{} : look;
  using B = engine::input::GamepadButton;
  // These act on the release, so holding a button down selects its set once.
  if (in->GetButtonUp(B::DpadLeft)) SelectSet(0);
  if (in->GetButtonUp(B::DpadUp)) SelectSet(1);
  if (in->GetButtonUp(B::DpadRight)) SelectSet(2);
  if (in->GetButtonUp(B::DpadDown))
    if (GamePanelLink* panel = GetGamePanel()) panel->OpenAccessoryWindow();
  if (in->GetButtonUp(B::Select)) {
    GameManager* hub = GameManager::Instance();
    if (hub && hub->IsScreenOpen()) hub->UnloadAddectiveScene();
    else if (auto* map = mapManager.get()) map->ShowMainMenu();
  }
  // Both flags are written in each frame here, unlike in KeyboardController: jump is true only in
  // the frame of the release, and sprint lasts as long as the button is down.
  holder->jump = in->GetButtonUp(B::North);
  holder->sprint = in->GetButton(B::East);
}

void PlayerManager::BoatSterringController() {
  GamePanelLink* panel = GetGamePanel();
  BoatLink* boat = panel ? panel->GetCurrentBoat() : nullptr;
  engine::CharacterInput* holder = input.get();
  if (!boat || !holder) return;
  // The boat gets the stick's value directly, since GetPlayerMoveValue reports zero while there is
  // a boat.
  boat->SetPlayerInputValue(holder->move);
  if (boat->GetBoatType() != BoatLink::BoatType::FullControll) return;
  if (auto* a = animator.get()) {
    a->SetBool("IsBoatSterring", boat->IsPlayerControlBoat());
    a->SetFloat("BoatSterringDirection", boat->GetPlayerInputValue().x);
  }
}

bool PlayerManager::CanWalk() const {
  if (TutorialGates* gates = game::fishing::CurrentTutorialGates(); gates && gates->CheckIsBlockedWalking())
    return false;
  const engine::CharacterInput* holder = input.get();
  // Turning on the spot does not bring the angler into deeper water, so the ground is not checked
  // for it.
  if (!holder || holder->move.y == 0) return true;
  // Never into water deeper than the angler wades; walking out of deeper water is always allowed.
  Vector3 here = transform()->position();
  Vector3 ahead = here + transform()->forward() * (holder->move.y > 0 ? 0.6f : -0.6f);
  float groundAhead = LocationGround::GroundHeight(gameObject(), ahead, 0);
  float groundHere = LocationGround::GroundHeight(gameObject(), here, 0);
  // Heights count from the water at 0. With a wading limit of 1, stepping from -0.5 to -1.2 is
  // refused, but from -1.5 to -1.2 is allowed because the ground rises. The probe lies 0.6 ahead,
  // or behind when walking backwards.
  return groundAhead >= -kMaxWadingDepth || groundAhead >= groundHere;
}

// ------------------------------------------------------------------------------------------------------------
// Reads

Vector3 PlayerManager::GetPlayerMoveValue() const {
  GamePanelLink* panel = GetGamePanel();
  const engine::CharacterInput* holder = input.get();
  if (!holder || (panel && panel->GetCurrentBoat())) return Vector3::zero();
  return {holder->move.x, holder->move.y, 0};
}

Vector2 PlayerManager::GetMoveJoystickScreenPosition() const {
  TouchJoystick* stick = visualMoveInput.get();
  if (!stick) return {};
  Vector3 at = stick->transform()->position();
  return {at.x, at.y};
}

Vector2 PlayerManager::GetMoveJoystickSize() const {
  TouchJoystick* stick = visualMoveInput.get();
  auto* rect = stick ? stick->gameObject()->GetComponent<engine::ui::RectTransform>() : nullptr;
  if (!rect) return {};
  // The rect's own size is multiplied by the canvas scale: a stick 200 wide under a scale of 0.5
  // measures 100. Without a canvas the scale counts as 1.
  Vector3 scale = canvasUiInput.get() ? canvasUiInput->transform()->localScale() : Vector3{1, 1, 1};
  Vector2 size = rect->size();
  return {size.x * scale.x, size.y * scale.y};
}

Vector2 PlayerManager::GetPlayerRodControllValue() const {
  const engine::CharacterInput* holder = input.get();
  return holder ? holder->look : Vector2{};
}

bool PlayerManager::GetHandReelingState() const { return leftArmIK.get() && leftArmIK->hasTarget(); }

engine::render::Camera* PlayerManager::GetPlayerCamera() const {
  if (PlayerCameraManager* camera = playerCameraManager.get())
    if (auto* c = camera->playerCamera.get()) return c;
  return engine::render::Camera::main();
}

PlayerCastManager* PlayerManager::GetPlayerCastManager() const { return playerCastManager.get(); }

void PlayerManager::SetMoveValue(Vector2 value) {
  if (engine::CharacterInput* holder = input.get()) holder->move = value;
}

void PlayerManager::AddObjectStandNearToList(engine::GameObject* object) {
  if (!object) return;
  // An object is listed once however often it is added, so a single removal is enough.
  for (auto& o : standNear_)
    if (o.get() == object) return;
  standNear_.emplace_back(object);
}

void PlayerManager::RemoveObjectStandNearToList(engine::GameObject* object) {
  std::erase_if(standNear_, [object](const engine::Ref<engine::GameObject>& o) { return o.get() == object; });
}

void PlayerManager::PlayCatchAnim() {
  if (auto* a = animator.get()) a->SetTrigger("Catch");
}

void PlayerManager::SetSpeedLandingNetAnimation(float speed) {
  if (auto* a = animator.get()) a->SetFloat("LandingNetSpeed", speed);
}

// ------------------------------------------------------------------------------------------------------------
// Hand devices

bool PlayerManager::IsDeviceKeptInMode() const {
  // Entering a cast, selecting a cast point or opening a tackle slot is not in this list, so the
  // device controllers put the held device away then.
  return playerMode == PlayerMode::Idle || playerMode == PlayerMode::Moving ||
         playerMode == PlayerMode::SelectAccessory;
}

void PlayerManager::AssignFishFinder(const engine::Template* fishFinderTemplate,
                                     std::shared_ptr<PlayerDataManager::PlayerItem> item) {
  assignGroundbait.reset();
  // The hand is emptied before the template is checked, so a call with a null template simply puts
  // the device away.
  DestroyFishFinder();
  DestroySlingshot();
  if (!fishFinderTemplate || !leftHandFishFinderContainer.get()) return;
  engine::GameObject* g = engine::Instantiate(*fishFinderTemplate, leftHandFishFinderContainer.get());
  FishFinder* finder = g ? g->GetComponentInChildren<FishFinder>(true) : nullptr;
  if (!finder) {
    if (g) engine::Destroy(g);
    return;
  }
  g->transform()->SetLocalPosition(Vector3::zero());
  g->transform()->SetLocalRotation(engine::Quaternion::identity());
  finder->gamePanel = gamePanel;
  finder->playerItem = std::move(item);
  assignFishFinder = finder;
  // Gives the camera the finder as its target; DestroyFishFinder takes it back with a null.
  if (PlayerCameraManager* camera = playerCameraManager.get()) camera->SetAddectiveTarget(finder->transform());
}

void PlayerManager::AssignSlingshot(const engine::Template* slingshotTemplate,
                                    std::shared_ptr<PlayerDataManager::PlayerItem> item) {
  DestroySlingshot();
  DestroyFishFinder();
  assignGroundbait.reset();
  if (!slingshotTemplate || !leftHandSlingshotContainer.get()) return;
  engine::GameObject* g = engine::Instantiate(*slingshotTemplate, leftHandSlingshotContainer.get());
  Slingshot* slingshot = g ? g->GetComponentInChildren<Slingshot>(true) : nullptr;
  if (!slingshot) {
    if (g) engine::Destroy(g);
    return;
  }
  g->transform()->SetLocalPosition(Vector3::zero());
  g->transform()->SetLocalRotation(engine::Quaternion::identity());
  slingshot->gamePanel = gamePanel;
  slingshot->playerItem = std::move(item);
  assignSlingshot = slingshot;
}

// Serves two kinds of call: the first makes a ball in the right hand, and later ones, while that
// ball is still assigned, only aim it. Both are refused outside the fishing mode Idle and while a
// rod is held.
void PlayerManager::AssignGroundbait(const engine::Template* groundbaitTemplate,
                                     std::shared_ptr<PlayerDataManager::PlayerItem> item, Vector3 destination) {
  if (GetFishingMode() != FishingMode::Idle || assignRod.get()) return;
  DestroySlingshot();
  DestroyFishFinder();
  if (Groundbait* ball = assignGroundbait.get()) {
    // An aim out of reach is ignored and the ball keeps its former destination. For an upright
    // angler, up() adds 1 and the rise 3, so an aim at height 0 becomes a point at height 4.
    if (Vector3::Distance(destination, transform()->position()) < kGroundbaitAimReach)
      ball->dstPosition = destination + transform()->up() + kGroundbaitRise;
    return;
  }
  if (!groundbaitTemplate || !rightHandGroundbaitContainer.get() || !item) return;
  engine::GameObject* g = engine::Instantiate(*groundbaitTemplate, rightHandGroundbaitContainer.get());
  Groundbait* ball = g ? g->GetComponentInChildren<Groundbait>(true) : nullptr;
  if (!ball) {
    if (g) engine::Destroy(g);
    return;
  }
  g->transform()->SetLocalPosition(Vector3::zero());
  g->transform()->SetLocalRotation(engine::Quaternion::identity());
  ball->playerItem = item;
  // Until an aim sets it, the ball flies to the water straight ahead at a hand throw's distance.
  Vector3 ahead = transform()->forward();
  // Flattened so that a tilted facing does not shorten the throw. A facing straight up or down
  // leaves no length to normalise, and the world's forward is used instead.
  ahead.y = 0;
  ahead = ahead.SqrMagnitude() > 0 ? ahead.Normalized() : Vector3::forward();
  Vector3 here = transform()->position();
  ball->dstPosition = Vector3{here.x, 0, here.z} + ahead * kGroundbaitDefaultThrowDistance + transform()->up() +
                      kGroundbaitRise;
  assignGroundbait = ball;
  if (auto* a = animator.get()) a->SetBool("IsGroundbait", true);
  // The groundbait is charged when the ball is made, not when it is thrown, and a later aim
  // returns further up without a second charge. The panel is refreshed afterwards so that it can
  // show the reduced amount.
  if (PlayerDataManager* records = PlayerDataManager::instance())
    records->AddSubPlayerItemAmountFromInventory(*item, -kGroundbaitBallWeight);
  if (GamePanelLink* panel = GetGamePanel()) panel->RefreshAccessorySelectItems();
}

void PlayerManager::GroundbaitHandThrow() {
  // Only the animation is started here, and only with a ball assigned; the ball's own stage is not
  // touched.
  if (!assignGroundbait.get()) return;
  if (auto* a = animator.get()) {
    a->SetTrigger("GroundbaitHandThrow");
    a->SetBool("IsGroundbait", false);
  }
}

void PlayerManager::DestroyFishFinder() {
  FishFinder* finder = assignFishFinder.get();
  if (!finder) return;
  engine::Destroy(finder->gameObject());
  // Cleared at once, so the rest of the frame already treats the hand as empty and
  // FishFinderController starts the layer's fade.
  assignFishFinder.reset();
  if (PlayerCameraManager* camera = playerCameraManager.get()) camera->SetAddectiveTarget(nullptr);
}

void PlayerManager::DestroyGroundbait() {
  Groundbait* ball = assignGroundbait.get();
  if (!ball) return;
  // A ball still in the hand goes with it; a thrown one finishes its flight and makes its zone.
  if (ball->stage == Groundbait::Stage::None) {
    engine::Destroy(ball->gameObject());
    if (auto* a = animator.get()) a->SetBool("IsGroundbait", false);
  }
  // The reference goes in both cases. Without that, the next AssignGroundbait would aim the thrown
  // ball instead of making a new one.
  assignGroundbait.reset();
  if (PlayerCameraManager* camera = playerCameraManager.get()) camera->SetAddectiveTarget(nullptr);
}

void PlayerManager::DestroySlingshot() {
  Slingshot* slingshot = assignSlingshot.get();
  if (!slingshot) return;
  engine::Destroy(slingshot->gameObject());
  assignSlingshot.reset();
}

void PlayerManager::FishFinderController() {
  // The three device controllers work alike: first they put away what the mode no longer allows,
  // then they fade the device's layer towards 1 while standing, 0.2 while walking and 0 once it is
  // gone.
  if (assignFishFinder.get() && !IsDeviceKeptInMode()) DestroyFishFinder();
  float target = playerMode == PlayerMode::Moving ? 0.2f : 1.0f;
  if (assignFishFinder.get()) LayerWeightToward(kFishFinderLayer, target, 1);
  else LayerWeightToward(kFishFinderLayer, 0, 1);
}

void PlayerManager::GroundbaitController() {
  if (assignGroundbait.get() && !IsDeviceKeptInMode()) DestroyGroundbait();
  float target = playerMode == PlayerMode::Moving ? 0.2f : 1.0f;
  if (assignGroundbait.get()) LayerWeightToward(kGroundbaitLayer, target, 1);
  else LayerWeightToward(kGroundbaitLayer, 0, 1);
}

void PlayerManager::SlingshotController() {
  // Unlike the finder, the slingshot also goes as soon as a rod is in the hand.
  if (assignSlingshot.get() && (!IsDeviceKeptInMode() || assignRod.get())) DestroySlingshot();
  float target = playerMode == PlayerMode::Moving ? 0.2f : 1.0f;
  if (assignSlingshot.get()) LayerWeightToward(kSlingshotLayer, target, 1);
  else LayerWeightToward(kSlingshotLayer, 0, 1);
}

// ------------------------------------------------------------------------------------------------------------
// Rod supports

void PlayerManager::DropCurrentRod(engine::Transform* supportAnchor) {
  // handOver_ turns down a second hand-over, in either direction, while one is still waiting for
  // its animation.
  if (currentSelectedSet == PlayerFishingSets::None || !assignRod.get() || !supportAnchor || handOver_) return;
  StartCoroutine(PutRodOnSupport(supportAnchor));
}

// The anchor is held as a Ref because the support may disappear during the wait. For the same
// reason the rod and the set are read only after it and tested again.
engine::Coroutine PlayerManager::PutRodOnSupport(engine::Ref<engine::Transform> anchor) {
  handOver_ = true;
  if (auto* a = animator.get()) a->SetTrigger("PutGetRodSupport");
  co_await engine::WaitForSeconds{kRodSupportHandOverTime};
  // Cleared before the checks, so that an early co_return cannot leave later hand-overs blocked.
  handOver_ = false;
  Rod* rod = assignRod.get();
  engine::Transform* place = anchor.get();
  auto set = GetSelectedSet();
  if (!rod || !place || !set) co_return;
  rod->transform()->SetParent(place, false);
  rod->transform()->SetLocalPosition(Vector3::zero());
  rod->transform()->SetLocalRotation(engine::Quaternion::identity());
  set->isOut = true;
  rod->isGetOutRod = true;
  // The hand has to be empty before no set is selected: with the rod still assigned,
  // CheckAssignRod would find no set and destroy the rod that now lies on the support.
  assignRod.reset();
  SelectSet(-1);
}

void PlayerManager::GetRod(Rod* rod) {
  if (assignRod.get() || !rod || handOver_) return;
  // The hand devices go before the animation starts, not after the wait, so none of them is left
  // in the hand while it reaches for the rod.
  assignGroundbait.reset();
  DestroyFishFinder();
  DestroySlingshot();
  StartCoroutine(TakeRodFromSupport(rod));
}

engine::Coroutine PlayerManager::TakeRodFromSupport(engine::Ref<Rod> taken) {
  handOver_ = true;
  if (auto* a = animator.get()) a->SetTrigger("PutGetRodSupport");
  co_await engine::WaitForSeconds{kRodSupportHandOverTime};
  handOver_ = false;
  Rod* rod = taken.get();
  PlayerDataManager* records = PlayerDataManager::instance();
  // The hand is checked once more because CheckAssignRod may have built a rod for a selected set
  // during the wait; the rod on the support then stays where it is.
  if (!rod || !records || assignRod.get()) co_return;
  // The mark is cleared and the rod assigned without a wait in between. A frame between the two
  // would let CheckAssignRod build a second rod for this set.
  if (auto set = records->GetPlayerSetByIndex(rod->indexOfSet)) set->isOut = false;
  SelectSet(rod->indexOfSet);
  assignRod = rod;
  rod->transform()->SetParent(rodContainer.get(), false);
  rod->transform()->SetLocalPosition(Vector3::zero());
  rod->transform()->SetLocalRotation(engine::Quaternion::identity());
}

bool PlayerManager::CheckIsDropGetAnimationPlay() const {
  auto* a = animator.get();
  // The flag covers the time from the trigger to the end of the wait, and the animator's state
  // covers a clip that is still playing after that.
  return handOver_ || (a && a->GetCurrentAnimatorStateInfo(0).IsName("PutGetRodToSupport"));
}

}  // namespace Ostrel::player
