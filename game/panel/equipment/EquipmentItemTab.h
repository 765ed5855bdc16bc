#pragma once
// The tabs of the two windows: a sub-type of the equipment window's kind (or "All"), an accessory kind of
// the accessory window. A tap rebuilds its window for it; its text takes the selected colour while its
// window shows it.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/RefField.h"
#include "engine/math/Color.h"
#include "engine/ui/Text.h"
#include "game/core/StoreManager.h"

class AccessoryItemSelect;
class EquipmentItemSelect;

// [0] the text of a tab not shown, [1] of the tab shown; nothing changes with fewer colours.
void PaintTabText(engine::ui::Text* text, const std::vector<engine::Color>& colours, bool selected);

class EquipmentItemTab : public engine::Component {
 public:
  ENGINE_TYPE_NAME("EquipmentItemTab")
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;

  engine::Ref<engine::ui::Text> tabText;
  int itemObjectTypeIndex = -1;
  engine::Ref<EquipmentItemSelect> equipmentItemSelect;
  std::vector<engine::Color> SelectedTextColor;

  void Setup(EquipmentItemSelect* window, int index, const std::string& text);
  void SelectTab();
  void RefreshTab();
};

class AccessoryItemTab : public engine::Component {
 public:
  ENGINE_TYPE_NAME("AccessoryItemTab")
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;

  engine::Ref<engine::ui::Text> tabText;
  StoreManager::ItemType itemType = StoreManager::ItemType::FishNet;
  engine::Ref<AccessoryItemSelect> accessoryItemSelect;
  std::vector<engine::Color> SelectedTextColor;

  void Setup(AccessoryItemSelect* window, StoreManager::ItemType kind, const std::string& text);
  void SelectTab();
  void RefreshTab();
};
