#pragma once
// The templates the angler's surroundings make things from: the equipment and accessory selection panels,
// the drop ghosts of every set piece and of a bite-alarm place, and the landing net. One per game, on the
// angler's template.
#include "engine/core/Component.h"
#include "engine/core/Template.h"
#include "game/core/StoreManager.h"

class PlayerInventory : public engine::Component {
 public:
  ENGINE_TYPE_NAME("PlayerInventory")
  void Visit(engine::FieldVisitor& v) override;

  engine::TemplateRef equipmentSelectPanel;
  engine::TemplateRef accessorySelectPanel;
  engine::TemplateRef RodEquipmentDropItemGhost;
  engine::TemplateRef ReelEquipmentDropItemGhost;
  engine::TemplateRef LineEquipmentDropItemGhost;
  engine::TemplateRef FloatEquipmentDropItemGhost;
  engine::TemplateRef WeightEquipmentDropItemGhost;
  engine::TemplateRef HookEquipmentDropItemGhost;
  engine::TemplateRef BaitEquipmentDropItemGhost;
  engine::TemplateRef FeederEquipmentDropItemGhost;
  engine::TemplateRef GroundbaitFeederEquipmentDropItemGhost;
  engine::TemplateRef LureEquipmentDropItemGhost;
  engine::TemplateRef SignalizerAccessoryDropItemGhost;
  engine::TemplateRef landNet;

  // The ghost template of a set kind (Rod to Lure); nothing for Groundbait (the feeder carries its own)
  // and the accessory kinds.
  const engine::TemplateRef* GetEquipmentGhost(StoreManager::ItemType kind) const;
  // The landing net as a child of the container, at its position with identity rotation; nothing without
  // a template.
  engine::GameObject* CreateLandNet(engine::Transform* landnetContainer) const;
};
