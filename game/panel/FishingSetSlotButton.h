#pragma once
// One slot of the chosen fishing set on the game panel: the item's icon, or the empty picture, with its
// condition bar and its amount (a strength, a length, a weight, a hook size), and the unequip button while
// the slot's equipment window is open. A tap opens the slot's equipment window.
#include <memory>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/RefField.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/PlayerDataManager.h"
#include "game/fishing/PlayerManager.h"

class GamePanel;

class FishingSetSlotButton : public engine::Component {
 public:
  ENGINE_TYPE_NAME("FishingSetSlotButton")
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void Update() override;

  engine::Ref<engine::GameObject> itemEmptyImage;
  engine::Ref<engine::ui::Image> itemIconImage;
  engine::Ref<engine::ui::Image> progressConditionImage;
  // Lowest band first.
  std::vector<engine::Color> progressConditionColors;
  engine::Ref<engine::anim::Animator> animator;
  engine::Ref<engine::ui::Text> amountText;
  engine::Ref<engine::GameObject> UnEquipButton;
  StoreManager::ItemType itemType = StoreManager::ItemType::Rod;
  engine::Ref<Ostrel::player::PlayerManager> playerManager;
  engine::Ref<GamePanel> gamePanel;
  Ostrel::player::PlayerManager::PlayerFishingSets currentViewSet = Ostrel::player::PlayerManager::PlayerFishingSets::None;
  // The very item of the shown set in this slot, not a copy.
  std::shared_ptr<PlayerDataManager::PlayerItem> currentSetItem;

  void ShowItem();
  void SetupItem();
  void SetCondition(float condition);
  void RefreshConditionProgress();
  void ShowHideUnEquipButton(bool value);
  void SignalizeInValidItemOrNull();
  // The slot's tap and its unequip button.
  void SelectItem();
  void Unequip();

 private:
  Ostrel::player::PlayerManager* Angler();
  void ShowAmount(const std::string& text);
};
