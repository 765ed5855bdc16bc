// Rod supports and keep nets placed on the bank by drag, picked up and moved, taken off again; the usable
// accessories taken into the hands.
#include <cmath>

#include "game/fishing/accessories/FishFinder.h"
#include "game/fishing/accessories/Groundbait.h"
#include "game/fishing/accessories/Slingshot.h"
#include "tests/game/fishing/accessories/AccessoryFixture.h"

namespace accessorytest {
namespace {

using Band = PlayerAccessoryManager::PlacementBand;

// Each row goes through BandOf and then the band's own Contains and PlacedHeight, so the height
// rules are checked without a world, an angler or an item.
TEST(PlacementBandTest, SupportsStandOnTheBankAndNetsLieOnTheWaterAimedAtTheBottom) {
  struct Case {
    Kind kind;
    float hitY;
    bool placed;
    float placedY;
  };
  // The rows sit on both sides of the edges, and the edges themselves are refused: a support
  // passes at -0.19 but not at -0.2, a net at -0.01 but not at 0. The far heights, 100 and -100,
  // show that both bands are also closed at their other end.
  const Case cases[] = {
      {Kind::RodSupport, 0.6f, true, 0.6f},     // the bank
      {Kind::RodSupport, -0.19f, true, -0.19f},  // the water's edge, up to 0.2 m under
      {Kind::RodSupport, -0.2f, false, 0},       // over the water
      {Kind::RodSupport, 100.0f, false, 0},
      {Kind::FishNet, -3.0f, true, 0.0f},  // on the surface whatever the depth
      {Kind::FishNet, -0.01f, true, 0.0f},
      {Kind::FishNet, 0.0f, false, 0},  // the bank
      {Kind::FishNet, -100.0f, false, 0},
  };
  for (const Case& c : cases) {
    auto band = PlayerAccessoryManager::BandOf(c.kind);
    ASSERT_TRUE(band.has_value());
    EXPECT_EQ(band->Contains(c.hitY), c.placed) << StoreManager::ItemTypeName(c.kind) << " at " << c.hitY;
    // PlacedHeight is asked only for a height the band contains; the 0 in the refused rows is
    // filler. A support keeps the height it was dropped at, while a net hit at -3 comes up to 0.
    if (c.placed) {
      EXPECT_FLOAT_EQ(band->PlacedHeight(c.hitY), c.placedY);
    }
  }
  // An empty optional means the kind has no place on the ground at all, which is different from a
  // band that refuses one height.
  for (Kind other : {Kind::Signalizer, Kind::Groundbait, Kind::Slingshot, Kind::FishFinder})
    EXPECT_FALSE(PlayerAccessoryManager::BandOf(other).has_value()) << StoreManager::ItemTypeName(other);
}

TEST_F(AccessoryTest, ASupportIsPlacedFacingTheAnglerWornOnceAndPickedUpAndMovedForNothing) {
  auto item = Own(Kind::RodSupport, "rodpod_three");
  // The angler is turned before the drop because the support takes its yaw from him when it is
  // placed.
  Face(20);
  AccessoryDropItem* placed = Place(item, {0.4f, 0.5f, -0.8f});
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->playerItem, item) << "the very inventory record";
  EXPECT_TRUE(Vector3::Approximately(placed->transform()->position(), {0.4f, 0.5f, -0.8f}));
  EXPECT_NEAR(placed->transform()->eulerAngles().y, 20, 1e-3) << "it faces the way the angler faces";
  ASSERT_EQ(placement->listUsedAccessory.size(), 1u);
  EXPECT_EQ(placement->currentHeldAccessory.get(), nullptr);
  EXPECT_EQ(Played(GameSounds::Clips::FishNetDrop), 1);
  // The first placing takes between 0.001 and 0.005 of the condition, so an item left at 0.997 has
  // worn by 0.003. The small margin on the upper limit allows for float rounding in the
  // subtraction from 1.
  const float wear = 1 - item->condition;
  EXPECT_GE(wear, 0.001f);
  EXPECT_LE(wear, 0.005f + 1e-6f);

  // Picked up again, even from a point over the water, and moved: the same object, no new wear.
  placement->CreateAccessoryOnTerrain(item, {0, -1.5f, 3});
  // Picking up is not bound by the band: a height of -1.5 would refuse a new support, yet the item
  // that is already out comes into the hand.
  EXPECT_EQ(placement->currentHeldAccessory.get(), placed);
  AccessoryDropItem* moved = Place(item, {-0.5f, 0.5f, -1.0f});
  EXPECT_EQ(moved, placed);
  EXPECT_TRUE(Vector3::Approximately(placed->transform()->position(), {-0.5f, 0.5f, -1.0f}));
  EXPECT_EQ(placement->listUsedAccessory.size(), 1u);
  EXPECT_EQ(Count("RodPod"), 1);
  // The wear is compared with the amount from the first placing, so a second charge, however
  // small, would show here.
  EXPECT_FLOAT_EQ(1 - item->condition, wear);

  // Dragged over the water it stays at its last spot on the bank.
  for (int i = 0; i < 2; ++i) {
    // The first call picks the support up and the second goes on with the same drag. Both points
    // are below the band, so neither may move it. It is still held after the loop, which the
    // DestroyHeldAccessory call below relies on.
    placement->CreateAccessoryOnTerrain(item, {0, -1.5f, 2});
    Frames(1);
  }
  EXPECT_TRUE(Vector3::Approximately(placed->transform()->position(), {-0.5f, 0.5f, -1.0f}));

  // Back over the accessory window: out of the world, still the player's.
  placement->DestroyHeldAccessory();
  Frames(1);
  EXPECT_TRUE(placement->listUsedAccessory.empty());
  EXPECT_EQ(Count("RodPod"), 0);
  EXPECT_TRUE(Owned(item));
}

TEST_F(AccessoryTest, AKeepNetLiesOnTheWaterCostsNothingToPlaceAndGoesBackWithItsWidget) {
  auto item = Own(Kind::FishNet, "keepnet_10");
  // A height of 0.5 is above the net's band, so no object comes back. The same item is then placed
  // from a valid point, which shows that a refused drop does not use it up.
  EXPECT_EQ(Place(item, {0, 0.5f, -1}), nullptr) << "not on the bank";
  AccessoryDropItem* placed = Place(item, {0.3f, -1.4f, 0.6f});
  ASSERT_NE(placed, nullptr);
  // Only the height is changed, from -1.4 to the surface at 0; x and z stay where the pointer hit.
  EXPECT_TRUE(Vector3::Approximately(placed->transform()->position(), {0.3f, 0, 0.6f}));
  EXPECT_FLOAT_EQ(item->condition, 1) << "no wear at placing";
  // The net's info widget appears only once frames have run with the angler near, so it cannot be
  // read straight after placing.
  Frames(2);
  FishNet* net = placed->gameObject()->GetComponent<FishNet>();
  ASSERT_NE(net, nullptr);
  ASSERT_NE(net->currentFishNetInfoUI.get(), nullptr) << "the angler stands at it";
  // The removal starts from the widget, and the checks below follow it through to the world
  // object, the placement's list and the inventory.
  net->currentFishNetInfoUI->UnUseFishNet();
  Frames(1);
  EXPECT_EQ(Count("FishNet"), 0);
  EXPECT_TRUE(placement->listUsedAccessory.empty());
  EXPECT_TRUE(Owned(item)) << "the item is back in the inventory";
}

TEST_F(AccessoryTest, TheFinderIsTakenOnceOverWaterAndAWornOutItemIsNeverUsed) {
  auto finder = Own(Kind::FishFinder, "fishfinder_basic");
  placement->UseAccessoryOnWater(finder, {0, 0.4f, -1});
  EXPECT_EQ(angler->assignFishFinder.get(), nullptr) << "over dry ground";
  placement->UseAccessoryOnWater(finder, {0, -1.5f, 3});
  FishFinder* held = angler->assignFishFinder.get();
  ASSERT_NE(held, nullptr);
  // The point differs from the last one, but the held pointer must stay the same: a drag calls
  // this again and again and must not build a new finder each time.
  placement->UseAccessoryOnWater(finder, {1, -1.5f, 4});
  EXPECT_EQ(angler->assignFishFinder.get(), held) << "further drags leave the held one be";

  auto slingshot = Own(Kind::Slingshot, "slingshot_20");
  // The same slingshot is refused at condition 0 and accepted at 0.5 by the same call, so the
  // condition alone decides.
  slingshot->condition = 0;
  placement->UseAccessory(slingshot);
  EXPECT_EQ(angler->assignSlingshot.get(), nullptr);
  slingshot->condition = 0.5f;
  placement->UseAccessory(slingshot);
  EXPECT_NE(angler->assignSlingshot.get(), nullptr);

  auto bait = Own(Kind::Groundbait, "groundbait_roach");
  bait->condition = 0;
  // The hands are emptied first, so that the slingshot taken above cannot be what keeps the
  // groundbait out of them.
  angler->DestroySlingshot();
  placement->UseAccessoryOnWater(bait, {0, 0, 4});
  EXPECT_EQ(angler->assignGroundbait.get(), nullptr);
}

}  // namespace
}  // namespace accessorytest
