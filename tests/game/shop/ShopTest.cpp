// The shop screen as the menu opens it: the catalog by category and tab, the carousel of the items' own
// models, the details, and what the two price buttons sell and take.
#include "engine/ui/Button.h"
#include "game/core/GameItem.h"
#include "game/core/PlayerData.h"
#include "game/panel/PlayerHeader.h"
#include "game/panel/PopupMessage.h"
#include "game/shop/BuyButton.h"
#include "game/shop/Shop.h"
#include "game/shop/ShopItemSwip.h"
#include "tests/game/shop/ScreenFixture.h"

namespace screentest {
namespace {

using Ostrel::shop::Shop;
using Ostrel::shop::ShopItem;

class ShopTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // Level locks are their own case.
    profile->playerLevel = 40;
  }
  void OpenShop() {
    Open("Shop");
    shop = Find<Shop>();
    ASSERT_NE(shop, nullptr);
    ListenToSounds();
  }
  // Frames until the carousel's centre holds a model and the details show `item`.
  bool Shows(const std::shared_ptr<GameItem>& item) {
    return RunUntil([&] { return shop->offeredItem() == item; }, 5);
  }
  static void Press(engine::Component* c) {
    ASSERT_NE(c, nullptr);
    c->gameObject()->GetComponent<engine::ui::Button>()->Press();
  }
  void PressItem(size_t index) {
    ASSERT_LT(index, shop->itemButtons().size());
    Press(shop->itemButtons()[index].get());
  }
  static std::string Detail(std::string_view key, const std::string& value) {
    return GameManager::GetTranslateItemDetailsText(key, value);
  }
  std::string ViewName(const engine::Ref<engine::GameObject>& view) const { return view ? view->name() : "<none>"; }
  BuyButton& Silver() { return *shop->buyButtonSilver; }
  BuyButton& Gold() { return *shop->buyButtonGold; }
  Shop* shop = nullptr;
};

TEST_F(ShopTest, OpeningListsEveryKindAndShowsTheFirstRod) {
  OpenShop();
  ASSERT_EQ(shop->categoryButtons().size(), 15u);
  for (int kind = 0; kind < 15; ++kind)
    EXPECT_EQ(shop->categoryButtons()[kind]->categoryNameText->text(),
              StoreManager::GetTranslatedItemType(static_cast<Kind>(kind)));
  // The rods' tabs: "All" first and chosen, then the rod types in order.
  const auto& tabs = shop->tabButtons();
  ASSERT_EQ(tabs.size(), 4u);
  const char* names[] = {"All", "Float", "Spinning", "Feeder"};
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(tabs[i]->itemSubCategoryType, names[i]);
  EXPECT_EQ(tabs[0]->tabText->text(), GameManager::GetTranslateText("ALL"));
  EXPECT_EQ(tabs[2]->tabText->text(), GameManager::GetTranslateText("ROD_SPINNING"));
  EXPECT_EQ(tabs[0]->tabText->color(), shop->categoryButtonTextColor[1]);
  EXPECT_NE(tabs[1]->tabText->color(), shop->categoryButtonTextColor[1]);
  EXPECT_EQ(shop->categoryButtons()[0]->categoryNameText->color(), shop->categoryButtonTextColor[1]);
  EXPECT_EQ(shop->categoryButtons()[1]->categoryNameText->color(), shop->categoryButtonTextColor[0]);
  // Every rod of the catalog, in its order; the first is chosen at the end of the first frame.
  ASSERT_EQ(shop->itemButtons().size(), store->GameRods.size());
  for (size_t i = 0; i < store->GameRods.size(); ++i) EXPECT_EQ(shop->itemButtons()[i]->gameItem, store->GameRods[i]);
  EXPECT_EQ(shop->currentSelectedItem, store->GameRods[0]);
  // It comes in from place 0: the stored index starts at 0, which counts as a step back.
  ASSERT_TRUE(shop->currentViewItem);
  EXPECT_EQ(shop->floatingObjectViewSide, 1);
  EXPECT_LT(shop->currentViewItem->transform()->localPosition().x, 0);
  ASSERT_TRUE(Shows(store->GameRods[0]));
  EXPECT_NEAR(engine::Vector3::Distance(shop->currentViewItem->transform()->localPosition(),
                                        shop->viewItemTransforms[1]->localPosition()), 0, 1e-5f);
  EXPECT_EQ(ViewName(shop->currentViewItem), "FloatRodView");

  const GameItem& rod = *store->GameRods[0];
  EXPECT_EQ(shop->itemNameText->text(), GameManager::GetTranslateText(rod.languageKeyName));
  EXPECT_EQ(shop->itemOwnedText->text(), Detail("YOU_HAVE_IN_INVENTORY", std::to_string(records->CountItems(rod))));
  EXPECT_EQ(shop->itemLevelText->text(), Detail("LEVEL", std::to_string(rod.level)));
  EXPECT_EQ(shop->itemTypeText->text(), Detail("TYPE", GameManager::GetTranslateText("ROD_FLOAT")));
  EXPECT_EQ(shop->itemRodCWText->text(), Detail("CASTING_WEIGHT", "2 - 8"));
  EXPECT_TRUE(shop->itemRodCWText->gameObject()->activeSelf());
  EXPECT_FALSE(shop->itemEfficacyText->gameObject()->activeSelf()) << "a rod has no efficacy";
  EXPECT_FALSE(shop->itemShowFishButton->activeSelf());
  EXPECT_EQ(Silver().valueText->text(), "30");
  EXPECT_EQ(Gold().valueText->text(), "1");
}

TEST_F(ShopTest, AKindWithOneSubTypeHasOnlyItsTabChosen) {
  OpenShop();
  Press(shop->categoryButtons()[static_cast<int>(Kind::FishNet)].get());
  Frames(1);
  const auto& tabs = shop->tabButtons();
  ASSERT_EQ(tabs.size(), 1u);
  EXPECT_EQ(tabs[0]->itemSubCategoryType, "Rounded");
  EXPECT_EQ(tabs[0]->tabText->color(), shop->categoryButtonTextColor[1]);
  EXPECT_EQ(shop->itemButtons().size(), store->GameFishNets.size());
  ASSERT_TRUE(Shows(store->GameFishNets[0]));
  EXPECT_EQ(ViewName(shop->currentViewItem), "KeepNetView");
  // A tab lists only its sub-type.
  Press(shop->categoryButtons()[static_cast<int>(Kind::Rod)].get());
  Frames(1);
  Press(shop->tabButtons()[2].get());
  Frames(1);
  ASSERT_FALSE(shop->itemButtons().empty());
  for (auto& b : shop->itemButtons()) EXPECT_EQ(b->gameItem->GetItemDetailTypeName(), "Spinning");
}

// The carousel keeps sliding after a press: the price buttons keep selling what they show until the new
// model has arrived, and then sell the new item at its own price.
TEST_F(ShopTest, APurchaseDuringTheSlidePaysForWhatIsShownAndBuysIt) {
  profile->playerSilverCoins = 5000;
  OpenShop();
  auto cheap = store->GameRods[0], dear = store->GameRods[3];
  ASSERT_TRUE(Shows(cheap));
  PressItem(3);
  Frames(1);
  ASSERT_EQ(shop->currentSelectedItem, dear);
  ASSERT_TRUE(shop->lastViewItem) << "the cheap rod's model is still leaving";
  EXPECT_EQ(Silver().coinsValue, cheap->priceSilver);
  Press(&Silver());
  EXPECT_EQ(records->CountItems(*cheap), 1);
  EXPECT_EQ(records->CountItems(*dear), 0);
  EXPECT_EQ(profile->playerSilverCoins, 5000 - cheap->priceSilver);

  ASSERT_TRUE(Shows(dear));
  EXPECT_EQ(Silver().coinsValue, dear->priceSilver);
  Press(&Silver());
  EXPECT_EQ(records->CountItems(*dear), 1);
  EXPECT_EQ(profile->playerSilverCoins, 5000 - cheap->priceSilver - dear->priceSilver);
}

TEST_F(ShopTest, APurchaseGoesIntoTheInventoryWithItsLineSoundAndCount) {
  profile->playerSilverCoins = 100;
  profile->isVipAccount = true;
  OpenShop();
  Press(shop->categoryButtons()[static_cast<int>(Kind::Hook)].get());
  Frames(1);
  auto hook = store->GameHooks[0];
  ASSERT_TRUE(Shows(hook));
  int before = records->CountItems(*hook);
  float price = BuyButton::VipPrice(hook->priceSilver, Coins::Silver);
  EXPECT_EQ(Silver().coinsValue, price);
  Press(&Silver());
  EXPECT_EQ(records->CountItems(*hook), before + static_cast<int>(hook->amount));
  EXPECT_EQ(shop->itemOwnedText->text(), Detail("YOU_HAVE_IN_INVENTORY", std::to_string(before + hook->amount)));
  EXPECT_EQ(profile->playerSilverCoins, 100 - price) << "a VIP account pays half, to the cent";
  PopupMessage* popup = shop->playerHeader->currentPopupMessage.get();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->popupMsgText->text(), GameManager::GetTranslateText("YOU_PURCHASED") + " <color=#FF7500>" + hook->name + "</color>");
  EXPECT_EQ(Played(GameSounds::Clips::BuyItem), 1);
}

TEST_F(ShopTest, AnItemOffersOnlyTheCoinsItHasAPriceIn) {
  struct Case {
    const char* what;
    float silver, gold;
    bool silverShown, goldShown;
    const char* silverText;
  };
  const Case cases[] = {
      {"both prices", 30, 1, true, true, "30"},
      {"silver only: a gold price of 0 is not free", 45, 0, true, false, "45"},
      {"gold only: no free silver button", 0, 3, false, true, ""},
      {"no price at all: free", 0, 0, true, false, "FREE"},
  };
  profile->playerSilverCoins = 0;
  profile->playerGoldCoins = 0;
  OpenShop();
  auto item = store->GameRods[0];
  ASSERT_TRUE(Shows(item));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    item->priceSilver = c.silver;
    item->priceGold = c.gold;
    Frames(1);
    EXPECT_EQ(Silver().gameObject()->activeSelf(), c.silverShown);
    EXPECT_EQ(Gold().gameObject()->activeSelf(), c.goldShown);
    if (c.silverShown) {
      EXPECT_EQ(Silver().valueText->text(), c.silverText);
    }
    EXPECT_EQ(Shop::OffersCoins(*item, Coins::Gold), c.goldShown);
  }
  // The free item is taken for nothing; the gold button's last price never sells it.
  int before = records->CountItems(*item);
  Press(&Silver());
  EXPECT_EQ(records->CountItems(*item), before + 1);
  EXPECT_EQ(profile->playerSilverCoins, 0);
  EXPECT_FALSE(shop->BuyItem(Coins::Gold));
  EXPECT_EQ(records->CountItems(*item), before + 1);
}

TEST_F(ShopTest, ALevelAboveThePlayersLocksTheSilverPriceOnly) {
  profile->playerLevel = 3;
  profile->playerSilverCoins = 5000;
  profile->playerGoldCoins = 50;
  OpenShop();
  std::shared_ptr<GameItem> item;
  size_t index = 0;
  for (; index < store->GameRods.size(); ++index)
    if (store->GameRods[index]->level == 4) item = store->GameRods[index];
  for (index = 0; index < shop->itemButtons().size() && shop->itemButtons()[index]->gameItem != item; ++index) {
  }
  ASSERT_NE(item, nullptr);
  PressItem(index);
  ASSERT_TRUE(Shows(item));
  EXPECT_TRUE(Silver().lockImage->gameObject()->activeSelf());
  EXPECT_FALSE(Pressable(&Silver()));
  Silver().Buy();
  EXPECT_EQ(records->CountItems(*item), 0);
  EXPECT_FALSE(OfferShown()) << "refused without a word";
  EXPECT_FALSE(Gold().lockImage->gameObject()->activeSelf());
  Press(&Gold());
  EXPECT_EQ(records->CountItems(*item), 1);
  EXPECT_EQ(profile->playerGoldCoins, 50 - item->priceGold);
  // A VIP account is held back by no level.
  profile->isVipAccount = true;
  Frames(1);
  EXPECT_FALSE(Silver().lockImage->gameObject()->activeSelf());
  EXPECT_TRUE(Pressable(&Silver()));
}

TEST_F(ShopTest, PressesWhileAModelLeavesChangeTheSelectionButNotTheCentre) {
  OpenShop();
  ASSERT_TRUE(Shows(store->GameRods[0]));
  PressItem(4);  // a spinning rod comes in
  Frames(1);
  PressItem(8);  // a feeder rod is chosen while the float rod still leaves
  EXPECT_EQ(shop->currentSelectedItem, store->GameRods[8]);
  for (size_t i = 0; i < shop->itemButtons().size(); ++i)
    EXPECT_EQ(shop->itemButtons()[i]->itemSelectedImage->color(), shop->itemButtonSelectColor[i == 8 ? 1 : 0]);
  ASSERT_TRUE(Shows(store->GameRods[8])) << "the details follow the selection";
  EXPECT_EQ(ViewName(shop->currentViewItem), "SpinningRodView") << "the model already at the centre stays";
  EXPECT_EQ(shop->itemNameText->text(), GameManager::GetTranslateText(store->GameRods[8]->languageKeyName));
}

TEST_F(ShopTest, SwipesWrapAroundTheList) {
  OpenShop();
  auto* swipe = Find<Ostrel::shop::ShopItemSwip>();
  ASSERT_NE(swipe, nullptr);
  engine::ui::PointerEventData drag;
  auto swipeBy = [&](float dx) {
    swipe->screenPosition = {500, 300};
    swipe->OnBeginDrag(drag);
    swipe->screenPosition = {500 + dx, 300};
    swipe->OnEndDrag(drag);
  };
  const auto& rods = store->GameRods;
  swipeBy(120);  // to the right: the previous one, which before the first is the last
  EXPECT_EQ(shop->currentSelectedItem, rods.back());
  swipeBy(0);  // no way at all
  EXPECT_EQ(shop->currentSelectedItem, rods.back());
  swipeBy(-120);  // to the left: the next one, which after the last is the first
  EXPECT_EQ(shop->currentSelectedItem, rods.front());
  swipeBy(-120);
  EXPECT_EQ(shop->currentSelectedItem, rods[1]);
}

}  // namespace
}  // namespace screentest
