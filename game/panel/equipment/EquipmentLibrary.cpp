/*
 * Adds the item windows, their tabs, the item entries, the detail card and the drag-and-drop
 * pieces to the global component registry. A further component type of these windows needs its own
 * line here.
 */
#include "game/panel/equipment/EquipmentLibrary.h"

#include "engine/core/ComponentRegistry.h"
#include "game/panel/equipment/AccessoryItemSelect.h"
#include "game/panel/equipment/DragAndDrop.h"
#include "game/panel/equipment/EquipmentItem.h"
#include "game/panel/equipment/EquipmentItemDetail.h"
#include "game/panel/equipment/EquipmentItemDragAndDrop.h"
#include "game/panel/equipment/EquipmentItemSelect.h"
#include "game/panel/equipment/EquipmentItemTab.h"

namespace game::panel::equipment {

void RegisterComponents() {
  auto& r = engine::ComponentRegistry::Global();
  r.Register<EquipmentItemSelect>();
  r.Register<AccessoryItemSelect>();
  r.Register<EquipmentItemTab>();
  r.Register<AccessoryItemTab>();
  r.Register<EquipmentItem>();
  r.Register<EquipmentItemDragAndDrop>();
  r.Register<EquipmentItemDetail>();
  // The last DragAndDrop is the class, the one before it the namespace that holds it.
  r.Register<Kardo::game::DragAndDrop::DragAndDrop>();
}

}  // namespace game::panel::equipment
