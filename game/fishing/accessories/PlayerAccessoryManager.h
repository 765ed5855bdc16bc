#pragma once
// The angler's bank accessories in the world: a rod support or keep net dragged out of the accessory window
// is placed where the pointer's ray meets the bank (supports) or the bottom under the water (nets, which lie
// on the surface), follows the finger while the drag lasts and stays where it is let go; dragging one that
// is already placed picks that very one up again. The usable accessories go into the angler's hands: a
// groundbait ball or a fish finder aimed at the water, a slingshot. One component on the angler.
//
// Every removal of a placed accessory comes through here, and a rod support's always through the support's
// own removal, so its rods, alarms and arrows and every list that names it let go of it.
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/RefField.h"
#include "engine/math/Vector.h"
#include "game/core/PlayerDataManager.h"
#include "game/core/StoreManager.h"
#include "game/panel/PanelLinks.h"
#include "game/panel/equipment/AccessoryLinks.h"

class AccessoryDropItem;

namespace Ostrel::player {

class PlayerManager;

class PlayerAccessoryManager : public engine::Component, public AccessoryDragLink, public AccessoryPlacementLink {
 public:
  using ItemPtr = std::shared_ptr<PlayerDataManager::PlayerItem>;

  ENGINE_TYPE_NAME("PlayerAccessoryManager")
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;

  engine::Ref<engine::Transform> characterTransform;
  engine::Ref<PlayerManager> playerManager;
  // The accessory being dragged, or none.
  engine::Ref<AccessoryDropItem> currentHeldAccessory;
  // The placed accessories.
  std::vector<engine::Ref<AccessoryDropItem>> listUsedAccessory;

  // The heights a kind may be placed at (the ray's hit height, both bounds excluded) and the height it is
  // placed at; nothing for a kind that is never placed.
  struct PlacementBand {
    float above = 0, below = 0;
    // Placed at the hit's own height (the ground), or else at the water's surface.
    bool onGround = true;
    bool Contains(float y) const { return y > above && y < below; }
    float PlacedHeight(float y) const { return onGround ? y : 0.0f; }
  };
  static std::optional<PlacementBand> BandOf(StoreManager::ItemType kind);

  // AccessoryDragLink.
  void CreateAccessoryOnTerrain(const ItemPtr& item, engine::Vector3 point) override;
  void UseAccessoryOnWater(const ItemPtr& item, engine::Vector3 point) override;
  void UseAccessory(const ItemPtr& item) override;
  void EndDrag() override;
  void DestroyHeldAccessory() override;
  // AccessoryPlacementLink. A bite alarm's item takes its alarm off whatever support it sits on.
  void DestroyAccessoryObject(const ItemPtr& item) override;

  AccessoryDropItem* CheckIsAccessoryInList(const ItemPtr& item) const;
  void EnableDisableAccesoryCollider(bool enable);

 private:
  // The object goes (and its entry), a rod support through its own removal.
  void RemovePlaced(AccessoryDropItem* placed);
  void ForgetPlaced(const AccessoryDropItem* placed);
  float AnglerLocalYaw() const;
};

}  // namespace Ostrel::player
