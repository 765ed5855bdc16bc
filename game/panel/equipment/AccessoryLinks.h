#pragma once
// What the equipment and accessory windows call in the bank accessories, which sit beside the panel: the
// angler's accessory placement (`PlayerAccessoryManager`), a rod support's bite-alarm places and the
// slingshot's pouch. Each of those components implements its link; the windows find it on the angler, on
// the drop target or in the hand, and do nothing while it is absent.
#include <memory>

#include "engine/math/Vector.h"
#include "game/core/PlayerDataManager.h"

// The placing and using of accessories dragged out of the accessory window (the angler's accessory
// manager). Removing a placed object is AccessoryPlacementLink's.
class AccessoryDragLink {
 public:
  virtual ~AccessoryDragLink() = default;
  // One step of placing a rod support or keep net at the point the pointer's ray meets ground or water.
  virtual void CreateAccessoryOnTerrain(const std::shared_ptr<PlayerDataManager::PlayerItem>& item,
                                        engine::Vector3 point) = 0;
  // Groundbait and fish finder use at a point on or under the water.
  virtual void UseAccessoryOnWater(const std::shared_ptr<PlayerDataManager::PlayerItem>& item, engine::Vector3 point) = 0;
  // A slingshot goes into the hand.
  virtual void UseAccessory(const std::shared_ptr<PlayerDataManager::PlayerItem>& item) = 0;
  // The accessory being placed stays where it is.
  virtual void EndDrag() = 0;
  // The accessory being placed is removed again.
  virtual void DestroyHeldAccessory() = 0;
};

// A rod support, as its bite-alarm drop targets name it (`currentRodPod`).
class RodPodSignalizerLink {
 public:
  virtual ~RodPodSignalizerLink() = default;
  virtual void AssignSignalizer(const std::shared_ptr<PlayerDataManager::PlayerItem>& item, int index) = 0;
};

// A slingshot in the hand takes a groundbait ball into its pouch.
class SlingshotPouchLink {
 public:
  virtual ~SlingshotPouchLink() = default;
  virtual void AssignGroundbait(const std::shared_ptr<PlayerDataManager::PlayerItem>& item) = 0;
};

// The tutorial's gate on the accessory window's close button, asked while a tutorial is registered with
// the hub; true means blocked.
class AccessoryWindowTutorialGates {
 public:
  virtual ~AccessoryWindowTutorialGates() = default;
  virtual bool CheckIsBlockedAccessoryCloseButton() const = 0;
};
