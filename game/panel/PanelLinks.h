#pragma once
// What the game panel and its widgets call in parts of the game that come later or sit beside them: the
// equipment and accessory windows and the item details, the boat's control panel, the tutorial's gates and
// the bank accessories' placement (the catch reports to the server and the tournament are the online
// services' own, game/core/OnlineLinks.h). Each of those components implements its link; the panel finds it
// on the object it made or in the scene and does nothing while it is absent.
#include <memory>
#include <optional>

#include "game/core/PlayerDataManager.h"
#include "game/core/StoreManager.h"

class BoatLink;
class GamePanel;
namespace Ostrel::player {
class PlayerManager;
}

// The equipment window of one set slot's kind, made by the panel from the angler's inventory templates.
class EquipmentWindowLink {
 public:
  virtual ~EquipmentWindowLink() = default;
  virtual void Setup(GamePanel* gamePanel, Ostrel::player::PlayerManager* playerManager,
                     StoreManager::ItemType itemType) = 0;
  // Rebuilds the tiles of the tab it shows.
  virtual void RefreshItems() = 0;
};

// The accessory window.
class AccessoryWindowLink {
 public:
  virtual ~AccessoryWindowLink() = default;
  virtual void Setup(GamePanel* gamePanel, Ostrel::player::PlayerManager* playerManager) = 0;
  // Rebuilds the tiles of the kind it shows.
  virtual void RefreshItems() = 0;
  // The accessory kind it shows now.
  virtual std::optional<StoreManager::ItemType> GetCurrentItemType() const = 0;
};

// An item's detail window; the panel closes every one when a window closes.
class ItemDetailLink {
 public:
  virtual ~ItemDetailLink() = default;
  // Its closing animation follows.
  virtual void Close() = 0;
};

// The boat's control panel, made by the game panel while the angler stands in a boat.
class BoatControlPanelLink {
 public:
  virtual ~BoatControlPanelLink() = default;
  virtual void Setup(BoatLink* boat, GamePanel* gamePanel) = 0;
};

// The tutorial's gates that the panel asks while a tutorial is registered with the hub; true means blocked.
class PanelTutorialGates {
 public:
  virtual ~PanelTutorialGates() = default;
  // A set index 0 to 2, or -1 to deselect.
  virtual bool CheckIsBlockedSelectSet(int setSelect) const = 0;
  virtual bool CheckIsBlockedSelectCategorySetItem(StoreManager::ItemType itemType) const = 0;
  virtual bool CheckIsBlockedAccessoryButton() const = 0;
  // The step of the lesson under way (the lesson itself is the hub's TutorialLink's).
  virtual int GetCurrentSubLesson() const = 0;
};

// Where placed rod supports and keep nets are kept track of; the keep net's widget takes its net up.
class AccessoryPlacementLink {
 public:
  virtual ~AccessoryPlacementLink() = default;
  virtual void DestroyAccessoryObject(const std::shared_ptr<PlayerDataManager::PlayerItem>& playerItem) = 0;
};
