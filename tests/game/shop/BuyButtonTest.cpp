// The buy button on its own: the price it shows and charges (VIP halves, gold in whole coins), its locks,
// the balance check with the offer of coins, and what each kind of owner is handed.
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/shop/BuyButton.h"
#include "tests/game/shop/ScreenFixture.h"

namespace screentest {
namespace {

// Plays the seller of a licence. The count shows whether the button got as far as asking, and
// `grant` decides its answer, so a refusal can be told apart from a press that never came through.
class LicenceProbe : public engine::Component, public LicencePurchase {
 public:
  ENGINE_TYPE_NAME("LicenceProbe")
  int asked = 0;
  bool grant = true;
  bool BuyLicence() override {
    ++asked;
    return grant;
  }
};

// Plays a tournament card and keeps the coin type of each join in order. The call returns nothing,
// so the button learns no outcome from it.
class TournamentProbe : public engine::Component, public TournamentJoin {
 public:
  ENGINE_TYPE_NAME("TournamentProbe")
  std::vector<GameManager::CoinsType> joins;
  void JoinTournament(GameManager::CoinsType coinsType) override { joins.push_back(coinsType); }
};

// Builds buy buttons by hand, each with only the parts these tests read, and gives them a probe as
// owner. A test sets the account and the balance, calls Setup() with a permission value and a
// price, and then presses with Buy().
class BuyButtonTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // A screen for the boxes to show on.
    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::ui::RectTransform>();
    canvas->AddComponent<engine::ui::Canvas>();
    canvas->AddComponent<engine::ui::CanvasGroup>();
  }
  // A button with its price text, lock and VIP mark, owned by the probe object.
  BuyButton* Make(Coins coins, engine::GameObject* owner, bool tournament = false) {
    // The button gets one owner, in either tournamentPanel or countryInside, and that choice
    // decides whether a press joins a tournament or buys a licence. buyType is set here because
    // Setup() prices by currency.
    engine::GameObject* g = engine::GameObject::Create("BuyButton");
    g->AddComponent<engine::ui::Button>();
    auto* b = g->AddComponent<BuyButton>();
    b->buyType = coins;
    auto child = [&](const char* name) {
      engine::GameObject* c = engine::GameObject::Create(name);
      c->transform()->SetParent(g->transform(), false);
      return c;
    };
    b->valueText = child("Value")->AddComponent<engine::ui::Text>();
    b->lockImage = child("Lock")->AddComponent<engine::ui::Image>();
    b->discountVipLabel = child("Vip");
    (tournament ? b->tournamentPanel : b->countryInside) = owner;
    return b;
  }
  engine::GameObject* Owner() { return engine::GameObject::Create("Owner"); }
  static std::string Shown(const BuyButton& b) { return b.valueText->text(); }
  static bool Locked(const BuyButton& b) { return b.lockImage->gameObject()->activeSelf(); }
};

// A VIP pays half. Silver keeps its fraction, 15 becoming 7.5, while gold is cut to whole coins: 7
// / 2 = 3.5 gives 3, and 1 / 2 = 0.5 would give 0 but is held at 1. The rows for 3 and 7 rule out
// rounding to the nearest coin.
TEST_F(BuyButtonTest, PricesWithAndWithoutVip) {
  struct Case {
    Coins coins;
    float price;
    bool vip;
    const char* shown;
    float charged;
    bool discountMark;
  };
  const Case cases[] = {
      {Coins::Silver, 150, false, "150", 150, false},
      {Coins::Silver, 7.5f, false, "7.5", 7.5f, false},
      {Coins::Silver, 15, true, "7.5", 7.5f, true},
      {Coins::Silver, 0, true, "FREE", 0, false},  // nothing to halve
      {Coins::Gold, 60, false, "60", 60, false},
      {Coins::Gold, 60, true, "30", 30, true},
      {Coins::Gold, 1, true, "1", 1, true},  // never below one whole coin
      {Coins::Gold, 2, true, "1", 1, true},
      {Coins::Gold, 3, true, "1", 1, true},
      {Coins::Gold, 5, true, "2", 2, true},  // whole coins only
      {Coins::Gold, 7, true, "3", 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.price << (c.coins == Coins::Gold ? " gold" : " silver") << (c.vip ? ", VIP" : ""));
    profile->isVipAccount = c.vip;
    engine::GameObject* owner = Owner();
    owner->AddComponent<LicenceProbe>();
    BuyButton* b = Make(c.coins, owner);
    b->Setup(0, c.price);
    EXPECT_EQ(Shown(*b), c.shown);
    // coinsValue holds the amount after the discount, so the price shown and the price charged are
    // checked against each other.
    EXPECT_EQ(b->coinsValue, c.charged);
    EXPECT_EQ(b->discountVipLabel->activeSelf(), c.discountMark);
  }
}

TEST_F(BuyButtonTest, TooFewCoinsChangeNothingAndOfferCoins) {
  for (Coins coins : {Coins::Silver, Coins::Gold}) {
    SCOPED_TRACE(coins == Coins::Gold ? "gold" : "silver");
    // An offer left from the silver round would satisfy OfferShown() in the gold round. It is
    // destroyed at once, as no frame runs in between.
    if (auto* box = hub->currentMessageBox.get()) engine::DestroyImmediate(box->gameObject());
    // Both balances are one coin short of 60, so the other currency cannot make up the difference.
    profile->playerSilverCoins = 59;
    profile->playerGoldCoins = 59;
    engine::GameObject* owner = Owner();
    auto* licence = owner->AddComponent<LicenceProbe>();
    BuyButton* b = Make(coins, owner);
    b->Setup(0, 60);
    b->Buy();
    EXPECT_EQ(licence->asked, 0);
    EXPECT_EQ(profile->playerSilverCoins, 59);
    EXPECT_EQ(profile->playerGoldCoins, 59);
    EXPECT_TRUE(OfferShown());
    // Exactly the price is enough.
    (coins == Coins::Gold ? profile->playerGoldCoins : profile->playerSilverCoins) = 60;
    // Setup() is not called again, so the balance must be read at the press and not remembered
    // from it.
    b->Buy();
    EXPECT_EQ(licence->asked, 1);
    EXPECT_EQ(coins == Coins::Gold ? profile->playerGoldCoins : profile->playerSilverCoins, 0);
  }
}

TEST_F(BuyButtonTest, AnOwnerThatGrantsNothingIsPaidNothing) {
  profile->playerGoldCoins = 100;
  engine::GameObject* owner = Owner();
  auto* licence = owner->AddComponent<LicenceProbe>();
  // 100 gold covers the price of 60, so the refusal is the only thing that can stop the payment.
  // The owner must be asked before any coins are taken.
  licence->grant = false;
  BuyButton* b = Make(Coins::Gold, owner);
  b->Setup(0, 60);
  b->Buy();
  EXPECT_EQ(licence->asked, 1);
  EXPECT_EQ(profile->playerGoldCoins, 100);
}

TEST_F(BuyButtonTest, TournamentJoinsLockWithoutPermissionAndTakeNoFee) {
  profile->playerSilverCoins = 500;
  profile->playerGoldCoins = 5;
  engine::GameObject* owner = Owner();
  auto* card = owner->AddComponent<TournamentProbe>();
  // Both buttons belong to the same card, so the single join recorded below shows which of them
  // was pressed.
  BuyButton* silver = Make(Coins::Silver, owner, true);
  BuyButton* gold = Make(Coins::Gold, owner, true);
  // A quick tournament of a country without the licence: the silver join is locked, the gold one is not.
  silver->Setup(0, 100);
  gold->Setup(0, 1);
  EXPECT_TRUE(Locked(*silver));
  // The lock picture and the button's own state are checked separately: a lock drawn over a button
  // that still works would not be enough.
  EXPECT_FALSE(Pressable(silver));
  EXPECT_FALSE(Locked(*gold));
  EXPECT_TRUE(Pressable(gold));
  EXPECT_EQ(Shown(*silver), "100") << "no VIP price for a tournament";
  gold->Buy();
  ASSERT_EQ(card->joins.size(), 1u);
  EXPECT_EQ(card->joins[0], Coins::Gold);
  EXPECT_EQ(profile->playerGoldCoins, 5) << "the fee is taken when the server confirms";
  // With permission, or on a VIP account, the silver join opens.
  silver->Setup(1, 100);
  EXPECT_FALSE(Locked(*silver));
  EXPECT_TRUE(Pressable(silver));
  profile->isVipAccount = true;
  // Permission is 0 again, so only the VIP account can open the lock. The price stays 100 where a
  // licence would cost the VIP 50.
  silver->Setup(0, 100);
  EXPECT_FALSE(Locked(*silver));
  EXPECT_EQ(Shown(*silver), "100");
}

}  // namespace
}  // namespace screentest
