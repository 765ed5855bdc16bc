#pragma once
// One repair dialog of the repair screen: a worn or broken item with what it costs to repair in silver
// and in gold, or closing without repair. The repair is paid once, and only while the item is still the
// player's and still worn at the press.
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/RefField.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerDataManager.h"

class GamePanel;
class SoundsManagerUI;

class ItemDamageMessage : public engine::Component {
 public:
  ENGINE_TYPE_NAME("ItemDamageMessage")
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

  engine::Ref<engine::anim::Animator> animator;
  std::shared_ptr<PlayerDataManager::PlayerItem> currentItem;
  engine::Ref<GamePanel> gamePanel;
  engine::Ref<SoundsManagerUI> soundsManagerUI;
  engine::Ref<engine::ui::Text> labelText;
  engine::Ref<engine::ui::Text> itemNameText;
  engine::Ref<engine::ui::Image> itemImage;
  engine::Ref<engine::ui::Text> silverCoinsCostText;
  engine::Ref<engine::ui::Text> goldCoinsCostText;
  float silverCost = 0;
  float goldCost = 0;

  struct Costs {
    float silver = 0;
    float gold = 0;
  };
  // 80 % of the silver price scaled by the wear, to the cent (halves to even); gold a hundredth of that,
  // rounded the same way, at least 1.
  static Costs RepairCosts(float priceSilver, float condition);

  // An item of a set.
  void Setup(const std::shared_ptr<PlayerDataManager::PlayerItem>& item);
  // An owned item; the repair goes by the records' hand-over.
  void SetupInventoryItem(const std::shared_ptr<PlayerDataManager::PlayerItem>& inventorySlot);
  void FixForSilverCoins();
  void FixForGoldCoins();
  void Close();

  // The item the press repairs, by the hand-over: the dialog's own item, or the owned item handed over.
  std::shared_ptr<PlayerDataManager::PlayerItem> ItemToFix() const;
  // Still the player's (in a set, or in the inventory) and still worn.
  static bool CanBeFixed(const PlayerDataManager& records, const std::shared_ptr<PlayerDataManager::PlayerItem>& item);

 private:
  void ShowItem(const PlayerDataManager::PlayerItem& item, const std::string& name);
  void Pay(GameManager::CoinsType coins);
  void Repair(const std::shared_ptr<PlayerDataManager::PlayerItem>& item);
  void RefreshWindows(const std::shared_ptr<PlayerDataManager::PlayerItem>& item);
  bool closing_ = false;
  bool fixed_ = false;
};
