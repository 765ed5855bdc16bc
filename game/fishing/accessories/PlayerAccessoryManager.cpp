#include "game/fishing/accessories/PlayerAccessoryManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "game/core/GameItem.h"
#include "game/fishing/FishingLinks.h"
#include "game/fishing/PlayerManager.h"
#include "game/fishing/accessories/AccessoryDropItem.h"
#include "game/fishing/accessories/FishFinder.h"
#include "game/fishing/accessories/RodPod.h"
#include "game/fishing/accessories/Slingshot.h"

namespace Ostrel::player {

using engine::Field;
using engine::Vector3;
using Kind = StoreManager::ItemType;

void PlayerAccessoryManager::Visit(engine::FieldVisitor& v) {
  Field(v, "characterTransform", characterTransform);
  Field(v, "playerManager", playerManager);
}

void PlayerAccessoryManager::Awake() {
  if (!characterTransform.get()) characterTransform = transform();
  if (!playerManager.get()) playerManager = gameObject()->GetComponent<PlayerManager>();
}

std::optional<PlayerAccessoryManager::PlacementBand> PlayerAccessoryManager::BandOf(Kind kind) {
  // Heights are world heights with the water's surface at 0: a support stands on the bank (up to 0.2 m
  // under the water line), a net is aimed at the bottom under the water and lies on the surface.
  switch (kind) {
    case Kind::RodSupport: return PlacementBand{-0.2f, 100.0f, true};
    case Kind::FishNet: return PlacementBand{-100.0f, 0.0f, false};
    default: return std::nullopt;
  }
}

float PlayerAccessoryManager::AnglerLocalYaw() const {
  engine::Transform* angler = characterTransform.get();
  return angler ? angler->localEulerAngles().y : 0.0f;
}

AccessoryDropItem* PlayerAccessoryManager::CheckIsAccessoryInList(const ItemPtr& item) const {
  if (!item) return nullptr;
  for (auto& ref : listUsedAccessory)
    if (AccessoryDropItem* placed = ref.get(); placed && placed->playerItem == item) return placed;
  return nullptr;
}

void PlayerAccessoryManager::EnableDisableAccesoryCollider(bool enable) {
  AccessoryDropItem* held = currentHeldAccessory.get();
  if (!held) return;
  for (auto* collider : held->gameObject()->GetComponents<engine::Collider>()) collider->SetEnabled(enable);
}

void PlayerAccessoryManager::CreateAccessoryOnTerrain(const ItemPtr& item, Vector3 point) {
  if (!item) return;
  auto band = BandOf(item->itemType);
  if (!band) return;
  if (AccessoryDropItem* held = currentHeldAccessory.get()) {
    if (band->Contains(point.y)) held->transform()->SetPosition({point.x, band->PlacedHeight(point.y), point.z});
    // It faces the way the angler faces, so that he stands behind it.
    held->transform()->SetLocalEulerAngles({0, AnglerLocalYaw(), 0});
    return;
  }
  if (AccessoryDropItem* placed = CheckIsAccessoryInList(item)) {
    // One object per item: a drag of a placed one moves it, wherever the pointer starts.
    currentHeldAccessory = placed;
  } else {
    // An item that left the inventory meanwhile (worn out under the finger) gets no new object.
    if (!band->Contains(point.y) || !AccessoryDropItem::IsOwned(item)) return;
    auto catalog = item->GetGameItem();
    const engine::Template* t = catalog ? catalog->gameplayTemplate.Get() : nullptr;
    if (!t) {
      engine::Log::DevOnce("accessory-no-template-" + item->gameItemUniqueId,
                           "this accessory has no gameplay template to place");
      return;
    }
    engine::GameObject* g = engine::Instantiate(*t);
    auto* marker = g ? g->GetComponentInChildren<AccessoryDropItem>(true) : nullptr;
    if (!marker) {
      engine::Log::Error("the accessory template \"{}\" carries no AccessoryDropItem", t->name());
      if (g) engine::Destroy(g);
      return;
    }
    marker->playerItem = item;
    marker->characterTransform = characterTransform;
    currentHeldAccessory = marker;
  }
  // It takes no hits while it follows the finger; it moves to the pointer from the next call on.
  EnableDisableAccesoryCollider(false);
}

void PlayerAccessoryManager::EndDrag() {
  AccessoryDropItem* held = currentHeldAccessory.get();
  if (!held) return;
  if (!CheckIsAccessoryInList(held->playerItem)) listUsedAccessory.emplace_back(held);
  EnableDisableAccesoryCollider(true);
  currentHeldAccessory.reset();
  PlayerManager* angler = playerManager.get();
  if (auto* panel = angler ? dynamic_cast<FishingPanelLink*>(angler->gamePanel.get()) : nullptr)
    panel->PlayOneShot(GameSounds::Clips::FishNetDrop, 0.2f);
}

void PlayerAccessoryManager::ForgetPlaced(const AccessoryDropItem* placed) {
  std::erase_if(listUsedAccessory, [placed](const engine::Ref<AccessoryDropItem>& r) {
    return !r.get() || r.get() == placed;
  });
  if (currentHeldAccessory.get() == placed) currentHeldAccessory.reset();
}

void PlayerAccessoryManager::RemovePlaced(AccessoryDropItem* placed) {
  if (!placed) return;
  if (RodPod* pod = placed->gameObject()->GetComponent<RodPod>(); pod && !pod->IsBeingRemoved()) {
    // Its rods, alarms and arrows go first; the support then comes back here for its object.
    pod->DestroyRodSupport();
    return;
  }
  ForgetPlaced(placed);
  if (!placed->gameObject()->isDestroying()) engine::Destroy(placed->gameObject());
}

void PlayerAccessoryManager::DestroyHeldAccessory() {
  RemovePlaced(currentHeldAccessory.get());
  currentHeldAccessory.reset();
}

void PlayerAccessoryManager::DestroyAccessoryObject(const ItemPtr& item) {
  if (!item) return;
  if (item->itemType == Kind::Signalizer) {
    RodPod::CheckIsSignalizerIsOutAndDestroy(item->playerItemUniqueId);
    return;
  }
  // A placed one, or one still under the finger (it is not in the list until it is let go).
  AccessoryDropItem* placed = CheckIsAccessoryInList(item);
  if (!placed && currentHeldAccessory.get() && currentHeldAccessory->playerItem == item) placed = currentHeldAccessory.get();
  RemovePlaced(placed);
}

void PlayerAccessoryManager::UseAccessoryOnWater(const ItemPtr& item, Vector3 point) {
  PlayerManager* angler = playerManager.get();
  if (!item || !angler || item->condition == 0) return;
  auto catalog = item->GetGameItem();
  const engine::Template* t = catalog ? catalog->gameplayTemplate.Get() : nullptr;
  switch (item->itemType) {
    case Kind::Groundbait: angler->AssignGroundbait(t, item, point); break;
    case Kind::FishFinder:
      // Only over water, and one finder at a time: further drags leave the held one be.
      if (point.y < 0 && !angler->assignFishFinder.get()) angler->AssignFishFinder(t, item);
      break;
    default: break;
  }
}

void PlayerAccessoryManager::UseAccessory(const ItemPtr& item) {
  PlayerManager* angler = playerManager.get();
  if (!item || !angler || item->condition == 0 || item->itemType != Kind::Slingshot) return;
  auto catalog = item->GetGameItem();
  angler->AssignSlingshot(catalog ? catalog->gameplayTemplate.Get() : nullptr, item);
}

}  // namespace Ostrel::player
