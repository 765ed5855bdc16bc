#pragma once
// The drag of one tile out of the equipment or accessory window into the world. Pulled up more than 100
// pixels above where it sits, the tile leaves its list and follows the finger (or the mouse); the world
// under the pointer is searched by the dragged item's kind: the rod's drop targets for set pieces and bite
// alarms, the bank for rod supports and keep nets, the water for groundbait and fish finders. Released,
// the item goes where it was aimed; a tile that went nowhere returns to its place in the list. A tap opens
// the item's details.
//
// Only a drag that became active does anything at its end: a tap, a sideways scroll of the list, or a drag
// whose window closed under it moves no item.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/RefField.h"
#include "engine/math/Vector.h"
#include "engine/physics/Physics.h"
#include "engine/ui/EventHandlers.h"
#include "game/core/PlayerDataManager.h"

class EquipmentDropItemTarget;
class EquipmentItem;
class GamePanel;
class AccessoryDragLink;

class EquipmentItemDragAndDrop : public engine::Component,
                                 public engine::ui::IPointerDownHandler,
                                 public engine::ui::IPointerUpHandler,
                                 public engine::ui::IBeginDragHandler,
                                 public engine::ui::IDragHandler,
                                 public engine::ui::IEndDragHandler,
                                 public engine::ui::ISubmitHandler {
 public:
  ENGINE_TYPE_NAME("EquipmentItemDragAndDrop")
  void Start() override;
  void Update() override;
  void LateUpdate() override;

  bool isDragActive = false;
  engine::Vector2 screenPosition;
  engine::Vector3 worldPosition;
  engine::Ref<GamePanel> gamePanel;
  engine::Ref<engine::Transform> orginalParent;
  int orginalSlibingIndex = 0;
  engine::Ref<EquipmentItem> equipmentItem;
  engine::Ref<EquipmentDropItemTarget> equipmentDropItemTarget;
  // The angler's accessory placement (an AccessoryDragLink).
  engine::Ref<engine::Component> playerAccessoryManager;

  // Pixels above the tile the pointer must reach before the drag takes the tile.
  static constexpr float kDragThreshold = 100;

  void OnPointerDown(engine::ui::PointerEventData& eventData) override;
  void OnPointerUp(engine::ui::PointerEventData& eventData) override;
  void OnBeginDrag(engine::ui::PointerEventData& eventData) override;
  void OnDrag(engine::ui::PointerEventData& eventData) override;
  void OnEndDrag(engine::ui::PointerEventData& eventData) override;
  // A gamepad's press on the selected tile is its tap.
  void OnSubmit(engine::ui::BaseEventData& eventData) override;

  // The rays from the main camera through `screenPosition`.
  void TargetRay();
  void PlacementRay();
  void GroundRay();
  void WaterRay();

 private:
  bool ReadPointer();
  void FollowPointer();
  // The drop, by the dragged item's kind; true when the item went into the set (the tile is gone).
  bool Drop();
  void PutItemIntoSet(const std::shared_ptr<PlayerDataManager::PlayerItem>& item);
  void ForgetTarget();
  void DestroyTargetObject();
  void DestroyTile();
  // The tile goes back to its list, the drag ends.
  void ReturnTile();
  // The window under the drag closed: the tile goes with it and nothing is dropped.
  void CancelDrag();
  // A tile in the finger's hand lets the pointer through to what lies below it (the window it came from).
  void LetPointerThrough(bool through);
  bool WindowOpen() const;
  bool AccessoryWindowOpen() const;
  std::shared_ptr<PlayerDataManager::PlayerItem> Item() const;
  AccessoryDragLink* Placing() const;
  int SelectedSetIndex() const;
  void RefreshWindows();
  bool destroyed_ = false;
};
