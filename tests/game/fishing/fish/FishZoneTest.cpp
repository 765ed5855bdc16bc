// Where the species of a bite come from: the water, the fish zones, the groundbait zones and the depth.
#include <map>

#include "game/fishing/fish/FishZoneGroundbait.h"
#include "tests/game/fishing/fish/FishFixture.h"

namespace fishtest {
namespace {

class FishZoneTest : public FishTest {
 protected:
  // Setup fills the zone's entries from the groundbait at once, so a test can read them without
  // stepping a frame.
  FishZoneGroundbait* MakeGroundbaitZone(engine::Vector3 at, float radius, std::string_view groundbait) {
    auto* g = engine::GameObject::Create("GroundbaitZone");
    g->transform()->SetPosition(at);
    g->transform()->SetLocalScale({radius, 0, 0});
    auto* zone = g->AddComponent<FishZoneGroundbait>();
    zone->Setup(Item(StoreManager::ItemType::Groundbait, groundbait).get());
    return zone;
  }
  // A draw that finds no species adds nothing, so the counts can sum to less than `times`.
  std::map<std::string, int> Draws(FishManager* m, engine::Vector3 at, int times) {
    std::map<std::string, int> count;
    for (int i = 0; i < times; ++i)
      if (auto e = m->GetRandomFishFromZones(at)) ++count[e->fish->assetName];
    return count;
  }
};

TEST_F(FishZoneTest, AZoneReachesTheLengthOfItsScaleOnTheWater) {
  FishZone* zone = MakeZone({10, 0, 0}, 0, {});
  // The length of (3, 0, 4) is 5. Height plays no part: (13, -30, 3.9) is about 4.92 m from the
  // centre on the water and so inside, despite its depth.
  zone->transform()->SetLocalScale({3, 0, 4});  // radius 5
  struct Case {
    engine::Vector3 point;
    bool inside;
  } cases[] = {
      {{10, -2, 0}, true},  {{14.9f, 0, 0}, true}, {{15, -1, 0}, false},  // on the rim counts as outside
      {{13, -30, 3.9f}, true}, {{10, 0, -5.1f}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(zone->Contains(c.point), c.inside) << c.point.x << " " << c.point.z;
  EXPECT_FLOAT_EQ(zone->radius(), 5);
}

TEST_F(FishZoneTest, EntriesAreNeverMerged) {
  // Tench listed by the water and by two zones that both reach the point is drawn three times as often as
  // roach, listed once.
  FishManager* m = MakeManager({Entry("Tench", 3), Entry("Roach", 1)});
  MakeZone({0, 0, 0}, 20, {Entry("Tench", 4)});
  MakeZone({5, 0, 0}, 20, {Entry("Tench", 5)});
  env.Step();
  ASSERT_EQ(m->fishZones.size(), 2u);
  // The point lies 2 m and 3 m from the two centres, so the draw has three tench entries and one
  // roach: about 6000 against 2000 of the 8000.
  auto count = Draws(m, {2, -1, 0}, 8000);
  EXPECT_NEAR(count["Tench"] / double(count["Roach"]), 3.0, 0.3);
}

TEST_F(FishZoneTest, ZonesAddedAfterTheManagerStartsAreNotSeen) {
  FishManager* m = MakeManager({});
  MakeZone({0, 0, 0}, 20, {Entry("Tench", 3)});
  // The manager starts in this frame and gathers the zones that exist by then; the roach zone made
  // next covers the same point but stays out of the list.
  env.Step();
  MakeZone({0, 0, 0}, 20, {Entry("Roach", 1)});
  env.Step();
  auto count = Draws(m, {0, -1, 0}, 200);
  EXPECT_EQ(count.size(), 1u);
  EXPECT_EQ(count["Tench"], 200);
}

TEST_F(FishZoneTest, AGroundbaitZoneOffersItsSpeciesForSixHundredSecondsOfGameTime) {
  FishManager* m = MakeManager({});
  env.Step();
  FishZoneGroundbait* zone = MakeGroundbaitZone({0, 0, 0}, 6, "groundbait_bream");
  engine::Ref<FishZoneGroundbait> ref(zone);
  ASSERT_EQ(m->fishZonesGroundbiat.size(), 1u);
  auto item = Item(StoreManager::ItemType::Groundbait, "groundbait_bream");
  ASSERT_EQ(zone->fishOnZone.size(), item->groundbaitItemDetail.acceptFish.size());
  for (size_t i = 0; i < zone->fishOnZone.size(); ++i) {
    const FishInWater& e = zone->fishOnZone[i];
    EXPECT_EQ(e.fish, item->groundbaitItemDetail.acceptFish[i].fish);
    EXPECT_EQ(e.fishName, e.fish->fishName);
    EXPECT_EQ(e.biteChance, item->groundbaitItemDetail.fishEfficacy);
    EXPECT_GE(e.maxWeight, item->groundbaitItemDetail.fishWeightRange.x);
    EXPECT_LE(e.maxWeight, item->groundbaitItemDetail.fishWeightRange.y);
  }
  EXPECT_TRUE(m->GetRandomFishFromZones({1, -1, 1}).has_value());
  // 7 m is past the radius of 6 and the water itself lists no species, so the draw comes back
  // empty.
  EXPECT_FALSE(m->GetRandomFishFromZones({7, -1, 0}).has_value());

  // 599 s of game time; then the clock stops for a long while; the zone is still there.
  for (int i = 0; i < 599 * 4; ++i) env.Step(0.25);
  // At a time scale of 0 these 400 steps add nothing to the zone's age. The 8 steps after the
  // scale is restored bring 599 s to 601 s and end the zone.
  engine::Time::SetTimeScale(0);
  for (int i = 0; i < 400; ++i) env.Step(0.25);
  EXPECT_TRUE(ref.get());
  engine::Time::SetTimeScale(1);
  for (int i = 0; i < 8; ++i) env.Step(0.25);
  EXPECT_FALSE(ref.get());
  EXPECT_TRUE(m->fishZonesGroundbiat.empty());
  EXPECT_FALSE(m->GetRandomFishFromZones({1, -1, 1}).has_value());
}

TEST_F(FishZoneTest, AGroundbaitZoneWithoutManagerOrItemHarmsNothing) {
  auto* g = engine::GameObject::Create("GroundbaitZone");
  auto* zone = g->AddComponent<FishZoneGroundbait>();
  zone->Setup(nullptr);
  EXPECT_TRUE(zone->fishOnZone.empty());
  engine::Ref<FishZoneGroundbait> ref(zone);
  // Even without entries the zone runs out its time and is removed; 2440 steps of 0.25 s make 610
  // s.
  for (int i = 0; i < 610 * 4; ++i) env.Step(0.25);
  EXPECT_FALSE(ref.get());
}

TEST_F(FishZoneTest, TheDepthCapsTheFishFinderWeight) {
  FishManager* m = MakeManager({});
  env.Step();
  struct Case {
    const char* name;
    float depth;  // < 0: no ground at all
    float weight, low, high;
  } cases[] = {
      {"no ground", -1, 5, 0.1f, 0.3f},
      {"a puddle", 0.1f, 5, 0.1f, 0.3f},
      {"deep water", 2, 5, 5, 5},
      {"shallow, light fish", 0.5f, 0.6f, 0.6f, 0.6f},  // cap 0.75
      {"shallow, heavy fish", 0.5f, 4, 0.1f, 0.75f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::GameObject* bed = nullptr;
    if (c.depth >= 0) {
      MakeLakeBed(c.depth);
      bed = engine::World::current().Find("LakeBed");
    }
    // Over the cap the weight may land anywhere in a range, so one call proves little. At 0.5 m
    // the cap of 0.75 kg leaves 0.6 kg as it is and brings 4 kg down to between 0.1 and 0.75.
    for (int i = 0; i < 50; ++i) {
      float w = m->GetFishMaxWeightToHookDeep(c.weight, {3, -0.2f, 3});
      EXPECT_GE(w, c.low);
      EXPECT_LE(w, c.high);
    }
    // Removed at once, since a bed left over could lie above the next one: the puddle's top at
    // -0.1 would cover the ground at -2.
    if (bed) engine::DestroyImmediate(bed);
  }
}

}  // namespace
}  // namespace fishtest
