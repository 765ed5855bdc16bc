/*
 * Runs a rod support on the bank: its places for rods and bite alarms, the ghosts and arrows that
 * offer those places, and its info widget. Each place is one index shared by the rod anchors,
 * front rests, alarm anchors and the lists of what occupies them. Update refreshes the ghosts,
 * tests the angler's reach and then handles the widget, while rods and alarms come and go through
 * calls by index. Every deliberate removal goes through DestroyRodSupport, which empties the
 * support before its object is destroyed.
 */
#include "game/fishing/accessories/RodPod.h"

#include <algorithm>

#include "engine/core/EngineAccess.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "game/core/GameItem.h"
#include "game/fishing/EquipmentDropItemTarget.h"
#include "game/fishing/PlayerInventory.h"
#include "game/fishing/PlayerManager.h"
#include "game/fishing/Rod.h"
#include "game/fishing/accessories/AccessoryDropItem.h"
#include "game/fishing/accessories/AccessoryObjects.h"
#include "game/fishing/accessories/PlayerAccessoryManager.h"
#include "game/fishing/accessories/Signalizer.h"
#include "game/fishing/fish/FishController.h"
#include "game/panel/GamePanel.h"
#include "game/panel/overlays/RodPodDropGetUI.h"
#include "game/panel/overlays/RodSupportInfoUI.h"

using engine::Field;
using engine::Vector3;
using Kind = StoreManager::ItemType;
using Mode = Ostrel::player::PlayerManager::PlayerMode;

namespace {

// The list keeps its length, because the ghosts are indexed by place; a caller whose list grows,
// like the arrows, clears it afterwards.
template <class T>
void DestroyEach(std::vector<engine::Ref<T>>& list) {
  for (auto& ref : list) accessories::DestroyObjectOf(ref);
}

}  // namespace

void RodPod::Visit(engine::FieldVisitor& v) {
  Field(v, "gamePanel", gamePanel);
  Field(v, "rodContainer", rodContainer);
  Field(v, "frontRodHandle", frontRodHandle);
  Field(v, "signalizerContainer", signalizerContainer);
}

// The shortest anchor list sets the number of places: 3 rod anchors, 3 front rests and 2 alarm
// anchors give 2. The occupant lists get that size here and keep it, so an index checked against
// one of them is valid for the anchors too.
void RodPod::Awake() {
  accessoryDropItem = gameObject()->GetComponent<AccessoryDropItem>();
  // One place per rod anchor; a place needs its front rest and its alarm anchor as well.
  size_t places = std::min({rodContainer.size(), frontRodHandle.size(), signalizerContainer.size()});
  if (places != rodContainer.size() || places != frontRodHandle.size() || places != signalizerContainer.size())
    engine::Log::Error("the rod support \"{}\" has {} rod anchors, {} front rests and {} alarm anchors; it keeps {} places",
                       gameObject()->name(), rodContainer.size(), frontRodHandle.size(), signalizerContainer.size(), places);
  currentRod.assign(places, {});
  currentSignalizer.assign(places, {});
  signalizerGhosts.assign(places, {});
}

void RodPod::Start() {
  if (!accessoryDropItem.get()) accessoryDropItem = gameObject()->GetComponent<AccessoryDropItem>();
  if (!gamePanel.get()) gamePanel = engine::FindObjectOfType<GamePanel>();
  ItemPtr item = GetPlayerItem();
  PlayerDataManager* records = PlayerDataManager::instance();
  // A true result means this wear used the support up; otherwise it stays and nothing more happens
  // here. Each placing costs between 0.001 and 0.005 of condition.
  if (!item || !records) return;
  // Placing wears it, once per object made for it: picking it up and moving it costs nothing more.
  if (!records->SubConditionAndDestroyInventoryItem(*item, engine::Random::Range(0.001f, 0.005f))) return;
  if (GamePanel* panel = gamePanel.get()) {
    panel->PlayOneShot(GameSounds::Clips::DamageAccessory, 1);
    panel->ShowMessageDestroy("RODSUPPORT_DESTROYED");
  }
  DestroyRodSupport();
  engine::Log::Info("ROD SUPPORT ZNISZCZONY");
}

RodPod::ItemPtr RodPod::GetPlayerItem() const {
  AccessoryDropItem* marker = accessoryDropItem.get();
  return marker ? marker->playerItem : nullptr;
}

// The character noted on the marker when the support was placed comes first; the panel's angler is
// the fallback when the marker, its character or the component is absent.
Ostrel::player::PlayerManager* RodPod::Angler() const {
  AccessoryDropItem* marker = accessoryDropItem.get();
  engine::Transform* character = marker ? marker->characterTransform.get() : nullptr;
  if (auto* angler = character ? character->gameObject()->GetComponent<Ostrel::player::PlayerManager>() : nullptr)
    return angler;
  GamePanel* panel = gamePanel.get();
  return panel ? panel->playerManager.get() : nullptr;
}

Ostrel::player::PlayerAccessoryManager* RodPod::Placement() const {
  Ostrel::player::PlayerManager* angler = Angler();
  auto* placement = angler ? angler->gameObject()->GetComponent<Ostrel::player::PlayerAccessoryManager>() : nullptr;
  // Falls back to a search of the scene, so the support can still be taken off the placed list
  // when no angler is found.
  return placement ? placement : engine::FindObjectOfType<Ostrel::player::PlayerAccessoryManager>();
}

bool RodPod::AccessoryWindowShows(Kind kind) const {
  GamePanel* panel = gamePanel.get();
  auto shown = panel ? panel->GetCurrentAccessoryItemSelectType() : std::nullopt;
  return shown && *shown == kind;
}

bool RodPod::InReach(bool modeAllows, Vector3 anglerPosition, Vector3 anglerForward, Vector3 supportPosition,
                     Vector3 supportForward) {
  if (!modeAllows || !AccessoryDropItem::IsWithinHorizontally(anglerPosition, supportPosition, kReach)) return false;
  Vector3 d = supportPosition - anglerPosition;
  // Height is dropped so that a slope between angler and support does not count against the facing
  // test. An angler at (0, 1, 0) and a support at (2, 0, 0) give the direction (2, 0, 0), not (2,
  // -1, 0).
  d.y = 0;
  return AccessoryDropItem::IsFacing(anglerForward, supportForward, d);
}

// ------------------------------------------------------------------------------------------------------------
// The frame

void RodPod::Update() {
  // Once removal has begun no frame may run, or it would make new ghosts, arrows or a widget for a
  // support that is going.
  if (removing_) return;
  SignalizerGhosts();
  ReachTest();
  SupportWidget();
}

void RodPod::SignalizerGhosts() {
  // The last frame's reach decides: the ghosts show where the angler stood.
  if (!isValidAngle || !AccessoryWindowShows(Kind::Signalizer)) {
    DestroyGhosts();
    return;
  }
  for (auto& ref : signalizerGhosts)
    if (EquipmentDropItemTarget* ghost = ref.get(); ghost && ghost->itemType != Kind::Signalizer) {
      // One ghost of another kind condemns the whole set, so the search stops at the first.
      DestroyGhosts();
      break;
    }
  Ostrel::player::PlayerManager* angler = Angler();
  const PlayerInventory* inventory = angler ? angler->playerInventory.get() : nullptr;
  const engine::Template* t = inventory ? inventory->SignalizerAccessoryDropItemGhost.Get() : nullptr;
  if (!t) return;
  for (size_t i = 0; i < signalizerGhosts.size(); ++i) {
    // Only a free place gets a ghost, and one that already has its ghost keeps it from frame to
    // frame.
    if (currentSignalizer[i].get() || signalizerGhosts[i].get()) continue;
    auto* ghost = accessories::MakeUnder<EquipmentDropItemTarget>(t, signalizerContainer[i].get());
    if (!ghost) continue;
    ghost->currentRodPod = this;
    // The ghost carries the support and the place index, the pair that AssignSignalizer needs to
    // know where an alarm goes.
    ghost->indexOfRodPodSignalizer = static_cast<int32_t>(i);
    signalizerGhosts[i] = ghost;
  }
}

void RodPod::DestroyGhosts() { DestroyEach(signalizerGhosts); }

void RodPod::ReachTest() {
  // Cleared before the angler is looked up, so a frame without an angler counts as out of reach.
  isValidAngle = false;
  Ostrel::player::PlayerManager* angler = Angler();
  if (!angler) return;
  const Mode mode = angler->playerMode;
  const bool modeAllows = mode == Mode::Idle || mode == Mode::SelectAccessory || mode == Mode::Fishing;
  engine::Transform* a = angler->transform();
  if (InReach(modeAllows, a->position(), a->forward(), transform()->position(), transform()->forward())) {
    ShowRodDropGetButtons();
    isValidAngle = true;
    angler->AddObjectStandNearToList(gameObject());
  } else {
    DestroyRodDropGetButtons();
    // Runs each frame out of reach, whether or not the support was on the list.
    angler->RemoveObjectStandNearToList(gameObject());
  }
}

void RodPod::SupportWidget() {
  GamePanel* panel = gamePanel.get();
  // The widget is placed from the support's world position as an overlay, so it is not kept
  // without a main camera. It also goes as soon as the accessory window shows another kind.
  if (!engine::render::Camera::main() || !panel || !AccessoryWindowShows(Kind::RodSupport)) {
    DestroySupportWidget();
    return;
  }
  if (currentSupportInfoUI.get()) return;
  auto* widget = accessories::MakeOverlay<RodSupportInfoUI>(panel->rodSupportInfoTemplate.Get(), panel->transform(),
                                                            transform()->position());
  if (!widget) return;
  widget->playerItem = GetPlayerItem();
  widget->currentSupport = this;
  widget->gamePanel = panel;
  currentSupportInfoUI = widget;
}

void RodPod::DestroySupportWidget() { accessories::DestroyObjectOf(currentSupportInfoUI); }

// ------------------------------------------------------------------------------------------------------------
// The arrows

bool RodPod::CheckIsUIDropGetForRodContainer(const engine::Transform* anchor) const {
  // ShowRodDropGetButtons runs every frame in reach; this lookup by anchor keeps it from stacking
  // a second arrow on the same place.
  for (auto& ref : currentDropGetUI)
    if (RodPodDropGetUI* arrow = ref.get(); arrow && arrow->GetRodContainer() == anchor) return true;
  return false;
}

void RodPod::ShowRodDropGetButtons() {
  GamePanel* panel = gamePanel.get();
  if (!panel) return;
  // While an accessory is selected in the panel the arrows give way, and they come back on the
  // first frame in reach after the selection ends.
  if (panel->currentAccessoryItemSelect.get()) {
    DestroyRodDropGetButtons();
    return;
  }
  const engine::Template* t = panel->rodPodDropGetTemplate.Get();
  if (!t) return;
  for (size_t i = 0; i < rodContainer.size() && i < frontRodHandle.size(); ++i) {
    engine::Transform* anchor = rodContainer[i].get();
    engine::render::MeshRenderer* rest = frontRodHandle[i].get();
    if (!anchor || !rest || CheckIsUIDropGetForRodContainer(anchor)) continue;
    // Made where it shows: over the place's front rest.
    auto* arrow = accessories::MakeOverlay<RodPodDropGetUI>(t, panel->transform(), rest->transform()->position());
    if (!arrow) continue;
    arrow->Setup(this, anchor, static_cast<int>(i));
    currentDropGetUI.emplace_back(arrow);
  }
}

void RodPod::DestroyRodDropGetButtons() {
  DestroyEach(currentDropGetUI);
  // New arrows are appended, so without this the list would grow with dead entries each time the
  // angler walks up and away.
  currentDropGetUI.clear();
}

// ------------------------------------------------------------------------------------------------------------
// Rods

void RodPod::DropRod(int index) {
  Ostrel::player::PlayerManager* angler = Angler();
  if (!angler || index < 0 || static_cast<size_t>(index) >= currentRod.size()) return;
  Rod* rod = angler->assignRod.get();
  // A place that holds a rod takes no other, and the hand-over needs a rod of a chosen set in the hand.
  if (!rod || currentRod[static_cast<size_t>(index)].get() || angler->CheckIsDropGetAnimationPlay() ||
      angler->currentSelectedSet == Ostrel::player::PlayerManager::PlayerFishingSets::None)
    return;
  // The place is taken before the hand-over starts, so a second drop cannot claim it while the rod
  // is still on its way. Until the rod is parented under the support, ReleaseRods treats it as
  // being in the hand.
  currentRod[static_cast<size_t>(index)] = rod;
  angler->DropCurrentRod(rodContainer[static_cast<size_t>(index)].get());
}

void RodPod::GetRod(int index) {
  Ostrel::player::PlayerManager* angler = Angler();
  if (!angler || index < 0 || static_cast<size_t>(index) >= currentRod.size()) return;
  Rod* rod = currentRod[static_cast<size_t>(index)].get();
  // Taking a rod needs an empty hand and no drop or take animation in progress; otherwise the rod
  // stays recorded in its place.
  if (!rod || angler->assignRod.get() || angler->CheckIsDropGetAnimationPlay()) return;
  angler->GetRod(rod);
  // The place is free from here on, although the rod may still hang under the support for a while;
  // ReleaseRods finds such a rod by searching the children.
  currentRod[static_cast<size_t>(index)].reset();
}

// Collects first and destroys afterwards, so the search through the children does not meet
// half-removed rods. Rods come from two sources, the places and the child objects, and the lookup
// in the gathered list keeps a rod found in both from being handled twice.
void RodPod::ReleaseRods() {
  PlayerDataManager* records = PlayerDataManager::instance();
  std::vector<Rod*> lying;
  for (auto& ref : currentRod) {
    // A rod still on its way down is in the hand: it stays there.
    if (Rod* rod = ref.get(); rod && rod->transform()->IsChildOf(transform())) lying.push_back(rod);
    // Every place is emptied, including one whose rod stays in the angler's hand.
    ref.reset();
  }
  // One the angler is taking back is still parented here; it goes with the support too.
  for (Rod* rod : gameObject()->GetComponentsInChildren<Rod>(true))
    if (std::find(lying.begin(), lying.end(), rod) == lying.end()) lying.push_back(rod);
  for (Rod* rod : lying) {
    // A fish still on the rod is sent to its destroy stage before the rod that holds it goes.
    if (auto* fish = dynamic_cast<FishController*>(rod->currentFish.get())) fish->fishStage = FishController::FishStage::ToDestroy;
    // The set is no longer out in the world once its rod is gone; left set, the flag would still
    // claim that it is.
    if (auto set = records ? records->GetPlayerSetByIndex(rod->indexOfSet) : nullptr) set->isOut = false;
    if (!rod->gameObject()->isDestroying()) engine::Destroy(rod->gameObject());
  }
}

// ------------------------------------------------------------------------------------------------------------
// Alarms

void RodPod::AssignSignalizer(const ItemPtr& item, int index) {
  // A support being removed takes no new alarm, since its alarms have been or are about to be
  // taken off.
  if (!item || removing_ || index < 0 || static_cast<size_t>(index) >= currentSignalizer.size()) return;
  const size_t i = static_cast<size_t>(index);
  // The alarm that sat here is taken off as a player would, so its item is free again.
  if (Signalizer* old = currentSignalizer[i].get()) old->DestroySignalizer();
  // An alarm dragged from another place moves.
  CheckIsSignalizerIsOutAndDestroy(item->playerItemUniqueId);
  auto catalog = item->GetGameItem();
  const engine::Template* t = catalog ? catalog->gameplayTemplate.Get() : nullptr;
  auto* alarm = accessories::MakeUnder<Signalizer>(t, signalizerContainer[i].get());
  // Without a gameplay template this ends silently; only a template that lacks the component is
  // logged. The place stays empty, as the previous alarm was taken off above.
  if (!alarm) {
    if (t) engine::Log::Error("the bite alarm template \"{}\" carries no Signalizer", t->name());
    return;
  }
  currentSignalizer[i] = alarm;
  alarm->Setup(item, this, index);
  // Has to follow the assignment to the place, because the rest is shown or hidden by whether an
  // alarm is recorded there.
  RefreshRodHandle();
}

// Removes the alarm's object and brings the front rest back, without touching the item's record.
// Callers that want the item freed go through the alarm's own DestroySignalizer.
void RodPod::DestroySignalizer(int index) {
  if (index < 0 || static_cast<size_t>(index) >= currentSignalizer.size()) return;
  accessories::DestroyObjectOf(currentSignalizer[static_cast<size_t>(index)]);
  RefreshRodHandle();
}

// Looks through every support found, not just one, because the alarm may sit on a different
// support from the one it is being dragged to. An empty id is turned away first, as it would match
// any alarm whose id is empty.
void RodPod::CheckIsSignalizerIsOutAndDestroy(std::string_view itemId) {
  if (itemId.empty()) return;
  for (RodPod* pod : engine::FindObjectsOfType<RodPod>(true))
    for (auto& ref : pod->currentSignalizer)
      if (Signalizer* alarm = ref.get(); alarm && alarm->uniqueId == itemId) alarm->DestroySignalizer();
}

// An alarm takes the visual place of the front rest: with alarms on places 0 and 2 of three, only
// the rest at 1 shows. The renderer is written to only when its state changes.
void RodPod::RefreshRodHandle() {
  for (size_t i = 0; i < frontRodHandle.size() && i < currentSignalizer.size(); ++i)
    if (engine::render::MeshRenderer* rest = frontRodHandle[i].get()) {
      bool shown = !currentSignalizer[i].get();
      if (rest->enabled() != shown) rest->SetEnabled(shown);
    }
}

// ------------------------------------------------------------------------------------------------------------
// Removal

void RodPod::DestroyRodSupport() {
  if (removing_) return;
  // Set before the placement manager is called below. That manager sends a support not yet being
  // removed back to this method, so without the flag the two would call each other without end.
  removing_ = true;
  DestroySupportWidget();
  // The alarms leave through their own removal while the support and its places still exist.
  for (auto& ref : currentSignalizer)
    if (Signalizer* alarm = ref.get()) alarm->DestroySignalizer();
  DestroyGhosts();
  DestroyRodDropGetButtons();
  ReleaseRods();
  Ostrel::player::PlayerManager* angler = Angler();
  if (angler) angler->RemoveObjectStandNearToList(gameObject());
  isValidAngle = false;
  if (GamePanel* panel = gamePanel.get()) panel->SetFishingSetSelected();
  // The manager drops the support from its placed list and destroys the object; the item is read
  // from the marker, which is still there at this point.
  if (auto* placement = Placement()) placement->DestroyAccessoryObject(GetPlayerItem());
  // Without its item in the placed list (one whose wear broke it under the finger is not there yet), the
  // support still goes.
  if (!gameObject()->isDestroying()) engine::Destroy(gameObject());
}

void RodPod::OnDestroy() {
  // However it goes (with the location too), no list keeps naming it and no alarm of it keeps sounding.
  for (auto& ref : currentSignalizer)
    if (Signalizer* alarm = ref.get()) alarm->StopSignal();
  // Arrows and widget are made under the panel, not under the support, so they would stay on the
  // screen after its object is gone.
  DestroyRodDropGetButtons();
  DestroySupportWidget();
  if (Ostrel::player::PlayerManager* angler = Angler()) angler->RemoveObjectStandNearToList(gameObject());
}
