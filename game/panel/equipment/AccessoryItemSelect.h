#pragma once
// The accessory window: the owned bank accessories of one kind as tiles, a tab per kind (keep nets, rod
// supports, bite alarms, groundbait, slingshots, fish finders). Tiles are dragged into the world: a rod
// support onto the bank, a keep net onto the water, a bite alarm onto a rod support's place, groundbait
// into the hand or the slingshot, a fish finder into the water. A pointer that comes back over the window
// takes an accessory being placed out of the world again.
#include <memory>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/RefField.h"
#include "engine/core/Template.h"
#include "engine/ui/EventHandlers.h"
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

class AccessoryItemSelect : public engine::Component, public AccessoryWindowLink, public engine::ui::IPointerEnterHandler {
 public:
  ENGINE_TYPE_NAME("AccessoryItemSelect")
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

  engine::TemplateRef equipmentItemDetailTemplate;
  engine::TemplateRef equipmentItemTemplate;
  engine::TemplateRef accessoryItemTabTemplate;
  engine::Ref<engine::Transform> tabsContainer;
  engine::Ref<engine::Transform> itemsContainer;
  engine::Ref<engine::ui::ScrollRect> itemsScroll;
  engine::Ref<GamePanel> currentGamePanel;
  engine::Ref<Ostrel::player::PlayerManager> playerManager;
  // The accessory kind shown; -1 before the first.
  int itemObjectTypeIndex = -1;
  engine::Ref<EquipmentItemDetail> currentItemDetailWindow;
  engine::Ref<engine::Transform> closeButtonTransform;
  // The tabs' transforms by kind, for the tutorial's pointer.
  engine::Ref<engine::Transform> fishnetCategoryButton;
  engine::Ref<engine::Transform> rodPodCategoryButton;
  engine::Ref<engine::Transform> signalizerCategoryButton;
  engine::Ref<engine::Transform> slingshotCategoryButton;
  engine::Ref<engine::Transform> fishfinderCategoryButton;
  engine::Ref<engine::Transform> groundbaitCategoryButton;

  engine::Transform* GetCloseButonTransform() const { return closeButtonTransform.get(); }

  // AccessoryWindowLink.
  void Setup(GamePanel* gamePanel, Ostrel::player::PlayerManager* angler) override;
  void RefreshItems() override;
  std::optional<StoreManager::ItemType> GetCurrentItemType() const override;

  void OnPointerEnter(engine::ui::PointerEventData& eventData) override;

  void CreateItems(StoreManager::ItemType kind);
  void ShowItemDetails(const std::shared_ptr<PlayerDataManager::PlayerItem>& itemSlot, bool isEquipedItem);
  void CloseItemDetails();
  void CloseButton();

 private:
  void CreateTabs();
  engine::Ref<engine::Transform>* TabFieldOf(StoreManager::ItemType kind);
};
