#pragma once
// The shop screen: the whole catalog by category, one per item kind, with sub-type tabs; the selected item
// as a turning 3D model in a three-place carousel that slides when the selection changes; the item's
// details in the player's units; and the silver and gold price buttons that sell it.
//
// The price buttons always belong to the item whose details are on screen: the details and the buttons are
// set up together, and a purchase buys that item. While the carousel slides the selection can already be
// another item; pressing a price button then still buys what the button shows, at its own price.
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/RefField.h"
#include "engine/core/Template.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/StoreManager.h"

class BuyButton;
class GameItem;
class PlayerHeader;
class SoundsManagerUI;

namespace Ostrel::shop {

class Shop;
class ShopItem;
struct ViewCarousel;

class ShopCategoryButton : public engine::Component {
 public:
  ENGINE_TYPE_NAME("ShopCategoryButton")
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

  engine::Ref<engine::ui::Text> categoryNameText;
  StoreManager::ItemType itemType = StoreManager::ItemType::Rod;
  engine::Ref<Shop> shop;

  void Select();
};

class ShopTabButton : public engine::Component {
 public:
  ENGINE_TYPE_NAME("ShopTabButton")
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

  engine::Ref<engine::ui::Text> tabText;
  // A sub-type name, or "All".
  std::string itemSubCategoryType;
  engine::Ref<Shop> shop;
  StoreManager::ItemType itemType = StoreManager::ItemType::Rod;

  void Select();
};

class ShopItem : public engine::Component {
 public:
  ENGINE_TYPE_NAME("ShopItem")
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

  engine::Ref<engine::ui::Image> itemIconImage;
  engine::Ref<engine::ui::Text> itemNameText;
  engine::Ref<engine::ui::Text> itemLevelText;
  engine::Ref<engine::ui::Image> itemSelectedImage;
  std::shared_ptr<GameItem> gameItem;
  engine::Ref<Shop> shop;

  void Select();
  void Refresh() {}
  // The short extra after the name on the button: a line's strength, a float's weight, a hook's size...
  static std::string ShortExtra(const GameItem& item, const GameManager& hub);
};

// The holder of the 3D views.
class Shop3DItemView : public engine::Component {
 public:
  ENGINE_TYPE_NAME("Shop3DItemView")
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  engine::Ref<Shop> shop;
  void ClearContainer();
};

class Shop : public engine::Component {
 public:
  ENGINE_TYPE_NAME("Shop")
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void Update() override;

  engine::TemplateRef categoryButtonTemplate;
  engine::TemplateRef subCategoryTemplate;
  engine::TemplateRef itemButtonTemplate;
  engine::Ref<engine::Transform> categoryContainer;
  engine::Ref<engine::Transform> subCategoryContainer;
  engine::Ref<engine::Transform> itemsContainer;
  // [0] not chosen, [1] chosen.
  std::vector<engine::Color> categoryButtonTextColor;
  std::vector<engine::Color> itemButtonSelectColor;
  engine::Ref<engine::ui::ScrollRect> categoryScrollrect;
  engine::Ref<engine::ui::ScrollRect> itemsScrollrect;
  engine::Ref<PlayerHeader> playerHeader;
  engine::Ref<BuyButton> buyButtonSilver;
  engine::Ref<BuyButton> buyButtonGold;
  engine::Ref<engine::Transform> viewItemContainer;
  // Places in the container: [1] the centre, [0] and [2] the two ends.
  std::vector<engine::Ref<engine::Transform>> viewItemTransforms;
  // Container units per second of real time.
  float slidingSpeed = 2;
  // Degrees per frame.
  float rotationSpeed = 1;
  engine::Ref<engine::GameObject> currentViewItem;
  engine::Ref<engine::GameObject> lastViewItem;
  int32_t currentSlibingIndexSelectedItem = 0;
  // 0: the last selection moved forward in the list; 1: back, or not at all.
  int32_t floatingObjectViewSide = 0;
  std::shared_ptr<GameItem> currentSelectedItem;
  engine::Ref<engine::ui::Text> itemNameText, itemOwnedText, itemTypeText, itemLevelText, itemSizeText, itemAmountText,
      itemLenghtText, itemWeightText, itemStrenghtText, itemRodCWText, itemForFishText, itemEfficacyText;
  engine::Ref<engine::GameObject> itemShowFishButton;
  engine::Ref<SoundsManagerUI> soundsManagerUI;

  void ShowItemsByCategory(StoreManager::ItemType itemType, const std::string& subCategory);
  void SelectItem(std::shared_ptr<GameItem> gameItem, int slibingIndex, ShopItem* shopItemButton);
  void ShowItemDetails();
  // Called by a price button after its checks; false when nothing was bought (then nothing is paid).
  bool BuyItem(GameManager::CoinsType coinsType);
  // Side 1 the previous item, 0 the next; both wrap around.
  void SwipItem(int side);
  void ShowFishListByBait();

  // An item is sold only for the coins it has a price in; an item without any price is free for silver.
  static bool OffersCoins(const GameItem& item, GameManager::CoinsType coinsType);
  // The item whose details and prices are on screen, or nothing before the first one shows.
  const std::shared_ptr<GameItem>& offeredItem() const { return offeredItem_; }
  const std::vector<engine::Ref<ShopItem>>& itemButtons() const { return itemButtons_; }
  const std::vector<engine::Ref<ShopCategoryButton>>& categoryButtons() const { return categoryButtons_; }
  const std::vector<engine::Ref<ShopTabButton>>& tabButtons() const { return tabButtons_; }
  void ColourCategories(const ShopCategoryButton* chosen);
  void ColourTabs(const ShopTabButton* chosen);

 private:
  void DisableAllTexts();
  // The optional lines (size, length, weight, strength, casting weight, for-fish, efficacy, show-fish
  // button): those given are shown, the others hidden.
  void ShowLines(std::initializer_list<engine::GameObject*> shown);
  std::vector<engine::GameObject*> OptionalLines() const;
  void ShowDetailsOf(const std::shared_ptr<GameItem>& item);
  ShopTabButton* AddTab(StoreManager::ItemType itemType, std::string subType);
  engine::Coroutine SelectFirstItemAtEndOfFrame();
  ViewCarousel Carousel();
  // Writes the key and its value into the text; the text's object.
  static engine::GameObject* DetailLine(engine::Ref<engine::ui::Text>& text, std::string_view key, const std::string& value);
  engine::CoroutineHandle firstItemSelection_;
  std::vector<engine::Ref<ShopCategoryButton>> categoryButtons_;
  std::vector<engine::Ref<ShopTabButton>> tabButtons_;
  std::vector<engine::Ref<ShopItem>> itemButtons_;
  std::shared_ptr<GameItem> offeredItem_;
};

}  // namespace Ostrel::shop
