#pragma once
// One tile of the equipment or accessory window: the item's icon, a bar (its condition, or how much is
// left) and a short text by its kind. The tile holds the owned item itself. A tap opens the item's
// details; the tile's drag (EquipmentItemDragAndDrop) puts it to use.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/RefField.h"
#include "engine/core/Template.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/PlayerDataManager.h"

class AccessoryItemSelect;
class EquipmentItemSelect;
class GamePanel;

class EquipmentItem : public engine::Component {
 public:
  ENGINE_TYPE_NAME("EquipmentItem")
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

  engine::Ref<engine::ui::Image> itemImage;
  engine::Ref<engine::ui::Image> progressConditionImage;
  // Lowest band first.
  std::vector<engine::Color> progressConditionColors;
  engine::Ref<engine::ui::Text> amountText;
  std::shared_ptr<PlayerDataManager::PlayerItem> itemSlot;
  engine::Ref<EquipmentItemSelect> equipmentItemSelect;
  engine::Ref<AccessoryItemSelect> accessoryItemSelect;
  // The equipment window's first tile: the selected set's own item.
  bool isEquipedItem = false;
  engine::Ref<engine::anim::Animator> animator;
  engine::Ref<GamePanel> gamePanel;

  // A tile of the item under the container, or nothing (and the object gone) when the template has none.
  static EquipmentItem* Create(const engine::Template& tileTemplate, engine::Transform* container,
                               std::shared_ptr<PlayerDataManager::PlayerItem> item, bool isEquiped, GamePanel* panel);

  void SetupItem();
  void SetCondition(float condition);
  void ShowDetailItemPanel();
  // The bar's value and the text of the item as a tile shows them.
  struct Face {
    float bar = 0;
    std::string text;
  };
  // `setFeederWeight`: what the selected set's feeder takes, for the set's own groundbait.
  static Face FaceOf(const PlayerDataManager::PlayerItem& item, bool isEquipedItem, float setFeederWeight);
  // Kilograms of groundbait the selected set's feeder takes; 0 without a set or a feeder.
  static float SelectedSetFeederWeight(const GamePanel* panel);
};
