/*
 * Turns the engine's pointer events on one tile into a drag that can rig a set, place an accessory
 * or throw groundbait. OnDrag makes the drag active; from then on Update cancels it if the window
 * closes, and LateUpdate moves the tile and casts the ray for the item's kind. TargetRay leaves
 * what it finds in equipmentDropItemTarget, which Drop reads on release, while the other rays hand
 * their hit point to the accessory placement during the drag. OnEndDrag then either ends with the
 * item in the set or goes through ReturnTile, which clears the drag state. destroyed_ guards the
 * steps that may still be called after the tile was given up.
 */
#include "game/panel/equipment/EquipmentItemDragAndDrop.h"

#include <cmath>

#include "engine/core/EngineAccess.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "game/fishing/EquipmentDropItemTarget.h"
#include "game/fishing/FishFinder.h"
#include "game/fishing/Slingshot.h"
#include "game/fishing/PlayerManager.h"
#include "game/panel/GamePanel.h"
#include "game/panel/equipment/AccessoryItemSelect.h"
#include "game/panel/equipment/AccessoryLinks.h"
#include "game/panel/equipment/EquipmentItem.h"
#include "game/panel/equipment/EquipmentItemSelect.h"

using ItemType = StoreManager::ItemType;
using Mode = EquipmentDropItemTarget::ModeHighlight;

namespace {

// Returns false without a main camera too, so callers may read `hit` only after a true result.
bool CastFromCamera(engine::Vector2 screen, float length, int mask, engine::QueryTriggers triggers,
                    engine::RaycastHit& hit) {
  engine::render::Camera* camera = engine::render::Camera::main();
  return camera && engine::Physics::Raycast(camera->ScreenPointToRay(screen), &hit, length, mask, triggers);
}

// Layers named here do not stop the ray: it passes through them and reports the first thing
// behind. Every other layer blocks, which is why callers still compare the layer they hit.
int MaskWithout(std::initializer_list<std::string_view> layers) {
  return engine::LayerMask::Everything & ~engine::LayerMask::GetMask(layers);
}

// A window already marked for destruction counts as closed even while its pointer is still set.
bool WindowAlive(const engine::Component* window) {
  return window && !window->gameObject()->isDestroying();
}

}  // namespace

// The parent is remembered once, so this has to run while the tile still sits in its list;
// ReturnTile puts it back there. The placement is searched by its link interface and kept as a
// Component, and Placing casts it back.
void EquipmentItemDragAndDrop::Start() {
  equipmentItem = gameObject()->GetComponent<EquipmentItem>();
  orginalParent = transform()->parent();
  gamePanel = engine::FindObjectOfType<GamePanel>();
  playerAccessoryManager = dynamic_cast<engine::Component*>(engine::FindObjectOfType<AccessoryDragLink>());
}

std::shared_ptr<PlayerDataManager::PlayerItem> EquipmentItemDragAndDrop::Item() const {
  EquipmentItem* tile = equipmentItem.get();
  return tile ? tile->itemSlot : nullptr;
}

AccessoryDragLink* EquipmentItemDragAndDrop::Placing() const {
  return dynamic_cast<AccessoryDragLink*>(playerAccessoryManager.get());
}

// A tile belongs to one window or the other, so one living window is enough. With both references
// empty or closing, the drag has nowhere to return to.
bool EquipmentItemDragAndDrop::WindowOpen() const {
  EquipmentItem* tile = equipmentItem.get();
  return tile && (WindowAlive(tile->equipmentItemSelect.get()) || WindowAlive(tile->accessoryItemSelect.get()));
}

// Asks the game panel rather than the tile, and so tells groundbait meant for throwing from
// groundbait meant for a feeder.
bool EquipmentItemDragAndDrop::AccessoryWindowOpen() const {
  GamePanel* panel = gamePanel.get();
  engine::GameObject* window = panel ? panel->currentAccessoryItemSelect.get() : nullptr;
  return window && !window->isDestroying();
}

// currentSelectedSet counts from 1 and the records from 0: set 1 gives 0, and a value of 0 gives
// -1. Drop takes a negative index as no set selected and refuses set pieces.
int EquipmentItemDragAndDrop::SelectedSetIndex() const {
  GamePanel* panel = gamePanel.get();
  auto* angler = panel ? panel->playerManager.get() : nullptr;
  return angler ? static_cast<int>(angler->currentSelectedSet) - 1 : -1;
}

// The mouse button wins over a touch. When neither is down, screenPosition keeps its last value
// and false tells the caller to leave the tile alone.
bool EquipmentItemDragAndDrop::ReadPointer() {
  engine::input::Input* input = engine::input::Input::Get();
  if (!input) return false;
  if (input->GetMouseButton(0)) {
    screenPosition = input->mousePosition();
    return true;
  }
  if (input->touchCount() > 0) {
    screenPosition = input->GetTouch(0).position;
    return true;
  }
  return false;
}

// Watches for the window closing while the pointer is held; a release after that is caught by
// OnEndDrag's own check. A tile showing the set's equipped item is never dragged.
void EquipmentItemDragAndDrop::Update() {
  EquipmentItem* tile = equipmentItem.get();
  if (!tile || tile->isEquipedItem || destroyed_) return;
  if (!ReadPointer()) return;
  if (!isDragActive) return;
  if (!WindowOpen()) CancelDrag();
}

// After the frame's animation and the arms' aim: the targets on the tackle in the angler's hands are where
// the player sees them.
void EquipmentItemDragAndDrop::LateUpdate() {
  EquipmentItem* tile = equipmentItem.get();
  if (!tile || tile->isEquipedItem || destroyed_ || !isDragActive) return;
  if (!ReadPointer()) return;
  FollowPointer();
}

// Runs each frame of an active drag, so the calls made from here repeat for as long as the pointer
// is held. Moving the tile comes first and needs no item.
void EquipmentItemDragAndDrop::FollowPointer() {
  transform()->SetPosition({screenPosition.x, screenPosition.y, 0});
  auto item = Item();
  GamePanel* panel = gamePanel.get();
  auto* angler = panel ? panel->playerManager.get() : nullptr;
  if (!item) return;
  switch (item->itemType) {
    // From the accessory window without a slingshot out, groundbait is thrown by hand and aims at
    // water. Otherwise it needs a drop target: the feeder's or the slingshot's.
    case ItemType::Groundbait:
      if (AccessoryWindowOpen() && !(angler && angler->assignSlingshot.get())) WaterRay();
      else TargetRay();
      break;
    // A fish finder or slingshot already out is put away before a support or net is placed.
    case ItemType::RodSupport:
    case ItemType::FishNet:
      if (angler && angler->assignFishFinder.get()) angler->DestroyFishFinder();
      if (angler && angler->assignSlingshot.get()) angler->DestroySlingshot();
      PlacementRay();
      break;
    // No aiming: Drop hands the slingshot over on release.
    case ItemType::Slingshot: break;
    case ItemType::FishFinder:
      if (angler && angler->assignSlingshot.get()) angler->DestroySlingshot();
      GroundRay();
      break;
    default: TargetRay(); break;
  }
}

// ------------------------------------------------------------------------------------------------------------
// Rays

void EquipmentItemDragAndDrop::TargetRay() {
  // The mask is computed once, on the first call, as in the other rays. A hit needs both the
  // ItemDrop layer and the DropTarget tag, and triggers count as hits.
  static const int kMask = engine::LayerMask::GetMask({"ItemDrop"});
  engine::RaycastHit hit;
  bool onTarget = CastFromCamera(screenPosition, 20, kMask, engine::QueryTriggers::Collide, hit) && hit.gameObject() &&
                  hit.gameObject()->CompareTag("DropTarget");
  // Leaving the target clears it and its highlight, so a release over empty space drops nothing.
  if (!onTarget) {
    ForgetTarget();
    return;
  }
  engine::Log::Dev("Is drop target detected");
  // A target already held needs no second lookup; its highlight was set when the ray first met it.
  if (equipmentDropItemTarget.get()) return;
  if (auto* target = hit.gameObject()->GetComponent<EquipmentDropItemTarget>()) {
    equipmentDropItemTarget = target;
    target->modeHighlight = Mode::OnPointer;
  }
}

// Reaches 100 units where the other rays stop at 20. The first solid thing decides: something on
// another layer in front of the bank ends the search and the placement gets no new point. Water is
// masked out, so the ray goes on to what lies beneath it.
void EquipmentItemDragAndDrop::PlacementRay() {
  static const int kMask = MaskWithout({"Water", "Player", "IgnoreRaycast", "ForColidersPlayer"});
  static const int kTerrain = engine::LayerMask::NameToLayer("Terrain");
  static const int kReflect = engine::LayerMask::NameToLayer("ReflectForWater");
  engine::RaycastHit hit;
  if (!CastFromCamera(screenPosition, 100, kMask, engine::QueryTriggers::Ignore, hit)) return;
  engine::Log::Dev("hit.collider.gameObject.layer: {}", engine::LayerMask::LayerToName(hit.layer));
  if (hit.layer != kTerrain && hit.layer != kReflect) return;
  if (AccessoryDragLink* placing = Placing()) placing->CreateAccessoryOnTerrain(Item(), hit.point);
}

// Looks through the water's surface to the terrain and passes that point on. Only Terrain counts
// here, not the ReflectForWater layer that PlacementRay also accepts.
void EquipmentItemDragAndDrop::GroundRay() {
  static const int kMask = MaskWithout({"Water", "Player", "ForColidersPlayer", "IgnoreRaycast"});
  static const int kTerrain = engine::LayerMask::NameToLayer("Terrain");
  engine::RaycastHit hit;
  if (!CastFromCamera(screenPosition, 20, kMask, engine::QueryTriggers::Ignore, hit) || hit.layer != kTerrain) return;
  if (AccessoryDragLink* placing = Placing()) placing->UseAccessoryOnWater(Item(), hit.point);
}

// Water stays in the mask here, unlike in the two rays above, because its surface is the goal.
// Anything nearer to the camera, such as the bank, blocks the hit.
void EquipmentItemDragAndDrop::WaterRay() {
  static const int kMask = MaskWithout({"Player", "ForColidersPlayer", "IgnoreRaycast"});
  static const int kWater = engine::LayerMask::NameToLayer("Water");
  engine::RaycastHit hit;
  // The water's surface is a trigger.
  if (!CastFromCamera(screenPosition, 20, kMask, engine::QueryTriggers::Collide, hit) || hit.layer != kWater) return;
  if (AccessoryDragLink* placing = Placing()) placing->UseAccessoryOnWater(Item(), hit.point);
}

// ------------------------------------------------------------------------------------------------------------
// Events

void EquipmentItemDragAndDrop::OnPointerDown(engine::ui::PointerEventData&) {}

void EquipmentItemDragAndDrop::OnPointerUp(engine::ui::PointerEventData& eventData) {
  // Only a tap opens the detail: a finger that scrolled the list or pulled a tile out lifts on it too.
  if (isDragActive || destroyed_ || eventData.dragging) return;
  if (EquipmentItem* tile = equipmentItem.get()) tile->ShowDetailItemPanel();
}

void EquipmentItemDragAndDrop::OnSubmit(engine::ui::BaseEventData&) {
  if (isDragActive || destroyed_) return;
  if (EquipmentItem* tile = equipmentItem.get()) tile->ShowDetailItemPanel();
}

// Switched on when the drag takes the tile and off in ReturnTile. Without a CanvasGroup on the
// tile nothing changes.
void EquipmentItemDragAndDrop::LetPointerThrough(bool through) {
  if (auto* group = gameObject()->GetComponent<engine::ui::CanvasGroup>()) group->SetBlocksRaycasts(!through);
}

void EquipmentItemDragAndDrop::OnBeginDrag(engine::ui::PointerEventData& eventData) {
  engine::Log::Dev("OnBeginDrag");
  // Taken before OnDrag can move the tile to the panel; afterwards the index would no longer be
  // its place in the list.
  orginalSlibingIndex = transform()->GetSiblingIndex();
  // Mostly sideways or downward the finger scrolls the list: only a pull that rises can take the tile out.
  engine::Vector2 moved = eventData.position - eventData.pressPosition;
  EquipmentItem* tile = equipmentItem.get();
  // The rise must exceed half the sideways movement. A move of (40, 30) passes, as 30 is more than
  // 20; (40, 15) goes to the parent, and so does any downward move.
  if ((tile && tile->isEquipedItem) || moved.y <= 0.5f * std::fabs(moved.x)) eventData.PassDragToParent();
}

void EquipmentItemDragAndDrop::OnDrag(engine::ui::PointerEventData& eventData) {
  EquipmentItem* tile = equipmentItem.get();
  if (!tile || tile->isEquipedItem || destroyed_) return;
  screenPosition = eventData.position;
  // Measured from the tile's own position: a tile at y 200 is taken once the pointer is above 300.
  if (!isDragActive && screenPosition.y > transform()->position().y + kDragThreshold && WindowOpen()) {
    isDragActive = true;
    LetPointerThrough(true);
    // Keeping the world position stops the tile from jumping when it changes parent.
    if (GamePanel* panel = gamePanel.get()) transform()->SetParent(panel->transform(), true);
    if (EquipmentItemSelect* window = tile->equipmentItemSelect.get()) window->CloseItemDetails();
    if (AccessoryItemSelect* window = tile->accessoryItemSelect.get()) window->CloseItemDetails();
  }
  GamePanel* panel = gamePanel.get();
  auto* angler = panel ? panel->playerManager.get() : nullptr;
  EquipmentDropItemTarget* ghost = angler ? angler->currentItemGhost.get() : nullptr;
  // The ghost is shown while no target is held; once one is, the target's own highlight takes
  // over. ReturnTile sets the ghost back to None.
  if (ghost && !equipmentDropItemTarget.get()) {
    ghost->EnableRenderers();
    ghost->modeHighlight = Mode::OnDrag;
  }
}

// The window is checked before Drop so that a closed window moves no item. A false from Drop can
// also follow a used item, so ReturnTile must cope with a tile already destroyed.
void EquipmentItemDragAndDrop::OnEndDrag(engine::ui::PointerEventData&) {
  if (!isDragActive || destroyed_) return;
  if (!WindowOpen()) {
    CancelDrag();
    return;
  }
  if (Drop()) return;
  ReturnTile();
  engine::Log::Dev("OnEndDrag");
}

// ------------------------------------------------------------------------------------------------------------
// The drop

bool EquipmentItemDragAndDrop::Drop() {
  auto item = Item();
  if (!item) return false;
  EquipmentDropItemTarget* target = equipmentDropItemTarget.get();
  GamePanel* panel = gamePanel.get();
  auto* angler = panel ? panel->playerManager.get() : nullptr;
  const ItemType kind = item->itemType;
  const bool setSelected = SelectedSetIndex() >= 0;
  switch (kind) {
    case ItemType::Rod:
    case ItemType::Reel:
    case ItemType::Line:
    case ItemType::Float:
    case ItemType::Feeder:
    case ItemType::Weight:
    case ItemType::Hook:
    case ItemType::Bait:
    case ItemType::Lure:
      // A reel released on a rod's target fails the kind test and goes back to the list, as does
      // any piece when no set is selected.
      if (!target || target->itemType != kind || !setSelected) return false;
      engine::Log::Dev("Przedmiot umieszczony prawidłowo");
      DestroyTargetObject();
      PutItemIntoSet(item);
      return true;
    case ItemType::Groundbait:
      if (!AccessoryWindowOpen()) {
        if (!target || target->itemType != ItemType::Groundbait || !setSelected) return false;
        engine::Log::Dev("Przedmiot groundbait umieszczony prawidłowo w koszyczku");
        // The feeder keeps its groundbait place.
        equipmentDropItemTarget.reset();
        PutItemIntoSet(item);
        return true;
      }
      // No target is needed for a throw by hand. The false result sends OnEndDrag through
      // ReturnTile, which ends the drag without reparenting the destroyed tile.
      if (!angler || !angler->assignSlingshot.get()) {
        engine::Log::Dev("Zaciapa umieszczona w reku");
        DestroyTile();
        RefreshWindows();
        if (angler) angler->GroundbaitHandThrow();
        return false;
      }
      if (!target) return false;
      engine::Log::Dev("Zaciapa umieszczona w procy");
      if (auto* pouch = angler->assignSlingshot->gameObject()->GetComponent<SlingshotPouchLink>())
        pouch->AssignGroundbait(item);
      DestroyTargetObject();
      DestroyTile();
      RefreshWindows();
      return false;
    case ItemType::FishFinder:
      DestroyTile();
      RefreshWindows();
      return false;
    // The item was being positioned during the drag; the release ends that, and the tile returns
    // to its list.
    case ItemType::RodSupport:
    case ItemType::FishNet:
      if (AccessoryDragLink* placing = Placing()) placing->EndDrag();
      return false;
    case ItemType::Signalizer: {
      if (!target || target->itemType != ItemType::Signalizer) return false;
      engine::Log::Dev("Przedmiot umieszczony prawidłowo");
      auto* rodPod = dynamic_cast<RodPodSignalizerLink*>(target->currentRodPod.get());
      // The place is read before DestroyTargetObject gives up the target that holds it.
      int place = target->indexOfRodPodSignalizer;
      if (rodPod) rodPod->AssignSignalizer(item, place);
      DestroyTargetObject();
      DestroyTile();
      RefreshWindows();
      if (panel) panel->PlayOneShot(GameSounds::Clips::DropItemToSet, 0.4f);
      return false;
    }
    case ItemType::Slingshot:
      if (AccessoryDragLink* placing = Placing()) placing->UseAccessory(item);
      return false;
  }
  return false;
}

// Expects a valid set index, which Drop has checked. isDragActive is cleared here because a true
// result from Drop skips ReturnTile. The record changes before the panel refreshes, so buttons and
// windows are rebuilt from the new set.
void EquipmentItemDragAndDrop::PutItemIntoSet(const std::shared_ptr<PlayerDataManager::PlayerItem>& item) {
  equipmentDropItemTarget.reset();
  DestroyTile();
  isDragActive = false;
  const ItemType kind = item->itemType;
  if (PlayerDataManager* records = PlayerDataManager::instance()) records->AddItemToSet(item, SelectedSetIndex());
  GamePanel* panel = gamePanel.get();
  if (!panel) return;
  panel->RefreshSetItemsButtons(static_cast<int>(kind));
  panel->ShowSetItemsButtons();
  panel->RefreshEquipmentSelectItems();
  panel->PlayOneShot(GameSounds::Clips::DropItemToSet, 0.4f);
}

// Lets go of a target that stays in the world, so its highlight has to be cleared first.
void EquipmentItemDragAndDrop::ForgetTarget() {
  if (EquipmentDropItemTarget* target = equipmentDropItemTarget.get()) target->modeHighlight = Mode::None;
  equipmentDropItemTarget.reset();
}

void EquipmentItemDragAndDrop::DestroyTargetObject() {
  if (EquipmentDropItemTarget* target = equipmentDropItemTarget.get()) engine::Destroy(target->gameObject());
  equipmentDropItemTarget.reset();
}

// The flag is set along with the request to destroy, so handlers called afterwards return early.
void EquipmentItemDragAndDrop::DestroyTile() {
  destroyed_ = true;
  engine::Destroy(gameObject());
}

void EquipmentItemDragAndDrop::RefreshWindows() {
  if (GamePanel* panel = gamePanel.get()) panel->RefreshEquipmentSelectItems();
}

// The parent comes before the sibling index, as the index counts within the new parent. For a
// destroyed tile only the drag state, highlight and ghost are reset.
void EquipmentItemDragAndDrop::ReturnTile() {
  if (!destroyed_)
    if (engine::Transform* parent = orginalParent.get()) {
      transform()->SetParent(parent, false);
      transform()->SetSiblingIndex(orginalSlibingIndex);
    }
  isDragActive = false;
  LetPointerThrough(false);
  ForgetTarget();
  GamePanel* panel = gamePanel.get();
  auto* angler = panel ? panel->playerManager.get() : nullptr;
  if (EquipmentDropItemTarget* ghost = angler ? angler->currentItemGhost.get() : nullptr) ghost->modeHighlight = Mode::None;
}

// ReturnTile has to come first: it clears the highlights and needs destroyed_ still false to
// reparent the tile.
void EquipmentItemDragAndDrop::CancelDrag() {
  ReturnTile();
  // Its list went with the window.
  DestroyTile();
}
