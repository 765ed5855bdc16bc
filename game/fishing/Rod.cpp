/*
 * Keeps a rod's physical tackle in step with the player set it follows, and simulates the line
 * between rod tip and hook or lure. Start builds the blank, its guides and the bend solver once.
 * After that Update runs a fixed chain: the rigging steps compare slots with pieces through the
 * shared helper Rig, then the stretch is measured, and the bend, the drag and the fish marker
 * follow from it. The rope joins the two halves, because its containers carry most of the rig and
 * their joint limits are the length of line that is out. Reeling in and drag payout both work by
 * moving the limit of container 0.
 */
#include "game/fishing/Rod.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ProceduralMesh.h"
#include "game/core/GameItem.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerData.h"
#include "game/fishing/Bait.h"
#include "game/fishing/EquipmentDropItemTarget.h"
#include "game/fishing/Feeder.h"
#include "game/fishing/FishingLinks.h"
#include "game/fishing/FishingRope.h"
#include "game/fishing/FishingState.h"
#include "game/fishing/Float.h"
#include "game/fishing/Hook.h"
#include "game/fishing/Line.h"
#include "game/fishing/Lure.h"
#include "game/fishing/PlayerManager.h"
#include "game/fishing/Reel.h"
#include "game/fishing/Weight.h"

using engine::Field;
using engine::Vector3;
using Kind = StoreManager::ItemType;

namespace {

// A missing slot record and a record that holds a null item both count as empty, so callers can
// read the slot's ids once this returns false.
bool SlotEmpty(const std::shared_ptr<PlayerDataManager::PlayerItem>& slot) { return !slot || slot->IsNull(); }

// Makes a rig piece from its slot's catalog item under `parent`, at the parent's origin. Nothing (and a log
// line) when the item or its gameplay template is missing, or the template carries no such piece.
template <class T>
T* MakePiece(const PlayerDataManager::PlayerItem& slot, engine::Transform* parent, std::shared_ptr<GameItem>& item) {
  // `item` is filled before the checks below, so it may be set even when no piece is made; callers
  // use it only when they get a piece back.
  item = slot.GetGameItem();
  const engine::Template* t = item ? item->gameplayTemplate.Get() : nullptr;
  if (!t) {
    // The item id is part of the key because a failed step is tried again on the next frame: each
    // item gets its own message.
    engine::Log::DevOnce("rod-piece-no-template-" + slot.gameItemUniqueId,
                         "a set piece has no gameplay template to rig: " + slot.gameItemUniqueId);
    return nullptr;
  }
  engine::GameObject* g = engine::Instantiate(*t, parent);
  if (!g) return nullptr;
  // The template's own root offset is dropped, so the piece sits exactly on its container.
  g->transform()->SetLocalPosition(Vector3::zero());
  g->transform()->SetLocalRotation(engine::Quaternion::identity());
  T* piece = g->GetComponentInChildren<T>(true);
  if (!piece) {
    engine::Log::Error("the gameplay template \"{}\" carries no {}", t->name(), "rig piece of its kind");
    // The instance has to go too: the slot stays unrigged, so the next frame tries again and would
    // leave one more copy under the parent. `piece` is null here, which the caller reads as
    // failure.
    engine::Destroy(g);
  }
  return piece;
}

// The shared rule of every rigging step. Returns the piece made this frame, or nothing.
template <class T>
T* Rig(engine::Ref<T>& piece, std::string& tag, const std::shared_ptr<PlayerDataManager::PlayerItem>& slot,
       engine::Transform* parent, std::shared_ptr<GameItem>& item) {
  // `piece` and `tag` change together: both are set when a piece is made and both are cleared when
  // it goes. A result is returned only in the frame of making, so callers do their one-time wiring
  // inside the `if` on it.
  T* current = piece.get();
  if (SlotEmpty(slot)) {
    if (current) engine::Destroy(current->gameObject());
    piece.reset();
    tag.clear();
    return nullptr;
  }
  if (current) {
    // The tag is the id of the player's own item, not of the catalog entry, so swapping one item
    // for another of the same kind still rebuilds the piece.
    if (tag == slot->playerItemUniqueId) return nullptr;
    // Another item went into the slot: the old piece goes now, the new one comes next frame.
    engine::Destroy(current->gameObject());
    piece.reset();
    tag.clear();
    return nullptr;
  }
  // No parent yet, for example a rope container that is not there: nothing is recorded, so the
  // step simply tries again next frame.
  if (!parent) return nullptr;
  T* made = MakePiece<T>(*slot, parent, item);
  if (!made) return nullptr;
  piece = made;
  tag = slot->playerItemUniqueId;
  return made;
}

}  // namespace

// The rigged pieces, their tags and the rope are not visited; the rigging steps make them again
// from the set.
void Rod::Visit(engine::FieldVisitor& v) {
  TacklePiece::Visit(v);
  Field(v, "playerManager", playerManager);
  Field(v, "indexOfSet", indexOfSet);
  Field(v, "isGetOutRod", isGetOutRod);
  Field(v, "isCast", isCast);
  Field(v, "fishingRopeTemplate", fishingRopeTemplate);
  Field(v, "reelContainer", reelContainer);
  Field(v, "linePoints", linePoints);
  Field(v, "audioSource", audioSource);
  Field(v, "whooshSoundClip", whooshSoundClip);
  Field(v, "cCDIK", cCDIK);
  Field(v, "blankStart", blankStart);
  Field(v, "blankMaterial", blankMaterial);
  Field(v, "quiverTipMaterial", quiverTipMaterial);
  Field(v, "quiverTipShare", quiverTipShare);
  Field(v, "buttDiameter", buttDiameter);
  Field(v, "tipDiameter", tipDiameter);
  Field(v, "blankSegments", blankSegments);
  Field(v, "guideCount", guideCount);
  Field(v, "guidesBelow", guidesBelow);
  Field(v, "guideTemplate", guideTemplate);
  Field(v, "tipRingTemplate", tipRingTemplate);
  Field(v, "defaultLenght", defaultLenght);
  if (v.reading()) {
    // BuildBlank divides by the segment count and indexes the last segment, so the count must not
    // reach 0. The quiver tip may take at most half of the blank.
    blankSegments = std::clamp(blankSegments, 2, 32);
    guideCount = std::clamp(guideCount, 0, 16);
    quiverTipShare = std::clamp(quiverTipShare, 0.0f, 0.5f);
  }
}

void Rod::Start() {
  // The blank first, so the highlight takes its renderers with the butt's.
  BuildBlank();
  TacklePiece::Start();
  if (RodRegistry* fish = GetFishManager()) {
    // `registered_` records that the list really took this rod, so OnDestroy removes it only if it
    // was added.
    fish->AddRodToList(this);
    registered_ = true;
  }
}

void Rod::OnDestroy() {
  if (registered_)
    if (RodRegistry* fish = GetFishManager()) fish->SubRodToList(this);
  registered_ = false;
  // The marker is parented to the game panel or the canvas, not to the rod, so it would outlive
  // the rod unless it is destroyed here.
  if (engine::Component* marker = fishPointer.get()) engine::Destroy(marker->gameObject());
  fishPointer.reset();
}

void Rod::Update() {
  // The order matters. The line needs the reel, the rope's containers need the line, the bait
  // needs the hook and the groundbait needs the feeder, so a parent made in this frame can take
  // its child in the same frame. The stretch is worked out before the bend and the drag, which
  // read it.
  CheckAssignReel();
  CheckAssignLine();
  CheckAssignFloat();
  CheckAssignHook();
  CheckAssignBait();
  CheckAssignLure();
  CheckAssignWeight();
  CheckAssignFeeder();
  CheckAssignGroundbaitFeeder();
  CheckItemHighlight();
  CalculateLineStrenght();
  CalculateBending();
  AffectDragController();
  FishPointerController();
}

std::shared_ptr<PlayerDataManager::PlayerSet> Rod::GetPlayerSet() const {
  PlayerDataManager* records = PlayerDataManager::instance();
  // Null makes each rigging step return before it compares anything, so pieces already on the rod
  // stay as they are instead of being removed.
  if (!records || !playerManager.get() || indexOfSet == -1) return nullptr;
  return records->GetPlayerSetByIndex(indexOfSet);
}

RodRegistry* Rod::GetFishManager() const {
  Ostrel::player::PlayerManager* angler = playerManager.get();
  return angler ? angler->GetFishManager() : nullptr;
}

// Null both when there is no fish and when the component does not implement FishOnLine.
FishOnLine* Rod::GetFishOnLine() const { return dynamic_cast<FishOnLine*>(currentFish.get()); }

float Rod::GetBlankLenght() const {
  float cm = gameItem ? gameItem->rodItemDetail.lenght : 0.0f;
  // A catalog length of 390 gives 3.9 m; a length of 0 counts as missing and gives
  // `defaultLenght`.
  return cm > 0 ? cm / 100.0f : defaultLenght;
}

// ------------------------------------------------------------------------------------------------------------
// The blank

void Rod::BuildBlank() {
  // The blank is built once and never resized, so `gameItem` must be set before Start for its
  // length to count.
  if (blankBuilt_) return;
  blankBuilt_ = true;
  // Without an authored start the blank begins at the rod's own origin and the butt length comes
  // out as 0.
  engine::Transform* start = blankStart.get() ? blankStart.get() : transform();
  // The butt is part of the rod's length: the blank makes up the rest.
  float buttLenght = std::max(0.0f, transform()->InverseTransformPoint(start->position()).z);
  // A 3.6 m rod whose blank starts 0.6 m along z gets a 3.0 m blank; with 8 segments each is 0.375
  // m long. The 0.5 m floor keeps `step` above zero, which the guide placement divides by.
  float lenght = std::max(0.5f, GetBlankLenght() - buttLenght);
  int n = blankSegments;
  float step = lenght / static_cast<float>(n);
  auto material = blankMaterial.Build();
  auto quiver = quiverTipShare > 0 ? quiverTipMaterial.Build() : nullptr;
  auto radiusAt = [&](float along) {  // along: 0 at the butt end of the blank, 1 at the tip
    // Linear taper, halved from diameter to radius: with the default 12 mm and 2.5 mm the middle
    // of the blank has a radius of 3.625 mm.
    return 0.5f * (buttDiameter + (tipDiameter - buttDiameter) * along);
  };
  engine::Transform* parent = start;
  blankSegments_.clear();
  for (int i = 0; i < n; ++i) {
    engine::GameObject* segment = engine::GameObject::Create("BlankSegment" + std::to_string(i));
    segment->SetLayer(gameObject()->layer());
    segment->transform()->SetParent(parent, false);
    // Each segment is a child of the one before it, so turning one carries the rest of the blank
    // along. The first sits on the start, the others one step further.
    segment->transform()->SetLocalPosition({0, 0, i == 0 ? 0.0f : step});
    blankSegments_.emplace_back(segment->transform());
    // The shaft of a segment: a tapering tube along +Z (a lathe stands along +Y, so it is laid down), drawn
    // by the segment itself so the blank adds no objects beyond its bones.
    float a = static_cast<float>(i) / static_cast<float>(n), b = static_cast<float>(i + 1) / static_cast<float>(n);
    // The profile starts and ends at radius 0, which closes the tube at both ends. A segment's end
    // radius equals the next one's start radius, so the taper has no steps.
    auto shaft = engine::render::MakeLathe({{0, 0}, {radiusAt(a), 0}, {radiusAt(b), step}, {0, step}}, 8);
    const engine::Quaternion layDown = engine::Quaternion::Euler({90, 0, 0});
    for (auto& p : shaft->positions) p = layDown * p;
    // The normals turn with the vertices; left alone they would still belong to a standing tube
    // and the shading would be wrong.
    for (auto& normal : shaft->normals) normal = layDown * normal;
    shaft->MarkChanged();
    auto* renderer = segment->AddComponent<engine::render::MeshRenderer>();
    renderer->SetMesh(std::move(shaft));
    // A segment takes the quiver colour as a whole, judged by its far end. With a share of 0.25
    // and 8 segments the ends at 0.875 and 1.0 pass and the one at 0.75 does not; the small margin
    // keeps rounding from letting that border segment in.
    renderer->SetSharedMaterial(quiver && b > 1.0f - quiverTipShare + 1e-4f ? quiver : material);
    parent = segment->transform();
  }
  // The tip: the end of the last segment.
  engine::GameObject* tipEnd = engine::GameObject::Create("BlankTip");
  tipEnd->transform()->SetParent(parent, false);
  tipEnd->transform()->SetLocalPosition({0, 0, step});
  // The list now holds n + 1 entries, the last being the bare tip point that ends the solver's
  // chain.
  blankSegments_.emplace_back(tipEnd->transform());

  // Guides closer together toward the tip, as on a real blank; then the tip ring.
  linePoints.clear();
  auto place = [&](const engine::TemplateRef& ref, float along, const std::string& name) {
    float at = along * lenght;
    // At the tip `at / step` is n, which is the tip entry, so the index is held to the last real
    // segment. On a 3.0 m blank with 0.375 m segments, 0.6 along is 1.8 m: segment 4, 0.3 m from
    // its start.
    int index = std::min(n - 1, static_cast<int>(at / step));
    engine::Transform* host = blankSegments_[static_cast<size_t>(index)].get();
    engine::GameObject* point = nullptr;
    if (const engine::Template* t = ref.Get()) point = engine::Instantiate(*t, host);
    // Without a template a bare object stands in, so the line still has this point on its path.
    if (!point) point = engine::GameObject::Create(name);
    point->transform()->SetParent(host, false);
    point->transform()->SetLocalPosition({0, 0, at - static_cast<float>(index) * step});
    point->transform()->SetLocalEulerAngles({0, 0, guidesBelow ? 180.0f : 0.0f});
    // Ring models are about a centimetre; they grow with the blank's thickness there.
    float size = std::max(0.6f, radiusAt(along) / 0.003f);
    // With the default diameters the size runs from 2 at the butt down to the 0.6 floor at the
    // tip.
    point->transform()->SetLocalScale({size, size, size});
    linePoints.emplace_back(point->transform());
  };
  for (int g = 0; g < guideCount; ++g) {
    // With 6 guides the first has t = 1/7 and lands at about 0.30 of the blank, the second at
    // 0.51, the fifth at 0.91 and the sixth at 0.97, so the gaps shrink toward the tip.
    float t = static_cast<float>(g + 1) / static_cast<float>(guideCount + 1);
    place(guideTemplate, 1.0f - (1.0f - t) * (1.0f - t) * 0.9f - 0.05f * (1.0f - t), "Guide" + std::to_string(g));
  }
  place(tipRingTemplate, 1.0f, "TipRing");
  // The tip ring sits on the very end of the blank.
  linePoints.back()->SetParent(tipEnd->transform(), false);
  // The reparenting keeps the local offset, which was one step along the last segment; without
  // this reset the ring would float a whole step beyond the tip.
  linePoints.back()->SetLocalPosition(Vector3::zero());

  engine::ChainIK* solver = cCDIK.get();
  if (!solver) solver = gameObject()->AddComponent<engine::ChainIK>();
  cCDIK = solver;
  std::vector<engine::Transform*> chain;
  for (auto& s : blankSegments_) chain.push_back(s.get());
  solver->SetBones(chain);
  // The blank starts straight; CalculateBending raises the weight later.
  solver->SetPositionWeight(0);
}

// ------------------------------------------------------------------------------------------------------------
// Rigging

void Rod::CheckAssignReel() {
  auto set = GetPlayerSet();
  if (!set) return;
  std::shared_ptr<GameItem> item;
  if (Reel* reel = Rig(assignReel, tagOfAssignReel, set->setReel, reelContainer.get(), item)) {
    reel->currentRod = this;
    reel->gameItem = item;
  }
}

void Rod::CheckAssignLine() {
  auto set = GetPlayerSet();
  // The line waits for a reel.
  if (!set || !assignReel.get()) return;
  std::shared_ptr<GameItem> item;
  if (Line* line = Rig(assignLine, tagOfAssignLine, set->setLine, transform(), item)) {
    line->gameItem = item;
    // The piece serves as a record of the set line, read for its strength; the rope made below is
    // what hangs from the tip.
    line->gameObject()->SetActive(false);
  }
  // The rope follows the line piece. When another line is set, Rig drops the old piece and the
  // rope goes in the same frame; the next frame makes the new line and a new rope.
  if (assignLine.get() && !currentRope.get()) BuildFishingRope();
  if (!assignLine.get() && currentRope.get()) DestroyFishingRope();
}

void Rod::CheckAssignFloat() {
  auto set = GetPlayerSet();
  FishingRope* rope = currentRope.get();
  if (!set || !assignLine.get() || !rope) return;
  // Container 0 holds the float or the lure, container 1 the hook and container 2 the feeder.
  engine::SpringJoint* container = rope->GetContainerJoint(0);
  std::shared_ptr<GameItem> item;
  if (Float* f = Rig(assignFloat, tagOfAssignFloat, set->setFloat, container ? container->transform() : nullptr, item)) {
    auto* body = f->gameObject()->GetComponent<engine::Rigidbody>();
    // The joint below holds the float's own body to the container's body, so a float whose
    // template has none gets one first.
    if (!body) body = f->gameObject()->AddComponent<engine::Rigidbody>();
    body->SetDrag(2);
    auto* joint = f->gameObject()->AddComponent<engine::FixedJoint>();
    joint->SetConnectedBody(rope->GetContainerBody(0));
    f->currentRod = this;
  }
}

void Rod::CheckAssignHook() {
  auto set = GetPlayerSet();
  FishingRope* rope = currentRope.get();
  if (!set || !assignLine.get() || !rope) return;
  engine::SpringJoint* container = rope->GetContainerJoint(1);
  std::shared_ptr<GameItem> item;
  if (Hook* hook = Rig(assignHook, tagOfAssignHook, set->setHook, container ? container->transform() : nullptr, item))
    hook->gameItem = item;
}

void Rod::CheckAssignBait() {
  auto set = GetPlayerSet();
  Hook* hook = assignHook.get();
  // The bait hangs under the hook, so it waits until there is one.
  if (!set || !assignLine.get() || !hook) return;
  std::shared_ptr<GameItem> item;
  if (Bait* bait = Rig(assignBait, tagOfAssignBait, set->setBait, hook->baitConatiner.get(), item))
    bait->gameItem = item;
}

void Rod::CheckAssignLure() {
  auto set = GetPlayerSet();
  FishingRope* rope = currentRope.get();
  if (!set || !assignLine.get() || !rope) return;
  engine::SpringJoint* container = rope->GetContainerJoint(0);
  std::shared_ptr<GameItem> item;
  if (Lure* lure = Rig(assignLure, tagOfAssignLure, set->setLure, container ? container->transform() : nullptr, item))
    lure->gameItem = item;
}

void Rod::CheckAssignWeight() {
  auto set = GetPlayerSet();
  FishingRope* rope = currentRope.get();
  if (!set || !assignLine.get() || !rope) return;
  std::shared_ptr<GameItem> item;
  // The sinker needs no wiring, so the result is dropped; `item` is there only because Rig asks
  // for it.
  Rig(assignWeight, tagOfAssignWeight, set->setWeight, rope->weightContainer.get(), item);
}

void Rod::CheckAssignFeeder() {
  auto set = GetPlayerSet();
  FishingRope* rope = currentRope.get();
  if (!set || !assignLine.get() || !rope) return;
  engine::SpringJoint* container = rope->GetContainerJoint(2);
  std::shared_ptr<GameItem> item;
  if (Feeder* feeder = Rig(assignFeeder, tagOfAssignFeeder, set->setFeeder, container ? container->transform() : nullptr, item))
    feeder->currentRod = this;
}

void Rod::CheckAssignGroundbaitFeeder() {
  auto set = GetPlayerSet();
  Feeder* feeder = assignFeeder.get();
  if (!set || !assignLine.get() || !feeder) return;
  Ostrel::player::PlayerManager* angler = playerManager.get();
  GamePanelLink* panel = angler ? angler->GetGamePanel() : nullptr;
  auto dragged = panel ? panel->GetCurrentEquipmentItemSelectType() : std::nullopt;
  // An empty optional also differs from Groundbait, so the ghost is hidden as well when there is
  // no panel or no selected type.
  if (dragged != Kind::Groundbait)
    if (EquipmentDropItemTarget* ghost = feeder->currentItemGhostGroundbait.get()) ghost->DisableRenderers();
  engine::render::MeshRenderer* shown = feeder->rendererGroundbait.get();
  if (!SlotEmpty(set->setGroundbait)) {
    // No piece is made for groundbait: the feeder already carries it, and this step only points to
    // it and shows or hides its renderer.
    assignGroundbait = feeder->groundBait.get() ? feeder->groundBait->gameObject() : nullptr;
    tagOfAssignGroundbait = set->setGroundbait->playerItemUniqueId;
    if (shown && !shown->enabled()) shown->SetEnabled(true);
  } else {
    assignGroundbait.reset();
    tagOfAssignGroundbait.clear();
    if (shown && shown->enabled()) shown->SetEnabled(false);
  }
}

// ------------------------------------------------------------------------------------------------------------
// The line

void Rod::BuildFishingRope() {
  // Does nothing while a rope exists or before the blank has given the rod its tip ring.
  if (currentRope.get() || linePoints.empty()) return;
  engine::Transform* tip = linePoints.back().get();
  const engine::Template* t = fishingRopeTemplate.Get();
  if (!tip || !t) return;
  auto* tipBody = tip->gameObject()->GetComponent<engine::Rigidbody>();
  if (!tipBody) tipBody = tip->gameObject()->AddComponent<engine::Rigidbody>();
  // A kinematic body gives the rope something to hang from while the rod's transforms, not the
  // rope's pull, decide where the tip is.
  tipBody->SetKinematic(true);
  engine::GameObject* g = engine::Instantiate(*t, transform(), tip->position(), engine::Quaternion::identity());
  FishingRope* rope = g ? g->GetComponent<FishingRope>() : nullptr;
  if (!rope) {
    engine::Log::Error("the line template \"{}\" carries no FishingRope", t->name());
    // `currentRope` stays empty on this path, so CheckAssignLine calls again next frame; the
    // useless instance must not pile up under the rod.
    if (g) engine::Destroy(g);
    return;
  }
  currentRope = rope;
  rope->SetupFishingRope(tip, this, assignLine.get());
  if (Reel* reel = assignReel.get()) reel->SetSpoolObject(true, assignLine.get());
}

void Rod::DestroyFishingRope() {
  FishingRope* rope = currentRope.get();
  if (!rope) return;
  rope->DestroyRope();
  // Undoes what BuildFishingRope added to the tip ring; the next rope adds a new body.
  if (!linePoints.empty() && linePoints.back().get())
    if (auto* body = linePoints.back()->gameObject()->GetComponent<engine::Rigidbody>()) engine::Destroy(body);
  currentRope.reset();
  if (Reel* reel = assignReel.get()) reel->SetSpoolObject(false);
}

engine::Vector3 Rod::GetStartLinePointPosition() const {
  // Before the blank is built the rod's own position stands in for the tip.
  if (linePoints.empty() || !linePoints.back().get()) return transform()->position();
  return linePoints.back()->position();
}

const std::vector<engine::Ref<engine::Transform>>* Rod::GetReelLinePoints() const {
  Reel* reel = assignReel.get();
  // The pointer leads into the reel's own list, so it is valid only as long as that reel; fetch it
  // anew instead of keeping it.
  return reel ? &reel->GetLinePoints() : nullptr;
}

bool Rod::GetIsFinger() const { return assignReel.get() && assignReel->isFinger; }
bool Rod::GetIsOpenBail() const { return assignReel.get() && assignReel->isOpenBail; }

// A stretch of 0.8 stays 0.8, 3.5 becomes 2 and -4 becomes -1.
float Rod::TensionForStretch(float stretch) { return std::clamp(stretch, -1.0f, 2.0f); }

// A pull of 2 with the drag at 0.7 pays out 2 x 5 x 0.3 = 3 m/s; a drag of 1 locks the spool.
float Rod::DragPayoutSpeed(float lineStrenght, float dragReelMax) { return lineStrenght * 5.0f * (1.0f - dragReelMax); }

// A tension of 1 gives 0.7, the full bend comes at about 1.43, and a slack line gives 0.
float Rod::BendWeightForTension(float tension) { return engine::Mathf::Clamp01(0.7f * tension); }

void Rod::CalculateLineStrenght() {
  FishingRope* rope = currentRope.get();
  Line* line = assignLine.get();
  if (!rope || !line) return;
  engine::SpringJoint* c0 = rope->GetContainerJoint(0);
  engine::SpringJoint* c1 = rope->GetContainerJoint(1);
  Vector3 target;
  float allowance = 0;
  bool hasTarget = false;
  if (Hook* hook = assignHook.get()) {
    target = hook->transform()->position();
    // The hook hangs behind both containers, so both limits count as slack.
    allowance = (c0 ? c0->maxDistance() : 0) + (c1 ? c1->maxDistance() : 0);
    hasTarget = true;
  }
  // Tested after the hook, so a lure wins when both are on; it hangs on container 0, and only that
  // limit counts.
  if (Lure* lure = assignLure.get()) {
    target = lure->transform()->position();
    allowance = c0 ? c0->maxDistance() : 0;
    hasTarget = true;
  }
  // A target exactly at the world origin counts as none.
  if (!hasTarget || target == Vector3::zero()) {
    currentLineStrenght = 0;
    return;
  }
  // With the hook 12 m from the tip and limits of 10 and 1.5 m the stretch is 0.5 m; at a strength
  // of 4 the pull is 2 and the tension 0.5. The pull is not clamped, the tension is.
  float stretch = Vector3::Distance(GetStartLinePointPosition(), target) - allowance;
  float strength = line->gameItem ? line->gameItem->lineItemDetail.strength : 0.0f;
  currentLineStrenght = stretch * strength;
  currentLineTension = TensionForStretch(stretch);
}

void Rod::CalculateBending() {
  engine::ChainIK* solver = cCDIK.get();
  if (!solver || !assignLine.get()) return;
  const float dt = engine::Time::deltaTime();
  auto toward = [&](float target) {
    // The step is the frame time, so the weight changes by at most 1 a second and the blank does
    // not snap into a bend.
    solver->SetPositionWeight(engine::Mathf::MoveTowards(solver->positionWeight(), target, dt));
  };
  if (solver->hasTarget()) {
    toward(BendWeightForTension(currentLineTension));
    return;
  }
  // Without a target the blank relaxes while a new one is looked for, the lure before the hook;
  // the bend toward it starts on the next frame.
  toward(0);
  if (Lure* lure = assignLure.get()) solver->SetTarget(lure->transform());
  else if (Hook* hook = assignHook.get()) solver->SetTarget(hook->transform());
}

void Rod::AffectDragController() {
  FishingRope* rope = currentRope.get();
  Reel* reel = assignReel.get();
  if (!rope || !assignLine.get()) return;
  engine::Component* fish = currentFish.get();
  if (currentLineStrenght >= 0 && fish) {
    Ostrel::player::PlayerManager* angler = playerManager.get();
    // Landing: the spool keeps its last speed and sound.
    if (!angler || angler->GetFishingMode() != Ostrel::player::PlayerFishingManager::FishingMode::Fishing) return;
    const PlayerData* profile = game::fishing::CurrentPlayerData();
    // Without a player profile the drag counts as fully closed, so no line is paid out.
    float drag = profile ? profile->dragReelMax : 1.0f;
    float speed = DragPayoutSpeed(currentLineStrenght, drag);
    if (engine::SpringJoint* c0 = rope->GetContainerJoint(0)) {
      float reach = Vector3::Distance(GetStartLinePointPosition(), fish->transform()->position());
      // The limit moves toward the distance from tip to fish and stops there. With 10 m out, the
      // fish at 12 m, 3 m/s and a 0.02 s frame it becomes 10.06 m.
      c0->SetMaxDistance(engine::Mathf::MoveTowards(c0->maxDistance(), reach, speed * engine::Time::deltaTime()));
    }
    if (reel) reel->SpoolRotate(speed);
    return;
  }
  // Reached with no fish or a negative pull: the spool stands still and falls silent.
  if (reel) reel->SpoolRotate(0);
}

bool Rod::ReelInLine(float speed) {
  FishingRope* rope = currentRope.get();
  engine::SpringJoint* c0 = rope ? rope->GetContainerJoint(0) : nullptr;
  if (!c0) return false;
  // A line stretched to its limit takes nothing in.
  if (currentLineTension < 2 && speed > 0)
    c0->SetMaxDistance(
        engine::Mathf::MoveTowards(c0->maxDistance(), kMinimumLineOut, speed * engine::Time::deltaTime()));
  // The exact comparison works because MoveTowards returns the target itself once it is within one
  // step: from 0.25 m at 3 m/s and 0.02 s the step is 0.06 m, so the limit lands on 0.2.
  return c0->maxDistance() == kMinimumLineOut;
}

// ------------------------------------------------------------------------------------------------------------
// The fish marker and the whoosh

void Rod::FishPointerController() {
  FishOnLine* fish = GetFishOnLine();
  bool wanted = false;
  if (fish && fish->GetFishStageOnLine() == FishOnLine::FishStage::IsCatch) {
    Vector3 at = currentFish->transform()->position();
    // The marker shows only for a caught fish below height 0 and more than 5 m from the rod tip;
    // once either fails it is destroyed below.
    wanted = at.y < 0 && Vector3::Distance(at, GetStartLinePointPosition()) > 5.0f;
  }
  if (wanted) {
    if (!fishPointer.get()) CreateFishPointer();
    return;
  }
  if (engine::Component* marker = fishPointer.get()) engine::Destroy(marker->gameObject());
  fishPointer.reset();
}

void Rod::CreateFishPointer() {
  GameManager* hub = GameManager::Instance();
  Ostrel::player::PlayerManager* angler = playerManager.get();
  engine::Component* panel = angler ? angler->gamePanel.get() : nullptr;
  // Until a location has its game panel, the marker goes on the location's heads-up canvas.
  engine::GameObject* hud = panel ? nullptr : engine::World::current().Find("HudCanvas");
  engine::Transform* parent = panel ? panel->transform() : hud ? hud->transform() : nullptr;
  const engine::Template* t = hub ? hub->fishDistanceTemplate.Get() : nullptr;
  // Nothing is recorded here, so FishPointerController tries again next frame while the marker is
  // still wanted.
  if (!t || !parent) return;
  engine::GameObject* g = engine::Instantiate(*t, parent);
  if (!g) return;
  for (auto& c : g->components())
    if (auto* marker = dynamic_cast<FishMarkerLink*>(c.get())) {
      // The marker learns its rod before it is kept; `fishPointer` holds the component, through
      // which its whole object is destroyed later.
      marker->SetCurrentRod(this);
      fishPointer = c.get();
      return;
    }
  engine::Log::Error("the fish marker template \"{}\" carries no marker", t->name());
  engine::Destroy(g);
}

void Rod::PlayWhooshSound(float throwDistance) {
  engine::audio::AudioSource* source = audioSource.get();
  if (!source || whooshSoundClip.empty()) return;
  // The last clip is never chosen (with one clip, that clip).
  int n = static_cast<int>(whooshSoundClip.size());
  int index = n == 1 ? 0 : engine::Random::Range(0, n - 1);
  source->SetClip(whooshSoundClip[static_cast<size_t>(index)]);
  // A 20 m throw plays at 0.6; from about 33 m on the volume is full.
  source->SetVolume(engine::Mathf::Clamp01(0.03f * throwDistance));
  source->Play();
}
