// The authored fish of every location: its fish manager, its zones over the water, deeper water holding the
// bigger fish, and each zone listing species of that location.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "game/core/LocationGround.h"
#include "game/fishing/fish/FishController.h"
#include "game/fishing/fish/FishLWR.h"
#include "tests/game/fishing/fish/FishFixture.h"

namespace fishtest {
namespace {

// Checks the authored fish data in two passes, both starting from the hub's lists. The first loads
// the scene of each location in turn and compares the manager found there with a copy of the hub's
// countries, then measures the ground under each zone to relate depth to fish weight. The second
// makes one fish from each species' template, compares its length points with the data file and
// sets it up at half its greatest weight. SCOPED_TRACE names the location, zone or species in a
// failure, since one test covers them all.
class ZoneDataTest : public FishTest {};

// Starts from 0, so an empty list gives 0 and ranks as the lightest zone.
float HeaviestOf(const std::vector<FishInWater>& entries) {
  float heaviest = 0;
  for (auto& e : entries) heaviest = std::max(heaviest, e.maxWeight);
  return heaviest;
}

TEST_F(ZoneDataTest, EveryLocationHasItsFishManagerAndZonesOverItsWater) {
  // The world as the hub read it, before the locations replace the managers.
  std::vector<GameManager::FishingCountry> world = hub->gameFishingCountries;
  // Pins the number of countries; with an empty list the loops below would pass without checking
  // anything.
  ASSERT_EQ(world.size(), 6u);
  for (const auto& country : world) {
    for (const auto& location : country.locations) {
      SCOPED_TRACE(location.locationSceneName);
      ASSERT_TRUE(env.engine->scenes().LoadScene(location.locationSceneName).IsValid());
      env.Frames(3);
      auto managers = engine::World::current().FindObjectsOfType<FishManager>();
      // Exactly one, so front() is this location's manager and none is left over from the location
      // loaded before.
      ASSERT_EQ(managers.size(), 1u);
      FishManager* m = managers.front();
      // The water's species are the location's own, with the same limits.
      ASSERT_EQ(m->fishOnMapWater.size(), location.fishOnMapWater.size());
      // Compared index by index, so the order must agree too; the size check above keeps both
      // indexes in range.
      for (size_t i = 0; i < m->fishOnMapWater.size(); ++i) {
        EXPECT_EQ(m->fishOnMapWater[i].fish->assetName, location.fishOnMapWater[i].fish->assetName);
        EXPECT_EQ(m->fishOnMapWater[i].maxWeight, location.fishOnMapWater[i].maxWeight);
      }
      std::set<std::string> ofLocation;
      for (auto& e : location.fishOnMapWater) ofLocation.insert(e.fish->assetName);

      // The depth comparison at the end needs a shallowest and a deepest zone that differ.
      ASSERT_GE(m->fishZones.size(), 2u);
      struct Placed {
        float depth, heaviest;
        std::string name;
      };
      std::vector<Placed> placed;
      for (auto& ref : m->fishZones) {
        FishZone* zone = ref.get();
        ASSERT_NE(zone, nullptr);
        SCOPED_TRACE(zone->gameObject()->name());
        EXPECT_FALSE(zone->fishOnZone.empty());
        for (auto& e : zone->fishOnZone) {
          ASSERT_NE(e.fish, nullptr);
          EXPECT_TRUE(ofLocation.count(e.fish->assetName)) << e.fish->assetName;
          // A zone may cap a species below its own limit but not above it: for a 5 kg species 3
          // passes and 6 fails.
          EXPECT_GT(e.maxWeight, 0.1f);
          EXPECT_LE(e.maxWeight, e.fish->maxWeight);
          EXPECT_GT(e.biteChance, 0);
          EXPECT_LE(e.biteChance, 100);
        }
        engine::Vector3 centre = zone->transform()->position();
        float ground = LocationGround::GroundHeight(zone->gameObject(), centre, 0);
        EXPECT_LT(ground, -0.5f) << "the zone's centre lies over water";
        // Most of the circle is water too.
        int wet = 0;
        // Eight points 45 degrees apart at 80% of the radius; i = 2 gives a = 1.57, a point
        // straight along z from the centre. Two of the eight may be dry, so a zone can touch the
        // shore.
        for (int i = 0; i < 8; ++i) {
          float a = 6.2831853f * i / 8;
          engine::Vector3 rim{centre.x + 0.8f * zone->radius() * std::cos(a), 0, centre.z + 0.8f * zone->radius() * std::sin(a)};
          wet += LocationGround::GroundHeight(zone->gameObject(), rim, 0) < -0.2f ? 1 : 0;
        }
        EXPECT_GE(wet, 6);
        // Heights count from the water at 0, so ground at -1.8 is stored as a depth of 1.8.
        placed.push_back({-ground, HeaviestOf(zone->fishOnZone), zone->gameObject()->name()});
      }
      std::sort(placed.begin(), placed.end(), [](auto& a, auto& b) { return a.depth < b.depth; });
      // Neighbours in order of depth may tie but not drop: heaviest fish of 3, 3 and 8 pass, 3, 8
      // and 5 fail.
      for (size_t i = 1; i < placed.size(); ++i)
        EXPECT_GE(placed[i].heaviest, placed[i - 1].heaviest)
            << placed[i].name << " (" << placed[i].depth << " m) holds lighter fish than " << placed[i - 1].name
            << " (" << placed[i - 1].depth << " m)";
      // Without a real spread in depth, zones that are all equally deep could satisfy the order
      // above.
      EXPECT_GT(placed.back().depth, placed.front().depth + 0.3f);
    }
  }
}

TEST_F(ZoneDataTest, EverySpeciesSwimsAsItsOwnFishOfItsOwnSize) {
  // Reads the points in file order, weight in x and length in y. A species missing from the file
  // gives an empty list, which the check for empty points below catches even if the component is
  // empty as well.
  auto read = [](const std::string& assetName) {
    std::vector<engine::Vector2> points;
    std::ifstream in(std::string(FISHING_DATA_DIR) + "/fish/lengthForWeight.json");
    auto j = nlohmann::json::parse(in);
    for (auto& entry : j["Items"])
      if (entry["assetName"] == assetName)
        for (auto& p : entry["weightToLenghtValues"]) points.push_back({p[0].get<float>(), p[1].get<float>()});
    return points;
  };
  ASSERT_EQ(hub->GameFish.size(), 22u);
  std::set<std::string> templates;
  for (auto& species : hub->GameFish) {
    SCOPED_TRACE(species->assetName);
    const engine::Template* t = species->fishTemplate.Get();
    ASSERT_NE(t, nullptr);
    // insert reports false for a name already in the set, so two species sharing one template fail
    // here.
    EXPECT_TRUE(templates.insert(t->name()).second);
    engine::GameObject* g = engine::Instantiate(*t);
    ASSERT_NE(g, nullptr);
    auto* fish = g->GetComponent<FishController>();
    auto* size = g->GetComponent<FishLWR>();
    ASSERT_NE(fish, nullptr);
    ASSERT_NE(size, nullptr);
    EXPECT_NE(fish->jawContainer.get(), nullptr);
    EXPECT_NE(fish->ragdoll.get(), nullptr);
    EXPECT_EQ(size->weightToLenghtValues, read(species->assetName));
    // The lightest fish the water gives already has a length from the points, not from (0 kg, 0 cm).
    ASSERT_FALSE(size->weightToLenghtValues.empty());
    EXPECT_LE(size->weightToLenghtValues.front().x, 0.1f);
    EXPECT_GE(size->weightToLenghtValues.back().x, species->maxWeight);
    // Its chain of body bones bends under the solver and swings under the animator.
    auto* solver = g->GetComponent<engine::ChainIK>();
    ASSERT_NE(solver, nullptr);
    EXPECT_EQ(solver->bones().size(), 3u);
    for (auto& bone : solver->bones()) EXPECT_NE(bone.get(), nullptr);
    auto* anim = g->GetComponent<engine::anim::Animator>();
    ASSERT_NE(anim, nullptr);
    EXPECT_TRUE(anim->HasParameter("speed"));
    EXPECT_TRUE(anim->HasParameter("FishFight"));
    // The setup comes first because the length is asked of a fish that has been given its weight:
    // a species of up to 8 kg is set up at 4 kg.
    fish->FishStartSetup(species, nullptr, species->maxWeight * 0.5f);
    EXPECT_GT(fish->GetLenght(), 10);
    engine::DestroyImmediate(g);
  }
}

}  // namespace
}  // namespace fishtest
