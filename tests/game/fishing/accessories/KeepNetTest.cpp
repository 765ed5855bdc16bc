// Keep nets on the water: when one is at hand the catch panel offers to keep a landed fish in it, up to its
// capacity; every fish that swims in wears it; a net that is worn out or no longer the player's leaves the
// bank and takes no fish.
#include "game/core/MessageBox.h"
#include "game/panel/FishInfoPanel.h"
#include "tests/game/fishing/accessories/AccessoryFixture.h"

namespace accessorytest {
namespace {

using Stage = FishController::FishStage;
using paneltest::FishingMode;

TEST(KeepNetReachTest, TheNetIsAtHandWithinThreeMetresFacingItWithTheHeightCounted) {
  struct Case {
    const char* what;
    bool modeAllows;
    Vector3 net;
    float anglerYaw;
    bool atHand;
  };
  // The limit is strict, so exactly 3 m is already too far. In the second row the height counts:
  // the root of 2.9² + 3.1² is about 4.2 m, although the net is only 2.9 m ahead.
  const Case cases[] = {
      {"2.9 m ahead at the angler's height", true, {0, 0, 2.9f}, 0, true},
      {"2.9 m ahead, far below a high bank", true, {0, -3.1f, 2.9f}, 0, false},
      {"3 m ahead", true, {0, 0, 3.0f}, 0, false},
      {"the angler turned 50 degrees", true, {0, 0, 2}, 50, false},
      {"a mode that does not reach", false, {0, 0, 1}, 0, false},
  };
  for (const Case& c : cases) {
    // The nets lie straight ahead along z and face that way too, so the yaw alone is the angle by
    // which the angler is turned off.
    Vector3 facing = engine::Quaternion::Euler(0, c.anglerYaw, 0) * Vector3::forward();
    EXPECT_EQ(FishNet::InReach(c.modeAllows, {0, 0, 0}, facing, c.net, Vector3::forward()), c.atHand) << c.what;
  }
}

class KeepNetTest : public AccessoryTest {
 protected:
  void SetUp() override {
    AccessoryTest::SetUp();
    netItem = Own(Kind::FishNet, "keepnet_10");
    AccessoryDropItem* placed = Place(netItem, {0.3f, -1.4f, 0.6f});
    ASSERT_NE(placed, nullptr);
    net = placed->gameObject()->GetComponent<FishNet>();
    FillFloatSet(0);
    gamePanel->SelectPlayerSet(0);
    // HoldFish hangs its fish on the angler's assigned rod, so without a rigged one the tests
    // cannot go on.
    ASSERT_NE(RiggedRod(), nullptr);
  }
  // A landed fish of `weight` kg in the angler's hand, with the catch panel the game panel hosts for it.
  FishInfoPanel* HoldFish(float weight) {
    // Builds the landed state by hand instead of playing a bite: the fish in the left hand, the
    // mode, the rod's fish and the stage are all set before the controller is told to hold it. The
    // member is replaced on each call, so FishReachesTheNet follows the latest fish.
    fish = StillFish(weight, {0, 1, 4});
    fish->SetEnabled(true);
    fish->transform()->SetParent(angler->GetLeftHandContiner(), false);
    Controller()->fishingMode = FishingMode::GetFish;
    angler->assignRod->currentFish = fish;
    fish->fishStage = Stage::Get;
    Controller()->SetFishToHandHeld();
    Frames(3);
    return gamePanel->GetCurrentFishPanel();
  }
  static bool OffersKeep(FishInfoPanel* p) { return p->OptionButton[FishInfoPanel::kKeep]->gameObject()->activeSelf(); }
  void AlreadyHolds(float kilograms) {
    auto held = std::make_shared<PlayerDataManager::CatchFish>();
    held->weight = kilograms;
    // Goes straight into the item's list, past the panel and the swim, so it only fills the net.
    netItem->AddCatchFish(held);
  }
  // Frames until the kept fish has swum into the net and gone.
  bool FishReachesTheNet() {
    // The Ref turns null when the fish is destroyed at the end of its swim. After 600 frames, ten
    // seconds, the wait gives up and returns false.
    engine::Ref<FishController> ref = fish;
    for (int i = 0; i < 600 && ref.get(); ++i) Frames(1);
    return !ref.get();
  }

  ItemPtr netItem;
  FishNet* net = nullptr;
  FishController* fish = nullptr;
};

TEST_F(KeepNetTest, ANetAtHandIsOfferedAndTheFishSwimsInAndWearsItByItsWeight) {
  FishInfoPanel* panel = HoldFish(2.0f);
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(net->IsAtHand());
  EXPECT_NE(net->currentFishNetInfoUI.get(), nullptr);
  EXPECT_TRUE(OffersKeep(panel));
  EXPECT_EQ(panel->currentFishNet, netItem);

  panel->PutToFishNetButton();
  // The catch is on the item's list as soon as the button call returns, before any frame of the
  // swim.
  ASSERT_EQ(netItem->CatchFishList.size(), 1u);
  ASSERT_TRUE(FishReachesTheNet());
  const float wear = 1 - netItem->condition;
  // For 2 kg the wear lies between 0.002 and 0.010; the extra millionth absorbs float rounding.
  EXPECT_GE(wear, 0.001f * 2.0f - 1e-6f);
  EXPECT_LE(wear, 0.005f * 2.0f + 1e-6f) << "0.001 to 0.005 a kilogram";
  EXPECT_EQ(Played(GameSounds::Clips::FishPutToNet), 1);
  EXPECT_TRUE(Owned(netItem));
}

TEST_F(KeepNetTest, TheLastFishThatFitsGoesInAndTheFirstThatDoesNotIsRefused) {
  struct Case {
    float held, fish;
    bool kept;
  };
  // The net takes 10 kg with the limit included: 9 + 1 = 10 goes in, 9 + 1.01 = 10.01 does not.
  // The 9 kg are one entry, so the list ends at two or stays at one.
  for (const Case c : {Case{9, 1.0f, true}, Case{9, 1.01f, false}}) {
    // Both cases share one net, so the first case's fish must be out before the second is weighed.
    netItem->CatchFishList.clear();
    AlreadyHolds(c.held);
    FishInfoPanel* panel = HoldFish(c.fish);
    ASSERT_NE(panel, nullptr);
    panel->PutToFishNetButton();
    EXPECT_EQ(netItem->CatchFishList.size(), c.kept ? 2u : 1u) << c.fish;
    // A refusal leaves the flag down, so the panel can still be answered, here by letting the fish
    // go.
    EXPECT_EQ(panel->isButtonPressed, c.kept) << c.fish;
    GameManager* hub = GameManager::Instance();
    if (!c.kept) {
      ASSERT_NE(hub->currentMessageBox.get(), nullptr);
      EXPECT_EQ(hub->currentMessageBox->text(), GameManager::GetTranslateText("FISHNET_ISFULL"));
      EXPECT_TRUE(OffersKeep(panel)) << "the panel keeps offering";
      panel->GoAwayButton();
    }
    // The wait stands first in the condition, so it also runs for the refused fish, whose outcome
    // is not judged.
    ASSERT_TRUE(FishReachesTheNet() || !c.kept);
    // The angler has to be back at idle before the next HoldFish puts a new fish in his hand.
    Controller()->SetIdle();
    Frames(60);
  }
}

TEST_F(KeepNetTest, ANetIsAtHandOnlyWhilePlacedInReachAndItsItemIsStillThePlayers) {
  FishInfoPanel* panel = HoldFish(0.5f);
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(OffersKeep(panel));

  // The same open panel is read throughout: the offer follows the angler's turn away and back
  // without a new panel.
  Face(90);
  Frames(2);
  EXPECT_FALSE(net->IsAtHand());
  EXPECT_FALSE(OffersKeep(panel)) << "walked away from it";
  Face(0);
  Frames(2);
  EXPECT_TRUE(OffersKeep(panel));

  // Picked up and under the finger it is not on the bank.
  placement->CreateAccessoryOnTerrain(netItem, {0.3f, -1.4f, 0.6f});
  Frames(2);
  EXPECT_FALSE(OffersKeep(panel));
  placement->EndDrag();
  Frames(2);
  EXPECT_TRUE(OffersKeep(panel));

  // Its item gone from the inventory, the net leaves the bank.
  records->DeleteItemEquipment(*netItem);
  Frames(2);
  // The net's object is gone by now, so the checks go through the count and the list and no longer
  // through the net pointer.
  EXPECT_EQ(Count("FishNet"), 0);
  EXPECT_TRUE(placement->listUsedAccessory.empty());
  EXPECT_FALSE(OffersKeep(panel));
  EXPECT_EQ(panel->currentFishNet, nullptr);
}

TEST_F(KeepNetTest, ANetWornOutByAFishLeavesTheBankWithItsFishAndTakesNoMore) {
  // A 1 kg fish wears at least 0.001, twice what is left, so the net breaks whichever wear is
  // drawn.
  netItem->condition = 0.0005f;
  FishInfoPanel* panel = HoldFish(1.0f);
  ASSERT_NE(panel, nullptr);
  panel->PutToFishNetButton();
  ASSERT_TRUE(FishReachesTheNet());
  EXPECT_FALSE(Owned(netItem)) << "the item left the inventory with the fish in it";
  EXPECT_EQ(Played(GameSounds::Clips::DamageAccessory), 1);
  EXPECT_EQ(Played(GameSounds::Clips::FishPutToNet), 0);
  GameManager* hub = GameManager::Instance();
  ASSERT_NE(hub->currentMessageBox.get(), nullptr);
  EXPECT_EQ(hub->currentMessageBox->text(), GameManager::GetTranslateText("FISHNET_DESTROYED"));
  Frames(2);
  EXPECT_EQ(Count("FishNet"), 0);
  EXPECT_TRUE(placement->listUsedAccessory.empty());

  Controller()->SetIdle();
  Frames(60);
  // At 0.3 kg the weight cannot be the reason for a refusal; what is missing is the net.
  FishInfoPanel* next = HoldFish(0.3f);
  ASSERT_NE(next, nullptr);
  EXPECT_FALSE(OffersKeep(next));
  EXPECT_EQ(next->currentFishNet, nullptr);
}

}  // namespace
}  // namespace accessorytest
