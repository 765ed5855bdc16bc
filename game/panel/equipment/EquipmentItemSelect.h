#pragma once
// The equipment window: the owned items of one set slot's kind as tiles, with a tab per sub-type (rod
// types, line types, ...) after the "All" tab. The first tile is the selected set's own item of the kind.
// Tiles are dragged onto the rod's drop targets to rig the set, or tapped for their details. The game
// panel makes it from the angler's inventory templates when a set slot is tapped and destroys it when it
// closes.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/RefField.h"
#include "engine/core/Template.h"
#include "game/core/PlayerDataManager.h"
#include "game/panel/PanelLinks.h"

class EquipmentItemDetail;
class GamePanel;
namespace engine::ui {
class ScrollRect;
}
namespace Ostrel::player {
class PlayerManager;
}

class EquipmentItemSelect : public engine::Component, public EquipmentWindowLink {
 public:
  ENGINE_TYPE_NAME("EquipmentItemSelect")
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

  engine::TemplateRef equipmentItemDetailTemplate;
  engine::TemplateRef equipmentItemTemplate;
  engine::TemplateRef equipmentItemTabTemplate;
  engine::Ref<engine::Transform> tabsContainer;
  engine::Ref<engine::Transform> itemsContainer;
  engine::Ref<engine::Transform> closeButtonTransform;
  // The list's scroll view (optional): a rebuilt list starts at its first tile.
  engine::Ref<engine::ui::ScrollRect> itemsScroll;
  engine::Ref<GamePanel> currentGamePanel;
  engine::Ref<Ostrel::player::PlayerManager> playerManager;
  StoreManager::ItemType itemType = StoreManager::ItemType::Rod;
  // -1: all; else the sub-type's value.
  int itemObjectTypeIndex = -1;
  engine::Ref<EquipmentItemDetail> currentItemDetailWindow;

  engine::Transform* GetCloseButonTransform() const { return closeButtonTransform.get(); }

  // EquipmentWindowLink.
  void Setup(GamePanel* gamePanel, Ostrel::player::PlayerManager* angler, StoreManager::ItemType kind) override;
  void RefreshItems() override;

  void CreateItems(int index);
  void ShowItemDetails(const std::shared_ptr<PlayerDataManager::PlayerItem>& itemSlot, bool isEquipedItem);
  void CloseItemDetails();
  void CloseButton();

  // The tab filter: -1 lets everything through, else the item's sub-type value must equal the index.
  static bool PassesTab(const PlayerDataManager::PlayerItem& item, int index);

 private:
  void CreateTabs();
  void RefreshTabs();
  int SelectedSetIndex() const;
};
