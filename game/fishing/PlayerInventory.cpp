/*
 * Hands out the templates that drop ghosts and the landing net are made from. Visit ties each
 * reference to a name through which a visitor reaches it, and the two functions below it only read
 * those references and keep no state between calls. A ghost comes back as a reference for the
 * caller to resolve and instantiate, whereas the landing net is instantiated here and comes back
 * as a live object.
 */
#include "game/fishing/PlayerInventory.h"

#include "engine/core/Transform.h"

using engine::Field;

void PlayerInventory::Visit(engine::FieldVisitor& v) {
  Field(v, "equipmentSelectPanel", equipmentSelectPanel);
  Field(v, "accessorySelectPanel", accessorySelectPanel);
  Field(v, "RodEquipmentDropItemGhost", RodEquipmentDropItemGhost);
  Field(v, "ReelEquipmentDropItemGhost", ReelEquipmentDropItemGhost);
  Field(v, "LineEquipmentDropItemGhost", LineEquipmentDropItemGhost);
  Field(v, "FloatEquipmentDropItemGhost", FloatEquipmentDropItemGhost);
  Field(v, "WeightEquipmentDropItemGhost", WeightEquipmentDropItemGhost);
  Field(v, "HookEquipmentDropItemGhost", HookEquipmentDropItemGhost);
  Field(v, "BaitEquipmentDropItemGhost", BaitEquipmentDropItemGhost);
  Field(v, "FeederEquipmentDropItemGhost", FeederEquipmentDropItemGhost);
  Field(v, "GroundbaitFeederEquipmentDropItemGhost", GroundbaitFeederEquipmentDropItemGhost);
  Field(v, "LureEquipmentDropItemGhost", LureEquipmentDropItemGhost);
  Field(v, "SignalizerAccessoryDropItemGhost", SignalizerAccessoryDropItemGhost);
  Field(v, "landNet", landNet);
}

// The pointer leads into this component, so it is good only for as long as the component lives. A
// non-null result says that the kind has a reference, not that the reference resolves to a
// template, so PlayerManager::CheckItemGhost tests Get() as well.
const engine::TemplateRef* PlayerInventory::GetEquipmentGhost(StoreManager::ItemType kind) const {
  using K = StoreManager::ItemType;
  switch (kind) {
    case K::Rod: return &RodEquipmentDropItemGhost;
    case K::Reel: return &ReelEquipmentDropItemGhost;
    case K::Line: return &LineEquipmentDropItemGhost;
    case K::Float: return &FloatEquipmentDropItemGhost;
    case K::Feeder: return &FeederEquipmentDropItemGhost;
    case K::Weight: return &WeightEquipmentDropItemGhost;
    case K::Hook: return &HookEquipmentDropItemGhost;
    case K::Bait: return &BaitEquipmentDropItemGhost;
    case K::Lure: return &LureEquipmentDropItemGhost;
    default: return nullptr;
  }
}

engine::GameObject* PlayerInventory::CreateLandNet(engine::Transform* landnetContainer) const {
  const engine::Template* t = landNet.Get();
  // Both tests must come before the call, whose arguments dereference the template and read the
  // container's position.
  if (!t || !landnetContainer) return nullptr;
  return engine::Instantiate(*t, landnetContainer, landnetContainer->position(), engine::Quaternion::identity());
}
