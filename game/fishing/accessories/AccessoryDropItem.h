#pragma once
// The marker on every placed rod support and keep net: the inventory item the object stands for (the same
// record, not a copy) and the angler whose reach it measures. It does nothing on its own. The reach and
// facing rules that the supports and nets measure live here too, as one rule for both.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/RefField.h"
#include "engine/math/Vector.h"
#include "game/core/PlayerDataManager.h"

class AccessoryDropItem : public engine::Component {
 public:
  ENGINE_TYPE_NAME("AccessoryDropItem")

  std::shared_ptr<PlayerDataManager::PlayerItem> playerItem;
  engine::Ref<engine::Transform> characterTransform;

  // The angler looks toward the accessory and the accessory points away from him: both forward directions
  // lie within 45 degrees of `toAccessory` (exactly 45 is outside).
  static bool IsFacing(engine::Vector3 anglerForward, engine::Vector3 accessoryForward, engine::Vector3 toAccessory);
  // Strictly nearer than `reach` metres, x and z only.
  static bool IsWithinHorizontally(engine::Vector3 from, engine::Vector3 to, float reach);
  // The item is still one of the player's own (it was not deleted, sold off or worn out meanwhile).
  static bool IsOwned(const std::shared_ptr<PlayerDataManager::PlayerItem>& item);
};
