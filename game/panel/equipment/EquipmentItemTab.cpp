/*
 * Connects each tab to its window: a tap calls the window's CreateItems with the tab's own value,
 * and the tab's colour comes from comparing that value with the window's current index. A tab
 * keeps no selected flag, so it must be refreshed after the window's index changes.
 */
#include "game/panel/equipment/EquipmentItemTab.h"

#include "game/panel/equipment/AccessoryItemSelect.h"
#include "game/panel/equipment/EquipmentItemSelect.h"

using engine::Field;

// The bound is checked for the colour needed: with a single entry, an unselected tab is painted
// and a selected one keeps its colour.
void PaintTabText(engine::ui::Text* text, const std::vector<engine::Color>& colours, bool selected) {
  size_t index = selected ? 1 : 0;
  if (text && index < colours.size()) text->SetColor(colours[index]);
}

void EquipmentItemTab::Visit(engine::FieldVisitor& v) {
  Field(v, "tabText", tabText);
  Field(v, "SelectedTextColor", SelectedTextColor);
}

void EquipmentItemTab::Awake() { RegisterHandler("SelectTab", [this] { SelectTab(); }); }

// RefreshTab comes last because it needs the window and index stored above. While the window first
// builds its tabs its index is -1, so "All" starts out selected.
void EquipmentItemTab::Setup(EquipmentItemSelect* window, int index, const std::string& text) {
  equipmentItemSelect = window;
  itemObjectTypeIndex = index;
  if (engine::ui::Text* t = tabText.get()) t->SetText(text);
  RefreshTab();
}

// No recolouring here: CreateItems refreshes all tabs of the window when it ends.
void EquipmentItemTab::SelectTab() {
  if (EquipmentItemSelect* window = equipmentItemSelect.get()) window->CreateItems(itemObjectTypeIndex);
}

// With the window gone, the tab is painted as unselected.
void EquipmentItemTab::RefreshTab() {
  EquipmentItemSelect* window = equipmentItemSelect.get();
  PaintTabText(tabText.get(), SelectedTextColor, window && window->itemObjectTypeIndex == itemObjectTypeIndex);
}

void AccessoryItemTab::Visit(engine::FieldVisitor& v) {
  Field(v, "tabText", tabText);
  Field(v, "SelectedTextColor", SelectedTextColor);
}

void AccessoryItemTab::Awake() { RegisterHandler("SelectTab", [this] { SelectTab(); }); }

void AccessoryItemTab::Setup(AccessoryItemSelect* window, StoreManager::ItemType kind, const std::string& text) {
  accessoryItemSelect = window;
  itemType = kind;
  if (engine::ui::Text* t = tabText.get()) t->SetText(text);
  RefreshTab();
}

void AccessoryItemTab::SelectTab() {
  if (AccessoryItemSelect* window = accessoryItemSelect.get()) window->CreateItems(itemType);
}

// The accessory window keeps its choice as an int, so the kind is cast to compare the two.
void AccessoryItemTab::RefreshTab() {
  AccessoryItemSelect* window = accessoryItemSelect.get();
  PaintTabText(tabText.get(), SelectedTextColor,
               window && window->itemObjectTypeIndex == static_cast<int>(itemType));
}
