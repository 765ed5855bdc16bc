#include "game/fishing/accessories/AccessoryDropItem.h"

#include "engine/core/GameObject.h"

using engine::Vector3;

bool AccessoryDropItem::IsFacing(Vector3 anglerForward, Vector3 accessoryForward, Vector3 toAccessory) {
  // Both angles are needed: with the accessory straight ahead but turned toward the angler, the
  // second is 180 and the test fails.
  return Vector3::Angle(anglerForward, toAccessory) < 45.0f && Vector3::Angle(accessoryForward, toAccessory) < 45.0f;
}

bool AccessoryDropItem::IsWithinHorizontally(Vector3 from, Vector3 to, float reach) {
  Vector3 d = to - from;
  d.y = 0;
  return d.Magnitude() < reach;
}

bool AccessoryDropItem::IsOwned(const std::shared_ptr<PlayerDataManager::PlayerItem>& item) {
  PlayerDataManager* records = PlayerDataManager::instance();
  if (!item || !records) return false;
  // Compares pointers, so a different record with equal contents does not count as owned.
  for (const auto& owned : records->playerItems)
    if (owned == item) return true;
  return false;
}
