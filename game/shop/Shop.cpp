/*
 * Builds the shop from the top down: a button for each item kind, tabs for its sub types, and a
 * button for each matching item. A category or tab press refills the lists below it and leaves the
 * selection of the first item to a coroutine at the end of the frame. Selecting an item only
 * starts its model sliding in; Update fills the details and buy buttons once the carousel reports
 * it centred. That step also sets offeredItem_, which BuyItem sells, so the selected and the
 * offered item can differ while a model is moving.
 */
#include "game/shop/Shop.h"

#include <cctype>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Format.h"
#include "game/core/GameItem.h"
#include "game/core/PlayerDataManager.h"
#include "game/panel/PlayerHeader.h"
#include "game/panel/SoundsManagerUI.h"
#include "game/shop/BuyButton.h"
#include "game/shop/ScreenRows.h"
#include "game/shop/ViewCarousel.h"

using engine::Field;

namespace Ostrel::shop {

namespace {

// Items without a language key show their plain name.
std::string DisplayName(const GameItem& item) {
  return item.languageKeyName.empty() ? item.name : GameManager::GetTranslateText(item.languageKeyName);
}

void SetColour(engine::ui::Text* text, const std::vector<engine::Color>& colours, bool chosen) {
  // Entry 0 is the normal colour and entry 1 the chosen one. A list too short for the wanted entry
  // leaves the text's colour as it is.
  size_t i = chosen ? 1 : 0;
  if (text && i < colours.size()) text->SetColor(colours[i]);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Buttons

void ShopCategoryButton::Visit(engine::FieldVisitor& v) { Field(v, "categoryNameText", categoryNameText); }
void ShopCategoryButton::Awake() { RegisterHandler("Select", [this] { Select(); }); }
void ShopCategoryButton::Start() {
  if (engine::ui::Text* t = categoryNameText.get()) t->SetText(StoreManager::GetTranslatedItemType(itemType));
}
void ShopCategoryButton::Select() {
  Shop* s = shop.get();
  if (!s) return;
  // The empty sub type tells ShowItemsByCategory to rebuild the tabs as well. A tab passes its own
  // name instead, and so stays in place when pressed.
  s->ShowItemsByCategory(itemType, "");
  // Follows the rebuild and colours only the category buttons; the new tabs are coloured while
  // they are made.
  s->ColourCategories(this);
}

void ShopTabButton::Visit(engine::FieldVisitor& v) { Field(v, "tabText", tabText); }
void ShopTabButton::Awake() { RegisterHandler("Select", [this] { Select(); }); }
void ShopTabButton::Start() {
  engine::ui::Text* t = tabText.get();
  if (!t) return;
  // The key joins kind and sub type in capitals: a kind Line with a sub type Braid would give
  // LINE_BRAID. The tab for everything has a key without the kind.
  if (itemSubCategoryType == "All") t->SetText(GameManager::GetTranslateText("ALL"));
  else t->SetText(GameManager::GetTranslateText(GameText::Upper(StoreManager::ItemTypeName(itemType)) + "_" + GameText::Upper(itemSubCategoryType)));
}
void ShopTabButton::Select() {
  Shop* s = shop.get();
  if (!s) return;
  s->ShowItemsByCategory(itemType, itemSubCategoryType);
  s->ColourTabs(this);
}

void ShopItem::Visit(engine::FieldVisitor& v) {
  Field(v, "itemIconImage", itemIconImage);
  Field(v, "itemNameText", itemNameText);
  Field(v, "itemLevelText", itemLevelText);
  Field(v, "itemSelectedImage", itemSelectedImage);
}
void ShopItem::Awake() { RegisterHandler("Select", [this] { Select(); }); }

// The one figure put after an item's name in the list, such as a line's strength or a hook's size,
// where size 6 reads "# 6". Kinds not listed get no figure.
std::string ShopItem::ShortExtra(const GameItem& item, const GameManager& hub) {
  using Kind = StoreManager::ItemType;
  switch (item.itemType) {
    case Kind::Line: return hub.ConvertWeight(item.lineItemDetail.strength, "F2");
    case Kind::Float: return hub.ConvertWeightToGram(item.floatItemDetail.weight, "F2");
    case Kind::Feeder: return hub.ConvertWeightToGram(item.feederItemDetail.weight, "F2");
    case Kind::Weight: return hub.ConvertWeightToGram(item.weightItemDetail.weight, "F2");
    case Kind::Hook: return "# " + engine::Format::General(item.hookItemDetail.size);
    case Kind::FishNet: return hub.ConvertWeight(item.fishNetItemDetail.weight, "F2");
    default: return "";
  }
}

void ShopItem::Start() {
  if (!gameItem) return;
  if (engine::ui::Image* i = itemIconImage.get()) i->SetSprite(gameItem->icon);
  GameManager* hub = GameManager::Instance();
  // The figure needs the GameManager for its units, so without one the name is shown without it.
  if (engine::ui::Text* t = itemNameText.get())
    t->SetText(DisplayName(*gameItem) + " " + (hub ? ShortExtra(*gameItem, *hub) : std::string()));
  if (engine::ui::Text* t = itemLevelText.get()) t->SetText(std::to_string(gameItem->level));
}

// Finds its own place in the shop's list at each press, so no index has to be stored or kept right
// when the list is rebuilt. A button that is not in the list counts as place 0.
void ShopItem::Select() {
  Shop* s = shop.get();
  if (!s || !gameItem) return;
  const auto& buttons = s->itemButtons();
  int index = 0;
  for (size_t i = 0; i < buttons.size(); ++i)
    if (buttons[i].get() == this) index = static_cast<int>(i);
  s->SelectItem(gameItem, index, this);
}

void Shop3DItemView::Visit(engine::FieldVisitor& v) { Field(v, "shop", shop); }
void Shop3DItemView::Awake() { RegisterHandler("ClearContainer", [this] { ClearContainer(); }); }
void Shop3DItemView::ClearContainer() { GameManager::ClearContent(transform()); }

// ---------------------------------------------------------------------------------------------------------
// The shop

void Shop::Visit(engine::FieldVisitor& v) {
  Field(v, "categoryButtonTemplate", categoryButtonTemplate);
  Field(v, "subCategoryTemplate", subCategoryTemplate);
  Field(v, "itemButtonTemplate", itemButtonTemplate);
  Field(v, "categoryContainer", categoryContainer);
  Field(v, "subCategoryContainer", subCategoryContainer);
  Field(v, "itemsContainer", itemsContainer);
  Field(v, "categoryButtonTextColor", categoryButtonTextColor);
  Field(v, "itemButtonSelectColor", itemButtonSelectColor);
  Field(v, "categoryScrollrect", categoryScrollrect);
  Field(v, "itemsScrollrect", itemsScrollrect);
  Field(v, "playerHeader", playerHeader);
  Field(v, "buyButtonSilver", buyButtonSilver);
  Field(v, "buyButtonGold", buyButtonGold);
  Field(v, "viewItemContainer", viewItemContainer);
  Field(v, "viewItemTransforms", viewItemTransforms);
  Field(v, "slidingSpeed", slidingSpeed);
  Field(v, "rotationSpeed", rotationSpeed);
  Field(v, "itemNameText", itemNameText);
  Field(v, "itemOwnedText", itemOwnedText);
  Field(v, "itemTypeText", itemTypeText);
  Field(v, "itemLevelText", itemLevelText);
  Field(v, "itemSizeText", itemSizeText);
  Field(v, "itemAmountText", itemAmountText);
  Field(v, "itemLenghtText", itemLenghtText);
  Field(v, "itemWeightText", itemWeightText);
  Field(v, "itemStrenghtText", itemStrenghtText);
  Field(v, "itemRodCWText", itemRodCWText);
  Field(v, "itemForFishText", itemForFishText);
  Field(v, "itemEfficacyText", itemEfficacyText);
  Field(v, "itemShowFishButton", itemShowFishButton);
  Field(v, "soundsManagerUI", soundsManagerUI);
}

void Shop::Awake() {
  RegisterHandler("ShowFishListByBait", [this] { ShowFishListByBait(); });
  RegisterHandler("SwipItem", [this](const engine::MessageArg& a) { SwipItem(a.intParameter); });
}

void Shop::Start() {
  categoryButtons_.clear();
  // Casts the running number to the item type, so the types have to be numbered from 0 without
  // gaps for each to get its button.
  for (int kind = 0; kind < StoreManager::kItemTypeCount; ++kind) {
    auto* button = MakeRow<ShopCategoryButton>(categoryButtonTemplate, categoryContainer.get(), "shop");
    if (!button) break;
    button->shop = this;
    button->itemType = static_cast<StoreManager::ItemType>(kind);
    // Named for what it shows, so that a scripted player finds it on screen.
    button->gameObject()->SetName("Category" + std::string(StoreManager::ItemTypeName(button->itemType)));
    categoryButtons_.push_back(button);
  }
  // Goes through the button's own Select, so the first category is filled and coloured just as by
  // a press.
  if (!categoryButtons_.empty()) categoryButtons_.front()->Select();
  StartCoroutine(GameManager::HorizontalScrollSetToZero(categoryScrollrect));
  // Hides the lines that only some kinds use until the first item's model is centred and its
  // details are filled in.
  DisableAllTexts();
}

void Shop::ColourCategories(const ShopCategoryButton* chosen) {
  for (auto& ref : categoryButtons_)
    if (ShopCategoryButton* b = ref.get()) SetColour(b->categoryNameText.get(), categoryButtonTextColor, b == chosen);
}

void Shop::ColourTabs(const ShopTabButton* chosen) {
  for (auto& ref : tabButtons_)
    if (ShopTabButton* b = ref.get()) SetColour(b->tabText.get(), categoryButtonTextColor, b == chosen);
}

// Adds a tab at the end and returns it for colouring, or null when the template cannot be used.
// The tab takes its shop, kind and sub type here, which its Select passes on.
ShopTabButton* Shop::AddTab(StoreManager::ItemType itemType, std::string subType) {
  auto* tab = MakeRow<ShopTabButton>(subCategoryTemplate, subCategoryContainer.get(), "shop");
  if (!tab) return nullptr;
  tab->shop = this;
  tab->itemType = itemType;
  tab->itemSubCategoryType = std::move(subType);
  tab->gameObject()->SetName("Tab" + tab->itemSubCategoryType);
  tabButtons_.push_back(tab);
  return tab;
}

// An empty subCategory rebuilds tabs and items, any other value only the items. Three sub types
// give four tabs, with All in front; a single one gives just its own tab, coloured as chosen; none
// gives no tabs.
void Shop::ShowItemsByCategory(StoreManager::ItemType itemType, const std::string& subCategory) {
  if (subCategory.empty()) {
    GameManager::ClearContent(subCategoryContainer.get());
    tabButtons_.clear();
    std::vector<std::string> names = StoreManager::GetGameItemTypes(itemType);
    if (names.size() >= 2)
      if (ShopTabButton* all = AddTab(itemType, "All")) SetColour(all->tabText.get(), categoryButtonTextColor, true);
    // Tabs made after the colouring keep their template's colour.
    for (auto& name : names) {
      ShopTabButton* tab = AddTab(itemType, name);
      if (tab && names.size() == 1) SetColour(tab->tabText.get(), categoryButtonTextColor, true);
    }
  }
  GameManager::ClearContent(itemsContainer.get());
  itemButtons_.clear();
  StoreManager* store = StoreManager::instance();
  // Without a store there is no list, and the item area stays empty.
  auto items = store ? store->GetGameItemsByItemType(itemType, subCategory) : nullptr;
  if (items)
    for (auto& item : *items) {
      if (!item) continue;
      engine::Log::Dev("Create Item: {}", item->name);
      auto* button = MakeRow<ShopItem>(itemButtonTemplate, itemsContainer.get(), "shop");
      // The next item would use the same template and container, so one failure ends the loop.
      if (!button) break;
      button->gameItem = item;
      button->shop = this;
      button->gameObject()->SetName("Item_" + item->uniqueItemId);
      itemButtons_.push_back(button);
    }
  // One pending selection: a category chosen and then a tab in the same frame selects the tab's first item.
  StopCoroutine(firstItemSelection_);
  firstItemSelection_ = StartCoroutine(SelectFirstItemAtEndOfFrame());
}

// Reads the list after the wait, so it selects from the buttons present at the end of the frame
// and not from those at the time of the call.
engine::Coroutine Shop::SelectFirstItemAtEndOfFrame() {
  co_await engine::EndOfFrame{};
  if (!itemButtons_.empty())
    if (ShopItem* first = itemButtons_.front().get()) first->Select();
  // The list returns to its start even when it is empty.
  if (engine::ui::ScrollRect* s = itemsScrollrect.get()) s->SetHorizontalNormalizedPosition(0);
}

ViewCarousel Shop::Carousel() {
  return {viewItemContainer.get(), viewItemTransforms, slidingSpeed, rotationSpeed, currentViewItem, lastViewItem};
}

// Makes an item the selected one, starts the change of models and marks its button. Texts and
// prices are not touched here; they follow when the new model is centred.
void Shop::SelectItem(std::shared_ptr<GameItem> gameItem, int slibingIndex, ShopItem* shopItemButton) {
  if (!gameItem) return;
  // Compared before the index is overwritten. Going from 2 to 5 gives side 0 and from 5 to 2 side
  // 1; the same index again counts as back, and so does a swipe that wraps from the last item to
  // the first.
  floatingObjectViewSide = currentSlibingIndexSelectedItem >= slibingIndex ? 1 : 0;
  currentSlibingIndexSelectedItem = slibingIndex;
  // Forward in the list the new model comes in from place 2, back from place 0.
  Carousel().Replace(gameItem->viewModelTemplate.Get(), floatingObjectViewSide == 1 ? 0 : 2);
  // Moved only now, because the line for the model above still reads it.
  currentSelectedItem = std::move(gameItem);
  for (auto& ref : itemButtons_)
    if (ShopItem* b = ref.get())
      if (engine::ui::Image* mark = b->itemSelectedImage.get()) {
        // As with the texts, entry 0 is for the other buttons and entry 1 for the chosen one; a
        // null button marks none.
        size_t i = b == shopItemButton ? 1 : 0;
        if (i < itemButtonSelectColor.size()) mark->SetColor(itemButtonSelectColor[i]);
      }
}

void Shop::Update() {
  // The old model leaves at the place opposite to where the new one came in: side 1 enters at 0
  // and leaves towards 2.
  bool centred = Carousel().Step(engine::Time::unscaledDeltaTime(), floatingObjectViewSide == 1 ? 2 : 0, false);
  // Runs on each frame with a centred model, so the owned count and the buy buttons follow changes
  // made elsewhere.
  if (centred) ShowItemDetails();
}

void Shop::DisableAllTexts() { ShowLines({}); }

// Shows exactly the given lines out of the optional ones and hides the rest. Null entries, which
// DetailLine returns for texts that are not set, do no harm.
void Shop::ShowLines(std::initializer_list<engine::GameObject*> shown) {
  // Each line changes only when it differs, so that the every-frame refresh toggles nothing.
  for (engine::GameObject* g : OptionalLines()) {
    if (!g) continue;
    bool show = std::find(shown.begin(), shown.end(), g) != shown.end();
    if (g->activeSelf() != show) g->SetActive(show);
  }
}

// Only lines that some kinds lack belong here. Name, owned count, type, level and amount are
// filled for each item and so stay out; a new optional line has to be added, or ShowLines can
// neither show nor hide it.
std::vector<engine::GameObject*> Shop::OptionalLines() const {
  auto of = [](const engine::Ref<engine::ui::Text>& t) { return t ? t->gameObject() : nullptr; };
  return {of(itemSizeText),  of(itemLenghtText),  of(itemWeightText),    of(itemStrenghtText),
          of(itemRodCWText), of(itemForFishText), of(itemEfficacyText), itemShowFishButton.get()};
}

// Writes the text and returns its object, so that a caller can fill a line and list it as shown in
// one expression. The key is free of the field's name: a feeder's capacity goes into the weight
// text, a slingshot's range into the one for fish weight.
engine::GameObject* Shop::DetailLine(engine::Ref<engine::ui::Text>& text, std::string_view key, const std::string& value) {
  engine::ui::Text* t = text.get();
  if (!t) return nullptr;
  t->SetText(GameManager::GetTranslateItemDetailsText(key, value));
  return t->gameObject();
}

bool Shop::OffersCoins(const GameItem& item, GameManager::CoinsType coinsType) {
  bool silver = item.priceSilver > 0, gold = item.priceGold > 0;
  // An item at 100 silver and 5 gold is offered for both, one at 5 gold only for gold.
  if (coinsType == GameManager::CoinsType::Gold) return gold;
  // An item without any price is free, and taken for silver.
  return silver || !gold;
}

void Shop::ShowItemDetails() { ShowDetailsOf(currentSelectedItem); }

// Fills all texts and both buy buttons for one item. BuyItem calls it with the bought item and not
// with the selection, which may have moved on.
void Shop::ShowDetailsOf(const std::shared_ptr<GameItem>& shown) {
  GameManager* hub = GameManager::Instance();
  PlayerDataManager* records = PlayerDataManager::instance();
  if (!shown || !hub || !records) return;
  const GameItem& item = *shown;
  // Set together with the prices below, so what BuyItem sells is what the buttons show. Nothing is
  // offered before the first item has been shown.
  offeredItem_ = shown;
  if (engine::ui::Text* t = itemNameText.get()) t->SetText(DisplayName(item));
  DetailLine(itemOwnedText, "YOU_HAVE_IN_INVENTORY", std::to_string(records->CountItems(item)));
  DetailLine(itemAmountText, "AMOUNT", std::to_string(item.amount));
  DetailLine(itemLevelText, "LEVEL", std::to_string(item.level));

  using Coins = GameManager::CoinsType;
  // Both buttons go through the same steps, each with its own currency and price.
  for (auto [button, coins, price] : {std::tuple{buyButtonSilver.get(), Coins::Silver, item.priceSilver},
                                      std::tuple{buyButtonGold.get(), Coins::Gold, item.priceGold}}) {
    if (!button) continue;
    bool offered = OffersCoins(item, coins);
    if (button->gameObject()->activeSelf() != offered) button->gameObject()->SetActive(offered);
    // Only an offered button is set up; a hidden one keeps its old values until an item offers its
    // currency again.
    if (offered) button->Setup(item.level, price);
  }

  // The key has the same form as a tab's, kind and sub type in capitals with an underscore.
  DetailLine(itemTypeText, "TYPE",
             GameManager::GetTranslateText(GameText::Upper(StoreManager::ItemTypeName(item.itemType)) + "_" +
                                           GameText::Upper(item.GetItemDetailTypeName())));
  auto weight = [&](float kg) { return hub->ConvertWeight(kg, "F2"); };
  auto grams = [&](float kg) { return hub->ConvertWeightToGram(kg, "F2"); };
  auto range = [&](engine::Vector2 r) { return weight(r.x) + " - " + weight(r.y); };
  auto general = [](float v) { return engine::Format::General(v); };
  using Kind = StoreManager::ItemType;
  // Each case fills its lines and names them in a single ShowLines call. A second call in the same
  // case would hide the lines of the first.
  switch (item.itemType) {
    case Kind::Rod: {
      const auto& d = item.rodItemDetail;
      ShowLines({DetailLine(itemStrenghtText, "STRENGTH", weight(d.strength)),
                 DetailLine(itemLenghtText, "LENGTH", hub->ConvertLenghtWithUnitByCm(d.lenght, "F0")),
                 DetailLine(itemRodCWText, "CASTING_WEIGHT", general(d.cw.x) + " - " + general(d.cw.y))});
      break;
    }
    case Kind::Reel: ShowLines({DetailLine(itemStrenghtText, "STRENGTH", weight(item.reelItemDetail.strength))}); break;
    case Kind::Line: {
      const auto& d = item.lineItemDetail;
      ShowLines({DetailLine(itemSizeText, "SIZE", general(d.size)), DetailLine(itemStrenghtText, "STRENGTH", weight(d.strength)),
                 DetailLine(itemLenghtText, "LENGTH", hub->ConvertLenghtWithUnitByMeter(d.lenght, "F1"))});
      break;
    }
    case Kind::Float: ShowLines({DetailLine(itemWeightText, "WEIGHT", grams(item.floatItemDetail.weight))}); break;
    case Kind::Feeder: ShowLines({DetailLine(itemWeightText, "CAPACITY", grams(item.feederItemDetail.weight))}); break;
    case Kind::Weight: ShowLines({DetailLine(itemWeightText, "WEIGHT", grams(item.weightItemDetail.weight))}); break;
    case Kind::Hook:
      ShowLines({DetailLine(itemSizeText, "SIZE", general(item.hookItemDetail.size)),
                 DetailLine(itemForFishText, "FOR_FISH_WEIGHT", range(item.hookItemDetail.fishWeightRange))});
      break;
    case Kind::Bait:
    case Kind::Lure: {
      // Baits and lures show the same lines but keep their figures in different detail records, so
      // the right one is picked first. They alone have the button that lists fish.
      bool bait = item.itemType == Kind::Bait;
      engine::Vector2 r = bait ? item.baitItemDetail.fishWeightRange : item.lureItemDetail.fishWeightRange;
      float efficacy = bait ? item.baitItemDetail.fishEfficacy : item.lureItemDetail.fishEfficacy;
      ShowLines({DetailLine(itemForFishText, "FOR_FISH_WEIGHT", range(r)),
                 DetailLine(itemEfficacyText, "EFFICACY", general(efficacy) + " %"), itemShowFishButton.get()});
      break;
    }
    case Kind::Groundbait: {
      const auto& d = item.groundbaitItemDetail;
      ShowLines({DetailLine(itemForFishText, "FOR_FISH_WEIGHT", range(d.fishWeightRange)),
                 DetailLine(itemWeightText, "CAPACITY", grams(d.capacity)),
                 DetailLine(itemEfficacyText, "EFFICACY", std::to_string(d.fishEfficacy) + " %")});
      break;
    }
    case Kind::FishNet:
      ShowLines({DetailLine(itemWeightText, "CAPACITY", weight(item.fishNetItemDetail.weight)),
                 DetailLine(itemLenghtText, "LENGTH", hub->ConvertLenghtWithUnitByCm(item.fishNetItemDetail.lenght, "F0"))});
      break;
    case Kind::Slingshot:
      ShowLines({DetailLine(itemForFishText, "SHOT_RANGE", hub->ConvertDistanceWithUnit(item.slingshotItemDetail.power, "F2"))});
      break;
    case Kind::FishFinder:
      ShowLines({DetailLine(itemForFishText, "FOR_FISH_WEIGHT", range(item.fishFinderItemDetail.fishWeightRange))});
      break;
    // Kinds without details hide all optional lines, so none stays from the item before.
    default: ShowLines({}); break;
  }
}

// Adds the offered item to the inventory and returns whether it did. Price and level are not
// looked at here, which leaves both to the caller.
bool Shop::BuyItem(GameManager::CoinsType coinsType) {
  PlayerDataManager* records = PlayerDataManager::instance();
  // What is bought is what the price buttons show, whatever the selection has moved on to since.
  std::shared_ptr<GameItem> item = offeredItem_;
  // An item not sold for this currency is refused, even if a button for it were still on screen.
  if (!item || !records || !OffersCoins(*item, coinsType)) return false;
  records->AddGameItemToInventory(*item);
  if (PlayerHeader* header = playerHeader.get())
    header->ShowPopupMessage(GameManager::GetTranslateText("YOU_PURCHASED") + " <color=#FF7500>" + item->name + "</color>");
  // Shown again after the item was added, so that the owned count includes it.
  ShowDetailsOf(item);
  if (SoundsManagerUI* sounds = soundsManagerUI.get()) sounds->PlayOneShot(GameSounds::Clips::BuyItem, 0.2f);
  return true;
}

// Side 0 steps forward and side 1 back, through the button's own Select; other values do nothing.
void Shop::SwipItem(int side) {
  if (itemButtons_.empty() || (side != 0 && side != 1)) return;
  int n = static_cast<int>(itemButtons_.size());
  int step = side == 1 ? -1 : 1;
  // The second remainder keeps the result from going negative: back from 0 of 4 gives -1, then 3.
  int index = ((currentSlibingIndexSelectedItem + step) % n + n) % n;
  if (ShopItem* b = itemButtons_[static_cast<size_t>(index)].get()) b->Select();
}

void Shop::ShowFishListByBait() {
  GameManager* hub = GameManager::Instance();
  if (!hub || !currentSelectedItem) return;
  // Uses the selected item, not the offered one, and passes a plain pointer; ownership stays with
  // the shop.
  hub->ShowFishListPanelByBaitAccept(transform(), currentSelectedItem.get());
}

}  // namespace Ostrel::shop
