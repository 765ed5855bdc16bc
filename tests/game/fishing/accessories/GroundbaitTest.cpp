// Groundbait balls thrown by hand or shot with the slingshot: their flight, the fish zone of the
// groundbait's species where they come down on the water, none on land; the slingshot's loading, aim and
// shot.
#include <cmath>

#include "engine/core/EngineAccess.h"
#include "game/fishing/EquipmentDropItemTarget.h"
#include "game/fishing/accessories/Groundbait.h"
#include "game/fishing/accessories/Slingshot.h"
#include "game/fishing/accessories/SlingshotDragBone.h"
#include "game/fishing/fish/FishManager.h"
#include "game/fishing/fish/FishZoneGroundbait.h"
#include "game/panel/equipment/AccessoryItemSelect.h"
#include "game/panel/overlays/SlingshotPanelUi.h"
#include "tests/game/fishing/accessories/AccessoryFixture.h"

namespace accessorytest {
namespace {

TEST(GroundbaitFlightTest, ABallFliesAtTheDistanceLeftPerSecondBetweenEightAndFifteen) {
  // The speed is the distance left, held between 8 and 15: 30 and 15.5 both give 15, 10 stays 10,
  // and 3 or even 0 give 8, so the speed does not fade to nothing as the ball nears its target.
  const std::pair<float, float> cases[] = {{30, 15}, {15.5f, 15}, {10, 10}, {8, 8}, {3, 8}, {0, 8}};
  for (auto [remaining, speed] : cases) EXPECT_FLOAT_EQ(Groundbait::FlightSpeed(remaining), speed) << remaining;
}

class GroundbaitTest : public AccessoryTest {
 protected:
  void SetUp() override {
    AccessoryTest::SetUp();
    manager = engine::GameObject::Create("FishManager")->AddComponent<FishManager>();
    // With the map's own list emptied, the groundbait's zone is the one source of fish these tests
    // set up, which the lookup in the first test relies on.
    manager->fishOnMapWater.clear();
    Frames(1);
  }
  // A ball of the item's own template let go at `from` toward `to`.
  Groundbait* Throw(const ItemPtr& item, Vector3 from, Vector3 to) {
    // No frame runs in here, so the ball's first step already finds its item, start, target and
    // stage in place. This way round the hand and the slingshot also leaves the item's amount
    // alone.
    engine::GameObject* g = engine::Instantiate(*item->GetGameItem()->gameplayTemplate.Get());
    auto* ball = g->GetComponent<Groundbait>();
    ball->playerItem = item;
    g->transform()->SetPosition(from);
    ball->dstPosition = to;
    ball->stage = Groundbait::Stage::Throw;
    return ball;
  }
  // Takes a Ref, not a bare pointer, because the ball is destroyed while the frames run and the
  // Ref then reads null. Sixty frames count as a second, so 5 seconds wait for at most 300 frames
  // and end early once the ball is gone.
  bool Gone(engine::Ref<Groundbait> ball, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60) && ball.get(); ++i) Frames(1);
    return !ball.get();
  }
  std::vector<FishZoneGroundbait*> Zones() const { return engine::FindObjectsOfType<FishZoneGroundbait>(); }

  FishManager* manager = nullptr;
};

TEST_F(GroundbaitTest, ABallOnTheWaterMakesAZoneOfItsGroundbaitsSpeciesAndOneOnLandNone) {
  auto bream = Own(Kind::Groundbait, "groundbait_bream");
  // The target hangs 4 m over the water, so the ball first flies to it and then drops. The zone
  // therefore keeps the target's x and z, while its height comes from the surface: 0 + 1 = 1, not
  // 4.
  engine::Ref<Groundbait> ball = Throw(bream, {0, 1.5f, -1.5f}, {0.5f, 4, 6});
  ASSERT_TRUE(Gone(ball, 5));
  auto zones = Zones();
  ASSERT_EQ(zones.size(), 1u);
  FishZoneGroundbait* zone = zones[0];
  EXPECT_NEAR(zone->transform()->position().y, 1, 0.3f) << "1 m above where it came down";
  EXPECT_NEAR(zone->transform()->position().x, 0.5f, 0.05f);
  EXPECT_NEAR(zone->transform()->position().z, 6, 0.05f);
  const auto& accepted = bream->GetGameItem()->groundbaitItemDetail;
  // The sizes must match before the loop, which reads both lists by the same index: the zone holds
  // one entry for each accepted fish, in the same order.
  ASSERT_EQ(zone->fishOnZone.size(), accepted.acceptFish.size());
  for (size_t i = 0; i < accepted.acceptFish.size(); ++i) {
    EXPECT_EQ(zone->fishOnZone[i].fish, accepted.acceptFish[i].fish);
    EXPECT_FLOAT_EQ(zone->fishOnZone[i].biteChance, static_cast<float>(accepted.fishEfficacy));
    // The largest weight may differ from entry to entry, so only its range is checked, with both
    // ends allowed.
    EXPECT_GE(zone->fishOnZone[i].maxWeight, accepted.fishWeightRange.x);
    EXPECT_LE(zone->fishOnZone[i].maxWeight, accepted.fishWeightRange.y);
  }
  ASSERT_EQ(manager->fishZonesGroundbiat.size(), 1u);
  // This point lies 0.5 m along z from the zone's centre and about 1.5 m below it, so the lookup
  // has to reach under the surface and not just match the centre.
  auto found = manager->GetRandomFishFromZones({0.5f, -0.5f, 6.5f});
  ASSERT_TRUE(found.has_value()) << "the bite decision finds the zone's fish there";
  EXPECT_NE(std::find_if(accepted.acceptFish.begin(), accepted.acceptFish.end(),
                         [&](const FishInWater& e) { return e.fish == found->fish; }),
            accepted.acceptFish.end());
  EXPECT_EQ(Count("WaterSplash"), 1);

  // Shot onto the bank: no zone, and a few seconds later the ball is gone.
  engine::Ref<Groundbait> onLand = Throw(bream, {0, 1.5f, -1.5f}, {0.3f, 2.5f, -4});
  // The wait runs its full 120 frames here: a ball on land outlives its landing, and the two
  // checks after this one still need it alive.
  EXPECT_FALSE(Gone(onLand, 2));
  EXPECT_TRUE(onLand->IsFalling());
  EXPECT_GT(onLand->transform()->position().y, 0.4f) << "it lies on the bank";
  EXPECT_TRUE(Gone(onLand, Groundbait::kOnLandSeconds + 1));
  // The one zone left is the first ball's, so the ball on the bank added none.
  EXPECT_EQ(Zones().size(), 1u);
}

TEST_F(GroundbaitTest, TheSlingshotTakesAShotsWorthFromTheStackAsTheHandDoesAndShootsFromThePanel) {
  auto roach = Own(Kind::Groundbait, "groundbait_roach");
  // Kept because each ball taken lowers the amount on the record itself; the later checks all
  // count from this start.
  const float full = roach->amount;
  // A ball in the hand.
  placement->UseAccessoryOnWater(roach, {0, 0, 4});
  ASSERT_NE(angler->assignGroundbait.get(), nullptr);
  EXPECT_FLOAT_EQ(roach->amount, full - Ostrel::player::PlayerManager::kGroundbaitBallWeight);
  // Clearing the hand gives nothing back to the stack, which is why the slingshot's ball below
  // brings the amount to two balls' weight under the start.
  angler->DestroyGroundbait();
  Frames(1);

  placement->UseAccessory(Own(Kind::Slingshot, "slingshot_20"));
  Slingshot* slingshot = angler->assignSlingshot.get();
  ASSERT_NE(slingshot, nullptr);
  gamePanel->OpenAccessoryWindow();
  Frames(2);
  // Listing the groundbait is what brings up the ghost in the pouch, so the slingshot has to be in
  // the hand before this.
  gamePanel->currentAccessoryItemSelect->GetComponent<AccessoryItemSelect>()->CreateItems(Kind::Groundbait);
  Frames(3);
  ASSERT_NE(slingshot->groundbaitGhost.get(), nullptr) << "its pouch offers a place for a ball";
  SlingshotPanelUi* controls = slingshot->slingshotPanel.get();
  ASSERT_NE(controls, nullptr);
  slingshot->AssignGroundbait(roach);
  EXPECT_FLOAT_EQ(roach->amount, full - 2 * Ostrel::player::PlayerManager::kGroundbaitBallWeight);
  Groundbait* ball = slingshot->LoadedBall();
  ASSERT_NE(ball, nullptr);
  // With a ball already loaded the call must leave the stack alone, otherwise a third ball's
  // weight would be missing.
  slingshot->AssignGroundbait(roach);
  EXPECT_FLOAT_EQ(roach->amount, full - 2 * Ostrel::player::PlayerManager::kGroundbaitBallWeight) << "one ball at a time";

  // Let go after a tenth of a second: too weak, nothing flies, the cursor stays.
  controls->ShootButton();
  Frames(6);
  controls->ShootRelease();
  Frames(2);
  EXPECT_EQ(slingshot->LoadedBall(), ball);
  EXPECT_NE(slingshot->currentShotCursor.get(), nullptr);

  // A full second: half the slingshot's range ahead, 1 m above it.
  controls->ShootButton();
  Frames(60);
  // The press starts a new charge and the power grows while the button is held, so 60 frames bring
  // it to 0.5. The earlier short press must not add to it.
  EXPECT_NEAR(controls->shotPower, 0.5f, 0.01f);
  Vector3 aim = ball->dstPosition - slingshot->transform()->position();
  EXPECT_NEAR(aim.y, 1, 0.3f);
  Vector3 ahead = angler->transform()->forward();
  // Both directions are flattened to y = 0, so the metre of height in the aim does not count
  // towards the angle.
  EXPECT_LT(Vector3::Angle({aim.x, 0, aim.z}, {ahead.x, 0, ahead.z}), 20) << "it shoots where the angler faces";
  // Half power on a range of 20 puts the target 0.5 * 20 = 10 m away, measured along the ground.
  EXPECT_NEAR(std::hypot(aim.x, aim.z), 0.5f * 20, 0.5f);
  controls->ShootRelease();
  EXPECT_EQ(slingshot->currentShotCursor.get(), nullptr);
  // Taken before the next frame runs, since the bare pointer is no good once the ball has come
  // down and been destroyed.
  engine::Ref<Groundbait> shot = ball;
  ASSERT_TRUE(Gone(shot, 6));
  EXPECT_EQ(Zones().size(), 1u);
  EXPECT_EQ(slingshot->LoadedBall(), nullptr);
  slingshot->AssignGroundbait(roach);
  EXPECT_NE(slingshot->LoadedBall(), nullptr) << "loaded again once the shot ball is gone";
}

TEST_F(GroundbaitTest, ThePulledBandAimsByItsPullAndShootsWhenItSpringsHome) {
  placement->UseAccessory(Own(Kind::Slingshot, "slingshot_30"));
  Slingshot* slingshot = angler->assignSlingshot.get();
  ASSERT_NE(slingshot, nullptr);
  Frames(2);
  slingshot->AssignGroundbait(Own(Kind::Groundbait, "groundbait_carp"));
  Groundbait* ball = slingshot->LoadedBall();
  SlingshotDragBone* band = slingshot->slingshotDragBone.get();
  ASSERT_TRUE(ball && band);
  // Read before the pull, as the power and the return home are both measured from this point.
  const Vector3 rest = band->RestLocalPosition();
  // A finger on the band pulls it sideways on the screen, once the slingshot is up in the hand.
  Frames(70);
  // The camera stands still, so this screen point stays a valid start for the whole drag.
  Vector3 at = camera->WorldToScreenPoint(band->transform()->position());
  finger->MoveMouse({at.x, at.y});
  finger->PressMouse();
  Frames(1);
  ASSERT_TRUE(band->IsHeld()) << "the press lands on the band";
  // The pull is spread over six frames, ending 60 pixels to the side, so that the band sees a
  // moving finger and not a single jump.
  for (int i = 1; i <= 6; ++i) {
    finger->MoveMouse({at.x - 10.0f * i, at.y + 30.0f});
    Frames(1);
  }
  Frames(1);  // the aim follows the pull a frame later
  EXPECT_GT(band->shootPower, 0);
  // The power is simply the band's distance from rest in its own local space, so it needs no
  // separate timer as the panel's button does.
  EXPECT_NEAR(band->shootPower, Vector3::Distance(band->transform()->localPosition(), rest), 1e-4f);
  // The expected target is worked out again from the slingshot's place and direction, the pull and
  // the range of 30. The 0.3 leaves room for the hand's movement between frames.
  EXPECT_TRUE(Vector3::Approximately(ball->dstPosition,
                                     Slingshot::AimPoint(slingshot->transform()->position(), slingshot->transform()->forward(),
                                                         band->shootPower, 30),
                                     0.3f));
  finger->ReleaseMouse();
  Frames(1);
  EXPECT_TRUE(band->isShot);
  // Letting go only starts the shot; the flag falls when the band is home. The limit of 120 frames
  // makes a band that never returns fail the next check instead of hanging the test.
  for (int i = 0; i < 120 && band->isShot; ++i) Frames(1);
  EXPECT_FALSE(band->isShot);
  Frames(40);
  EXPECT_TRUE(Vector3::Approximately(band->transform()->localPosition(), rest, 1e-3f)) << "home after the shot's kick";
  EXPECT_EQ(slingshot->LoadedBall(), nullptr) << "the ball flies";
}

}  // namespace
}  // namespace accessorytest
