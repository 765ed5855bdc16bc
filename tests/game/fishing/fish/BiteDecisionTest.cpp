// Whether a fish comes to an offer, which one and how heavy, with the game's random source seeded.
#include <algorithm>
#include <map>
#include <set>

#include "tests/game/fishing/fish/FishFixture.h"

namespace fishtest {
namespace {

class BiteDecisionTest : public FishTest {
 protected:
  // Decisions for the same offer, one after another.
  std::vector<FishManager::BiteResult> Decide(FishManager* m, const FishManager::BiteOffer& offer, int times) {
    std::vector<FishManager::BiteResult> out;
    for (int i = 0; i < times; ++i) out.push_back(m->DecideBite(offer));
    return out;
  }
  static int Bites(const std::vector<FishManager::BiteResult>& results) {
    return static_cast<int>(std::count_if(results.begin(), results.end(), [](auto& r) { return r.bite; }));
  }
};

TEST_F(BiteDecisionTest, SpeciesComeOnlyFromAcceptingEntriesThatReachTheOfferAndWeighWithinThem) {
  FishManager* m = MakeManager({Entry("Roach", 1.2f), Entry("Pike", 6), Entry("CommonBream", 3.5f)});
  FishZone* near = MakeZone({10, 0, 10}, 8, {Entry("Tench", 3), Entry("CommonBream", 6)});
  MakeZone({-60, 0, 0}, 8, {Entry("CrucianCarp", 1.5f)});  // far from the offer
  env.Step();

  // Worm on a #10 hook: roach and crucian carp do not take worm, pike takes no bait, the far zone is out of
  // reach. Tench and bream of the near zone and bream of the water do.
  std::map<std::string, std::pair<float, float>> seen;  // lightest and heaviest per species
  for (auto& r : Decide(m, BaitOffer("bait_worm", "hook_10"), 3000)) {
    if (!r.bite) continue;
    ASSERT_TRUE(r.fish.fish);
    std::string name = r.fish.fish->assetName;
    auto [it, fresh] = seen.try_emplace(name, r.weight, r.weight);
    it->second.first = std::min(it->second.first, r.weight);
    it->second.second = std::max(it->second.second, r.weight);
    EXPECT_TRUE(r.fish.fish->CheckBaitOrLureAccept(Bait("bait_worm"))) << name;
    EXPECT_GE(r.weight, 0.5f) << name;  // the hook's range
    EXPECT_LE(r.weight, r.fish.maxWeight) << name;
  }
  std::set<std::string> species;
  for (auto& [name, range] : seen) species.insert(name);
  EXPECT_EQ(species, (std::set<std::string>{"CommonBream", "Tench"}));
  EXPECT_LE(seen["Tench"].second, 3.0f);
  // Bream of the zone (up to 6 kg) comes as well as bream of the water (up to 3.5 kg).
  EXPECT_GT(seen["CommonBream"].second, 3.5f);
  EXPECT_EQ(near->fishOnZone.size(), 2u);
}

TEST_F(BiteDecisionTest, TheSameSeedGivesTheSameFish) {
  FishManager* m = MakeManager({Entry("Roach", 1.2f, 60), Entry("Rudd", 1, 80), Entry("CommonBream", 3.5f, 40)});
  env.Step();
  auto run = [&] {
    engine::Random::InitState(99);
    std::vector<std::pair<std::string, float>> out;
    for (auto& r : Decide(m, BaitOffer("bait_maggot", "hook_14"), 200))
      out.emplace_back(r.bite ? r.fish.fish->assetName : std::string(r.refusal), r.weight);
    return out;
  };
  EXPECT_EQ(run(), run());
}

TEST_F(BiteDecisionTest, RefusalsAreNoBite) {
  FishManager* water = MakeManager({Entry("Roach", 1.2f)});
  env.Step();
  struct Case {
    const char* name;
    FishManager::BiteOffer offer;
    const char* refusal;
  } cases[] = {
      {"bait above the water", BaitOffer("bait_maggot", "hook_14", {10, 0.01f, 10}), "Bait out of water"},
      {"lure above the water", LureOffer("lure_spinner", {10, 0.5f, 10}), "Bait out of water"},
      {"bait under the rod", BaitOffer("bait_maggot", "hook_14", {1.99f, -1, 0}), "Bait is too near of rod"},
      {"lure under the rod", LureOffer("lure_spinner", {0, -1, 1.5f}), "Lure is too near of rod"},
      {"a bait the water's species refuse", BaitOffer("bait_boilie", "hook_1"), "Fish not accept bait"},
      {"a lure the water's species refuse", LureOffer("lure_spinner"), "Fish not accept lure"},
      {"no bait at all", {{10, -1, 10}, {0, 1.5f, 0}, nullptr, false, nullptr}, "No bait or lure"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = water->DecideBite(c.offer);
    EXPECT_FALSE(r.bite);
    EXPECT_EQ(r.refusal, c.refusal);
  }
  // Exactly 2 m from the tip is examined.
  EXPECT_NE(water->DecideBite(BaitOffer("bait_maggot", "hook_14", {2, -1, 0})).refusal, "Bait is too near of rod");
}

TEST_F(BiteDecisionTest, NoSpeciesToDrawFromIsNoBite) {
  // A water without species and a zone without entries; then a zone entry whose species the game lacks.
  FishManager* empty = MakeManager({});
  MakeZone({10, 0, 10}, 8, {});
  env.Step();
  auto r = empty->DecideBite(BaitOffer("bait_worm", "hook_10"));
  EXPECT_FALSE(r.bite);
  EXPECT_EQ(r.refusal, "Fish not found in water");

  FishInWater unknown;
  unknown.fish = std::make_shared<Fish>();
  unknown.fish->assetName = "Coelacanth";
  unknown.maxWeight = 50;
  FishZone* odd = MakeZone({30, 0, 30}, 5, {unknown});
  FishZone::ResolveSpecies(odd->fishOnZone, "test zone");
  EXPECT_TRUE(odd->fishOnZone.empty());
  empty->fishZones.emplace_back(odd);
  EXPECT_FALSE(empty->DecideBite(BaitOffer("bait_worm", "hook_10", {30, -1, 30})).bite);

  // An entry that slipped in without a species (made at run time) is no bite either.
  empty->fishOnMapWater.push_back(FishInWater{});
  r = empty->DecideBite(BaitOffer("bait_worm", "hook_10"));
  EXPECT_FALSE(r.bite);
  EXPECT_EQ(r.refusal, "Fish not found in water");
}

TEST_F(BiteDecisionTest, BiteChanceAndEfficacyRolls) {
  // A bite chance of 100 never refuses; 0 refuses all but about one roll in a hundred unless the player
  // is a VIP. Maggot's efficacy (80) refuses about one in five whatever the account.
  FishManager* m = MakeManager({Entry("Roach", 1.2f, 100)});
  env.Step();
  auto offer = BaitOffer("bait_maggot", "hook_14");
  const int n = 4000;
  auto sure = Decide(m, offer, n);
  for (auto& r : sure) EXPECT_NE(r.refusal, "Fish bite chance too low");
  EXPECT_NEAR(Bites(sure) / double(n), 0.81, 0.03);

  m->fishOnMapWater = {Entry("Roach", 1.2f, 0)};
  auto never = Decide(m, offer, n);
  EXPECT_NEAR(Bites(never) / double(n), 0.01 * 0.81, 0.006);

  profile->isVipAccount = true;
  auto vip = Decide(m, offer, n);
  EXPECT_NEAR(Bites(vip) / double(n), 0.81, 0.03);
  for (auto& r : vip) EXPECT_NE(r.refusal, "Fish bite chance too low");
}

TEST_F(BiteDecisionTest, EfficacyAtTheEnds) {
  FishManager* m = MakeManager({Entry("Roach", 1.2f)});
  env.Step();
  auto item = Item(StoreManager::ItemType::Bait, "bait_maggot");
  const float authored = item->baitItemDetail.fishEfficacy;
  item->baitItemDetail.fishEfficacy = 99;
  EXPECT_EQ(Bites(Decide(m, BaitOffer("bait_maggot", "hook_14"), 500)), 500);
  item->baitItemDetail.fishEfficacy = 0;
  int bites = Bites(Decide(m, BaitOffer("bait_maggot", "hook_14"), 4000));
  EXPECT_GT(bites, 10);
  EXPECT_LT(bites, 80);
  item->baitItemDetail.fishEfficacy = authored;
}

TEST_F(BiteDecisionTest, WeightsFollowTheBaitThenTheHookAndALureIgnoresTheHook) {
  // Bream up to 6 kg. Pellet (0.5 to 15 kg) on a #18 hook (0.05 to 0.6 kg): every weight ends inside the
  // hook's range. Pike up to 20 kg on a big crankbait (3 to 30 kg): inside the lure's range up to the
  // entry's maximum, whatever hook the rod carries.
  FishManager* m = MakeManager({Entry("CommonBream", 6)});
  env.Step();
  Item(StoreManager::ItemType::Bait, "bait_pellet")->baitItemDetail.fishEfficacy = 100;
  for (auto& r : Decide(m, BaitOffer("bait_pellet", "hook_18"), 300)) {
    ASSERT_TRUE(r.bite);
    EXPECT_GE(r.weight, 0.05f);
    EXPECT_LE(r.weight, 0.6f);
  }
  m->fishOnMapWater = {Entry("Pike", 20)};
  Item(StoreManager::ItemType::Lure, "lure_crank_big")->lureItemDetail.fishEfficacy = 100;
  auto offer = LureOffer("lure_crank_big");
  offer.hook = Hook("hook_18");
  for (auto& r : Decide(m, offer, 300)) {
    ASSERT_TRUE(r.bite) << r.refusal;
    EXPECT_GE(r.weight, 3.0f);
    EXPECT_LE(r.weight, 20.0f);
  }
  // An entry lighter than a bait's range is clamped to the entry's maximum.
  m->fishOnMapWater = {Entry("CommonCarp", 1.5f)};
  Item(StoreManager::ItemType::Bait, "bait_boilie")->baitItemDetail.fishEfficacy = 100;
  for (auto& r : Decide(m, BaitOffer("bait_boilie", "hook_1"), 100)) {
    ASSERT_TRUE(r.bite) << r.refusal;
    EXPECT_EQ(r.weight, 1.5f);
  }
}

TEST_F(BiteDecisionTest, LessonsSkipTheRollsAndGiveASmallFish) {
  FishManager* m = MakeManager({Entry("CommonBream", 6, 0)});
  env.Step();
  StartLesson(10);
  auto bait = Decide(m, BaitOffer("bait_worm", "hook_6"), 200);
  EXPECT_EQ(Bites(bait), 200);  // a bite chance of 0 and the worm's efficacy are not rolled
  for (auto& r : bait) EXPECT_EQ(r.weight, 0.2f);  // a hook of 1 to 12 kg: every draw is above 0.5 kg

  m->fishOnMapWater = {Entry("Pike", 10, 0)};
  for (auto& r : Decide(m, LureOffer("lure_spoon"), 50)) {
    ASSERT_TRUE(r.bite);
    EXPECT_EQ(r.weight, 0.25f);
  }
}

TEST_F(BiteDecisionTest, TheDebugFishOverridesEveryList) {
  FishManager* m = MakeManager({Entry("Roach", 1.2f)});
  m->isDebugFish = true;
  m->fishDebug = Entry("Tench", 4);
  env.Step();
  for (int i = 0; i < 50; ++i) EXPECT_EQ(m->GetRandomFishFromZones({10, -1, 10})->fish, Species("Tench"));
  m->fishDebug = {};
  EXPECT_EQ(m->GetRandomFishFromZones({10, -1, 10})->fish, Species("Roach"));
}

}  // namespace
}  // namespace fishtest
