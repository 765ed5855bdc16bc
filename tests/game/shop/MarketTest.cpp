// The fish market as the menu opens it: the player's keep nets and their fish, the prices, the sales that
// pay only for fish still kept, the stars and the 3D fish, and the screen closing when nothing is left.
#include "engine/ui/Button.h"
#include "game/fishing/fish/FishLWR.h"
#include "game/shop/FishMarket.h"
#include "game/shop/SellButton.h"
#include "tests/game/shop/ScreenFixture.h"

namespace screentest {
namespace {

using Ostrel::market::FishMarket;

class MarketTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    EmptyTheKeepNets();
    profile->playerSilverCoins = 0;
  }
  void OpenMarket() {
    Open("Fish Market");
    market = Find<FishMarket>();
    ASSERT_NE(market, nullptr);
    ListenToSounds();
  }
  SellButton& One() { return *market->SellOneButton; }
  SellButton& All() { return *market->SellAllButton; }
  static bool Shown(const engine::Component& c) { return c.gameObject()->activeInHierarchy(); }
  int StarsShown() const {
    int n = 0;
    for (auto& s : market->starImage) n += s->gameObject()->activeSelf();
    return n;
  }
  int StarsInMaxColour() const {
    int n = 0;
    for (auto& s : market->starImage) n += s->color() == market->maxStarColor;
    return n;
  }
  void SelectNet(size_t index) {
    ASSERT_LT(index, market->netEntries().size());
    market->netEntries()[index]->gameObject()->GetComponent<engine::ui::Button>()->Press();
  }
  FishMarket* market = nullptr;
};

TEST_F(MarketTest, APriceIsWeightTimesThePricePerKiloToTheEvenWholeNumber) {
  Species("Roach")->price = 10;
  struct Case {
    float kg;
    float price, vip;
  };
  // Halves go to the even neighbour; VIP accounts get half as much again, not rounded again.
  const Case cases[] = {{1.25f, 12, 18}, {1.35f, 14, 21}, {1.15f, 12, 18}, {0.05f, 0, 0}, {2.5f, 25, 37.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kg);
    auto fish = Catch("Roach", c.kg);
    profile->isVipAccount = false;
    EXPECT_EQ(SellButton::FishPrice(*fish), c.price);
    EXPECT_EQ(SellButton::Payout(SellButton::FishPrice(*fish)), c.price);
    profile->isVipAccount = true;
    EXPECT_EQ(SellButton::Payout(SellButton::FishPrice(*fish)), c.vip);
  }
  PlayerItem net(*Item(Kind::FishNet, "keepnet_25"));
  net.CatchFishList = {Catch("Roach", 1.25f), Catch("Roach", 1.25f), Catch("Roach", 1.25f)};
  EXPECT_EQ(SellButton::NetPrice(net), 36) << "the sum of the rounded prices";
  EXPECT_EQ(SellButton::Payout(SellButton::NetPrice(net)), 54);
  CatchFish unknown;
  unknown.gameFishIndex = 999;
  unknown.weight = 3;
  EXPECT_EQ(SellButton::FishPrice(unknown), 0) << "a fish of no known species fetches nothing";
}

TEST_F(MarketTest, SellingOneFishAndWholeNetsPaysTheirSums) {
  Species("Roach")->price = 10;
  Species("Perch")->price = 20;
  auto first = AddKeepNet({Catch("Roach", 1.25f), Catch("Roach", 0.5f), Catch("Perch", 0.4f)});
  auto second = AddKeepNet({Catch("Perch", 1.0f)}, "keepnet_10");
  OpenMarket();
  ASSERT_EQ(market->netEntries().size(), 2u);
  EXPECT_EQ(market->currentSelectedNet, first);
  EXPECT_EQ(market->fishRows().size(), 3u);
  EXPECT_TRUE(Shown(One()));
  EXPECT_TRUE(Shown(All()));
  EXPECT_EQ(One().prizeText->text(), "12");
  EXPECT_EQ(All().prizeText->text(), "25");  // 12 + 5 + 8

  One().gameObject()->GetComponent<engine::ui::Button>()->Press();
  EXPECT_EQ(profile->playerSilverCoins, 12);
  EXPECT_EQ(first->CatchFishList.size(), 2u);
  EXPECT_EQ(All().prizeText->text(), "13");
  All().gameObject()->GetComponent<engine::ui::Button>()->Press();
  EXPECT_EQ(profile->playerSilverCoins, 25);
  EXPECT_TRUE(first->CatchFishList.empty());
  EXPECT_TRUE(market->fishRows().empty());
  EXPECT_FALSE(Shown(One()));
  EXPECT_FALSE(Shown(All()));
  EXPECT_FALSE(market->viewFishContainer->activeSelf());

  // The other net: a single fish has the single-fish button only.
  SelectNet(1);
  EXPECT_EQ(market->currentSelectedNet, second);
  EXPECT_TRUE(Shown(One()));
  EXPECT_FALSE(Shown(All()));
  profile->isVipAccount = true;
  One().Sell();
  EXPECT_EQ(profile->playerSilverCoins, 25 + 30) << "20 for the perch, and half as much again";
  EXPECT_EQ(market->netEntries()[1]->netInfoText->text(), hub->ConvertWeight(0, "F2") + " / " + hub->ConvertWeight(10, "F2"));
}

TEST_F(MarketTest, ASaleIsPaidOnceAndOnlyForFishStillKept) {
  Species("Roach")->price = 10;
  AddKeepNet({Catch("Roach", 1.25f)});
  OpenMarket();
  SellButton& one = One();
  one.Sell();
  EXPECT_EQ(profile->playerSilverCoins, 12);
  one.Sell();  // a second press on the same fish
  EXPECT_EQ(profile->playerSilverCoins, 12);

  // A list from before the records were read again holds fish that are no longer the player's.
  auto net = AddKeepNet({Catch("Roach", 1.25f), Catch("Roach", 1.25f)});
  market->SelectNet(net, true);
  ASSERT_EQ(market->fishRows().size(), 2u);
  records->playerItems.erase(std::find(records->playerItems.begin(), records->playerItems.end(), net));
  records->playerItems.push_back(std::make_shared<PlayerItem>(*net));  // the reloaded copy
  One().Sell();
  All().SellAll();
  EXPECT_EQ(profile->playerSilverCoins, 12);
  EXPECT_EQ(net->CatchFishList.size(), 2u) << "nothing left a net that is not the player's";

  // Selling the whole net twice pays once.
  auto last = AddKeepNet({Catch("Roach", 1.25f), Catch("Roach", 0.5f)});
  market->SelectNet(last, true);
  All().SellAll();
  All().SellAll();
  EXPECT_EQ(profile->playerSilverCoins, 12 + 17);
}

TEST_F(MarketTest, SellingARowSelectsTheNextOneOrTheFirst) {
  auto a = Catch("Roach", 0.3f), b = Catch("Roach", 0.4f), c = Catch("Roach", 0.5f);
  AddKeepNet({a, b, c});
  OpenMarket();
  market->fishRows()[1]->Select();
  EXPECT_EQ(market->currentSelectedFish, b);
  One().Sell();
  EXPECT_EQ(market->currentSelectedFish, c) << "the middle of three sold: the third";
  EXPECT_EQ(market->currentSelectedItemSlibingIndex, 1);
  One().Sell();
  EXPECT_EQ(market->currentSelectedFish, a) << "the last one sold: the first";
  ASSERT_EQ(market->fishRows().size(), 1u);
  // The arrows go round the rows.
  market->SwipItem(0);
  EXPECT_EQ(market->currentSelectedFish, a);
}

TEST_F(MarketTest, AnEmptyNetShowsNothingToSell) {
  AddKeepNet({Catch("Roach", 0.3f)});
  AddKeepNet({}, "keepnet_10");
  OpenMarket();
  EXPECT_TRUE(market->viewFishContainer->activeSelf());
  SelectNet(1);
  EXPECT_TRUE(market->fishRows().empty());
  EXPECT_FALSE(market->viewFishContainer->activeSelf());
  EXPECT_FALSE(Shown(One()));
  EXPECT_FALSE(Shown(All()));
  EXPECT_EQ(Played(GameSounds::Clips::ButtonClick), 1);
}

// Stars come one by one; a fish shown while another's stars still come starts over, so the stars of two
// fish never mix on the star images.
TEST_F(MarketTest, StarsCountTheFishAgainstItsHeaviestAndNeverMix) {
  float heaviest = Species("Roach")->maxWeight;
  auto record = Catch("Roach", heaviest), half = Catch("Roach", heaviest / 2);
  AddKeepNet({record, half});
  OpenMarket();
  Seconds(2);
  EXPECT_EQ(StarsShown(), 5);
  EXPECT_EQ(StarsInMaxColour(), 5) << "five stars turn the bonus colour";
  EXPECT_EQ(FishMarket::StarCount(*half, 5), 2) << "2.5 stars go to the even 2";

  market->SelectPrevItem();  // the half-weight fish, while nothing is left of the first
  EXPECT_EQ(market->currentSelectedFish, half);
  EXPECT_EQ(StarsShown(), 0);
  Seconds(0.45);
  market->SelectNextItem();  // back to the heaviest one, mid-way through the stars
  Seconds(0.3);
  market->SelectPrevItem();
  Seconds(2);
  EXPECT_EQ(StarsShown(), 2);
  EXPECT_EQ(StarsInMaxColour(), 0);
}

TEST_F(MarketTest, TheFishModelIsSizedByItsWeightAndAnUnknownSpeciesHasNone) {
  auto pike = Catch("Pike", 2.0f);
  auto stray = Catch("Roach", 1.0f);
  stray->gameFishIndex = 999;
  stray->fishName = "Sunfish";
  AddKeepNet({pike, stray});
  OpenMarket();
  ASSERT_TRUE(market->currentViewItem);
  auto* size = market->currentViewItem->GetComponent<FishLWR>();
  ASSERT_NE(size, nullptr);
  EXPECT_GT(size->lenght, 50);
  EXPECT_NEAR(market->currentViewItem->transform()->localScale().x, size->lenght * 0.1f, 1e-4f);
  Seconds(1.5);  // the pike's model has arrived

  market->SelectNextItem();
  EXPECT_EQ(market->currentSelectedFish, stray);
  EXPECT_FALSE(market->currentViewItem) << "no model for a species the game does not know";
  EXPECT_EQ(market->fishRows()[1]->fishInfoText->text().rfind("Sunfish", 0), 0u);
  EXPECT_EQ(FishMarket::StarCount(*stray, 5), 0);
  Seconds(2);
  EXPECT_EQ(StarsShown(), 0);
  One().Sell();
  EXPECT_EQ(market->fishRows().size(), 1u);
}

TEST_F(MarketTest, TheScreenClosesTwoSecondsAfterTheLastFishIsSold) {
  AddKeepNet({Catch("Roach", 0.3f)});
  auto other = AddKeepNet({Catch("Roach", 0.4f)}, "keepnet_10");
  OpenMarket();
  One().Sell();
  Seconds(3);
  EXPECT_TRUE(hub->IsScreenOpen()) << "another net still holds a fish";
  market->SelectNet(other, false);
  One().Sell();
  Seconds(1.8);
  EXPECT_TRUE(hub->IsScreenOpen());
  EXPECT_TRUE(RunUntil([&] { return !hub->IsScreenOpen(); }, 1));
}

}  // namespace
}  // namespace screentest
