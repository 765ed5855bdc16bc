// The repair screen and its dialogs: what a repair costs, when it is paid, and which dialogs the screen
// shows for each way it is opened.
#include "engine/core/EngineAccess.h"
#include "game/core/GameItem.h"
#include "game/core/MessageBox.h"
#include "game/core/PlayerData.h"
#include "game/panel/repair/FixManager.h"
#include "game/panel/repair/ItemDamageMessage.h"
#include "tests/game/panel/PanelLocationFixture.h"

namespace repairtest {
namespace {

using paneltest::Kind;
using ItemPtr = std::shared_ptr<PlayerDataManager::PlayerItem>;

// The expected figures come from silver = price × 0.8 × (1 − condition), and gold = silver / 100
// rounded to a whole coin but no lower than 1. So 1250 at condition 0 gives 1000 silver and 10
// gold, while 30 at 0.99 gives 0.24 silver and still 1 gold.
TEST(RepairCostsTest, EightyPerCentOfTheSilverPriceByTheWearAndAHundredthOfThatInGold) {
  struct Case {
    float priceSilver, condition, silver, gold;
  };
  // The two rows that land on half a coin fix the rounding rule together: 2.5 going to 2 excludes
  // rounding halves up, and 3.5 going to 4 excludes cutting the fraction off.
  const Case cases[] = {
      {100, 0.5f, 40, 1},     // a gold coin at the least
      {100, 0, 80, 1},        //
      {1250, 0, 1000, 10},    //
      {312.5f, 0, 250, 2},    // 2.5 gold goes to the even 2
      {437.5f, 0, 350, 4},    // 3.5 goes to the even 4
      {30, 0.99f, 0.24f, 1},  // a scratch costs cents
      {60, 1, 0, 1},          // nothing to repair still shows a coin
  };
  for (const Case& c : cases) {
    auto costs = ItemDamageMessage::RepairCosts(c.priceSilver, c.condition);
    EXPECT_FLOAT_EQ(costs.silver, c.silver) << c.priceSilver << " at " << c.condition;
    EXPECT_FLOAT_EQ(costs.gold, c.gold) << c.priceSilver << " at " << c.condition;
  }
}

// Drives the "Fix" scene with one equipped item of each kind listed in SetUp. A test first writes
// the hand-over into `records` (fixType plus the set index, set item or inventory item that goes
// with it) and the balance, then calls OpenFix and works on the dialogs that appear.
class RepairTest : public paneltest::PanelLocationTest {
 protected:
  void SetUp() override {
    paneltest::PanelLocationTest::SetUp();
    FillSet(0, {{Kind::Rod, "rod_float_starter_360"}, {Kind::Reel, "reel_std_1000"}, {Kind::Line, "line_mono_012"},
                {Kind::Float, "float_waggler_1g"}, {Kind::Hook, "hook_18"}, {Kind::Bait, "bait_maggot"}});
    gamePanel->SelectPlayerSet(0);
    Frames(2);
  }
  std::shared_ptr<PlayerDataManager::PlayerSet> Set() const { return records->GetPlayerSetByIndex(0); }
  // Overwrites both balances, so a case in a loop never starts with what the previous one left.
  void Coins(float silver, float gold) {
    profile->playerSilverCoins = silver;
    profile->playerGoldCoins = gold;
  }
  // Opens "Fix" with the hand-over as it stands and waits until it has loaded.
  void OpenFix() {
    // The loops below open the screen again right after it closed, so a scene operation may still
    // be running. This waits at most 60 rounds for it and then loads anyway.
    for (int i = 0; i < 60 && GameManager::Instance()->IsSceneOperationUnderWay(); ++i) Frames(1);
    GameManager::Instance()->LoadScene("Fix");
    for (int i = 0; i < 30 && !Screen(); ++i) Frames(1);
    // A failed ASSERT leaves only this helper, not the calling test. That is why callers that need
    // a dialog assert the count from Dialogs() before they index into it.
    ASSERT_EQ(Screen(), true) << "the repair screen opens";
    Frames(2);
  }
  static bool Screen() {
    GameManager* hub = GameManager::Instance();
    return hub->IsScreenOpen() && hub->addectiveScene.name() == "Fix";
  }
  // Dialogs already marked for destruction can still be found, so they are left out and the count
  // means dialogs that stay. The pointers are plain ones: after running frames, call this again
  // instead of reusing an old vector.
  static std::vector<ItemDamageMessage*> Dialogs() {
    std::vector<ItemDamageMessage*> open;
    for (auto* d : engine::FindObjectsOfType<ItemDamageMessage>())
      if (!d->gameObject()->isDestroying()) open.push_back(d);
    return open;
  }
  // Frames until the dialogs are gone and the screen has closed (at most `limit`).
  bool ScreenClosesWithin(int limit) {
    // The screen is looked at before each frame, so one that is already closed costs no frames.
    // The check after the loop covers the last frame.
    for (int i = 0; i < limit; ++i) {
      if (!Screen()) return true;
      Frames(1);
    }
    return !Screen();
  }
  // Gives the first owned item with this catalogue id, or null. Two copies of one model could not
  // be told apart here.
  ItemPtr Owned(std::string_view catalogId) const {
    for (auto& item : records->playerItems)
      if (item->gameItemUniqueId == catalogId) return item;
    return nullptr;
  }
};

TEST_F(RepairTest, ARodAndAReelBrokenInTheFightGetADialogEachAndTheScreenStaysUntilBothAreGone) {
  Set()->setRod->condition = 0;
  Set()->setReel->condition = 0;
  Set()->setHook->condition = 0.5f;  // worn, not broken: no dialog after a fight
  // With this fixType the items are picked by the screen from the set whose index is in
  // setToFixItem; no single item is named.
  records->fixType = FixType::OnDamagedInSet;
  records->setToFixItem = 0;
  Coins(1000, 10);
  OpenFix();
  auto dialogs = Dialogs();
  ASSERT_EQ(dialogs.size(), 2u);
  EXPECT_EQ(dialogs[0]->labelText->text(), GameManager::GetTranslateText("ROD_DAMAGE"));
  EXPECT_EQ(dialogs[1]->labelText->text(), GameManager::GetTranslateText("REEL_DAMAGE"));
  // 30 × 0.8 × (1 − 0) = 24 silver. A hundredth of that is 0.24 gold, which the minimum lifts to
  // 1.
  EXPECT_EQ(dialogs[0]->silverCoinsCostText->text(), "24.00");  // 30 silver new
  EXPECT_EQ(dialogs[0]->goldCoinsCostText->text(), "1.00");

  dialogs[0]->FixForSilverCoins();
  // Long enough for the paid dialog to go, so the checks below show that the screen stays open for
  // the reel alone.
  Frames(60);
  EXPECT_FLOAT_EQ(Set()->setRod->condition, 1);
  EXPECT_FLOAT_EQ(profile->playerSilverCoins, 1000 - 24);
  EXPECT_EQ(Played(GameSounds::Clips::ItemFixed), 1);
  ASSERT_EQ(Dialogs().size(), 1u) << "the reel's dialog stays";
  EXPECT_TRUE(Screen());

  Dialogs()[0]->Close();
  EXPECT_TRUE(ScreenClosesWithin(90)) << "the last dialog gone, the screen closes itself";
  EXPECT_FLOAT_EQ(Set()->setReel->condition, 0) << "closing without paying repairs nothing";
  EXPECT_FLOAT_EQ(profile->playerGoldCoins, 10);
}

TEST_F(RepairTest, AHandOverWithNothingBrokenClosesTheScreenAtOnce) {
  records->fixType = FixType::OnDamagedInSet;
  records->setToFixItem = 0;
  OpenFix();
  EXPECT_TRUE(Dialogs().empty());
  // There is no dialog to wait for, hence 10 frames here against the 90 allowed elsewhere.
  EXPECT_TRUE(ScreenClosesWithin(10));
}

// A repair is paid once, and only while the item is still owned and still worn at the press.
TEST_F(RepairTest, ARepairIsPaidOnceAndOnlyForAnItemStillOwnedAndStillWorn) {
  struct Case {
    const char* name;
    // Runs after the dialog has shown its price and before the press, so the press has to look at
    // the item's present state.
    std::function<void(PlayerDataManager&, const ItemPtr&)> meanwhile;
    int presses;
    bool paid;
  };
  const Case cases[] = {
      {"one press", [](PlayerDataManager&, const ItemPtr&) {}, 1, true},
      {"pressed twice in a frame", [](PlayerDataManager&, const ItemPtr&) {}, 2, true},
      {"deleted meanwhile",
       [](PlayerDataManager& r, const ItemPtr& item) { r.DeleteItemEquipment(*item); }, 1, false},
      {"repaired meanwhile", [](PlayerDataManager&, const ItemPtr& item) { item->condition = 1; }, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto catalog = store->FindGameItem(Kind::Reel, "reel_std_2500");
    // Not the model in the set (reel_std_1000), so Owned() cannot return the equipped reel by
    // mistake.
    records->AddGameItemToInventory(*catalog);
    ItemPtr reel = Owned("reel_std_2500");
    ASSERT_NE(reel, nullptr);
    reel->condition = 0.5f;  // 150 silver new: 60.00 silver
    records->fixType = FixType::OnSelectedInventoryItem;
    records->inventoryItemToFix = reel;
    Coins(100, 0);
    OpenFix();
    ASSERT_EQ(Dialogs().size(), 1u);
    ItemDamageMessage* dialog = Dialogs()[0];
    EXPECT_EQ(dialog->silverCoinsCostText->text(), "60.00");
    c.meanwhile(*records, reel);
    // No frame runs between the presses, so the second one reaches the dialog before a frame could
    // remove it. Paid once, 100 − 60 leaves 40.
    for (int i = 0; i < c.presses; ++i) dialog->FixForSilverCoins();
    EXPECT_FLOAT_EQ(profile->playerSilverCoins, c.paid ? 40 : 100);
    if (c.paid) {
      EXPECT_FLOAT_EQ(reel->condition, 1);
    }
    EXPECT_TRUE(ScreenClosesWithin(90)) << "a dialog with nothing to repair goes";
    // Leaves no copy behind for Owned() to find in the next case. In the deleted case the item has
    // already left the inventory, but `reel` still shares ownership, so the reference stays valid.
    records->DeleteItemEquipment(*reel);
  }
}

// The cost is 30 × 0.8 × 0.5 = 12 silver, or 1 gold by the minimum. A balance of exactly 12 pays,
// 11.99 does not even with 5 gold at hand, and each currency is judged without regard to the
// other.
TEST_F(RepairTest, ABalanceShortOfTheCostOffersCoinsAndChangesNothingWhileAnEqualOnePays) {
  struct Case {
    float silver, gold;
    bool silverPress;
    bool paid;
  };
  // The rod at 0.5: 12.00 silver or 1 gold.
  const Case cases[] = {{12, 0, true, true}, {11.99f, 5, true, false}, {0, 1, false, true}, {50, 0, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.silver << " silver, " << c.gold << " gold, paying in "
                                    << (c.silverPress ? "silver" : "gold"));
    // A paid case leaves the rod at 1, so the wear is put back every time.
    Set()->setRod->condition = 0.5f;
    records->fixType = FixType::OnSelectedSetItem;
    records->setItemToFix = Set()->setRod;
    Coins(c.silver, c.gold);
    OpenFix();
    ASSERT_EQ(Dialogs().size(), 1u);
    ItemDamageMessage* dialog = Dialogs()[0];
    EXPECT_EQ(dialog->labelText->text(), GameManager::GetTranslateText("FIX"));
    if (c.silverPress) dialog->FixForSilverCoins();
    else dialog->FixForGoldCoins();
    Frames(2);
    EXPECT_FLOAT_EQ(Set()->setRod->condition, c.paid ? 1 : 0.5f);
    // In the paid cases the balance equals the cost, so the currency used drops to 0 and the other
    // keeps its amount.
    EXPECT_FLOAT_EQ(profile->playerSilverCoins, c.silverPress && c.paid ? 0 : c.silver);
    EXPECT_FLOAT_EQ(profile->playerGoldCoins, !c.silverPress && c.paid ? 0 : c.gold);
    bool offered = false;
    for (auto* box : engine::FindObjectsOfType<MessageBox>()) offered |= !box->gameObject()->isDestroying();
    EXPECT_EQ(offered, !c.paid) << "a short balance offers coins";
    // Clears the offer, so the next case does not count this one's box as its own.
    for (auto* box : engine::FindObjectsOfType<MessageBox>()) engine::Destroy(box->gameObject());
    // A refused payment leaves the dialog open, and the screen waits for it. A paid dialog goes by
    // itself.
    if (!c.paid) dialog->Close();
    EXPECT_TRUE(ScreenClosesWithin(90));
  }
}

// Repairs have one price for every account: a VIP pays the same silver and gold.
TEST_F(RepairTest, AVipAccountPaysTheSameForARepair) {
  for (bool vip : {false, true}) {
    SCOPED_TRACE(vip ? "VIP" : "not VIP");
    profile->isVipAccount = vip;
    // The previous round repaired the reel, so it is broken again: 40 × 0.8 = 32 silver, and 0.32
    // gold becomes 1.
    Set()->setReel->condition = 0;  // 40 silver new
    records->fixType = FixType::OnSelectedSetItem;
    records->setItemToFix = Set()->setReel;
    Coins(32, 0);
    OpenFix();
    ASSERT_EQ(Dialogs().size(), 1u);
    EXPECT_EQ(Dialogs()[0]->silverCoinsCostText->text(), "32.00");
    EXPECT_EQ(Dialogs()[0]->goldCoinsCostText->text(), "1.00");
    Dialogs()[0]->FixForSilverCoins();
    // The balance was exactly 32, so any discount for the VIP would leave silver over and fail
    // here.
    EXPECT_FLOAT_EQ(profile->playerSilverCoins, 0);
    EXPECT_TRUE(ScreenClosesWithin(90));
  }
}

}  // namespace
}  // namespace repairtest
