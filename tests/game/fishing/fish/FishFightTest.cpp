// The fish in the water: the fight against the line, escaping, and a fish never stuck under a bank.
#include "engine/ui/Text.h"
#include "game/core/PlayerData.h"
#include "game/fishing/Line.h"
#include "game/fishing/Rod.h"
#include "game/fishing/fish/FishController.h"
#include "game/fishing/fish/FishFightJumpController.h"
#include "game/fishing/fish/FishPointerDistance.h"
#include "tests/game/fishing/fish/FishFixture.h"

namespace fishtest {
namespace {

using Stage = FishController::FishStage;

class FishFightTest : public FishTest {
 protected:
  // A rod at the origin with a line of the catalog (its tip is the rod's origin here).
  Rod* MakeRod(std::string_view lineId) {
    auto* g = engine::GameObject::Create("Rod");
    auto* rod = g->AddComponent<Rod>();
    auto* line = engine::GameObject::Create("Line")->AddComponent<Line>();
    line->gameItem = Item(StoreManager::ItemType::Line, lineId);
    rod->assignLine = line;
    return rod;
  }
  // A fish of the species' own template at a point, hooked on the rod with its joint holding a body.
  FishController* HookedFish(Rod* rod, const std::string& species, float weight, engine::Vector3 at) {
    engine::GameObject* g = engine::Instantiate("Fishing/Fish/" + species);
    EXPECT_NE(g, nullptr);
    auto* fish = g->GetComponent<FishController>();
    fish->FishStartSetup(Species(species), rod, weight);
    g->transform()->SetPosition(at);
    fish->dstPointMove = at;
    rod->currentFish = fish;
    auto* container = engine::GameObject::Create("Container");
    container->transform()->SetPosition(at);
    auto* body = container->AddComponent<engine::Rigidbody>();
    body->SetKinematic(true);
    fish->joint->SetConnectedBody(body);
    fish->fishStage = Stage::IsCatch;
    return fish;
  }
  // Ground `depth` under the water for x < bankX, and a bank 1 m above the water beyond it.
  void MakeShore(float depth, float bankX) {
    auto* bed = engine::GameObject::Create("LakeBed");
    bed->SetLayer(engine::LayerMask::NameToLayer("Terrain"));
    bed->transform()->SetPosition({bankX - 100, -depth - 0.5f, 0});
    bed->AddComponent<engine::BoxCollider>()->SetSize({200, 1, 400});
    auto* bank = engine::GameObject::Create("Bank");
    bank->SetLayer(engine::LayerMask::NameToLayer("Terrain"));
    bank->transform()->SetPosition({bankX + 100, -4, 0});
    bank->AddComponent<engine::BoxCollider>()->SetSize({200, 10, 400});  // its top 1 m above the water
  }
  void PhysicsSteps(int n) {
    for (int i = 0; i < n; ++i) env.Step(0.02);
  }
};

TEST_F(FishFightTest, StaminaTiresOnlyWhenTheLineCannotHoldTheFish) {
  struct Case {
    const char* name;
    float stamina, weight, lineStrength, load, seconds, expected;
  } cases[] = {
      {"a 3 kg fish on a 5 kg line never tires", 1, 3, 5, 2, 100, 1},
      {"on a 2 kg line under load it tires", 1, 3, 2, 2, 100, 1 - 2 * 0.0025f * 100},
      {"a slack line lets it recover", 0.5f, 3, 2, 0.4f, 100, 0.5f + 0.001f * 100},
      {"a load of exactly 0.5 is no load", 0.5f, 3, 2, 0.5f, 10, 0.5f + 0.001f * 10},
      {"tired to where the line holds it: no change", 0.4f, 3, 2, 2, 100, 0.4f},  // 2 >= 3 x 0.4 x 1.5
      {"never below 0.1", 0.12f, 30, 2, 10, 100, 0.1f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    float s = c.stamina;
    const int steps = 1000;
    for (int i = 0; i < steps; ++i) s = FishController::NextStamina(s, c.weight, c.lineStrength, c.load, c.seconds / steps);
    EXPECT_NEAR(s, c.expected, 2e-3f);
  }
}

TEST_F(FishFightTest, TheLineWinsOnlyAsStaminaFallsOrTheLoadRises) {
  // Fresh stamina times weight beating the load by 0.85 near the surface (0.75 deeper) keeps a power of at
  // least 1: the line does not drag the fish at all.
  EXPECT_GE(FishController::PowerAgainstLine(1, 3, 2.1f, -0.2f), 1.0f);
  EXPECT_GE(FishController::PowerAgainstLine(1, 3, 2.2f, -1.0f), 1.0f);
  EXPECT_LT(FishController::PowerAgainstLine(1, 3, 2.5f, -0.2f), 1.0f);
  EXPECT_LT(FishController::PowerAgainstLine(0.5f, 3, 2.15f, -0.2f), 1.0f);
  EXPECT_FLOAT_EQ(FishController::PowerAgainstLine(0.1f, 3, 5, -0.2f), 0.15f);
}

TEST_F(FishFightTest, AHookedFishTiresAndTheLineBringsItIn) {
  MakeLakeBed(4);
  Rod* rod = MakeRod("line_mono_018");  // rated 3 kg
  FishController* fish = HookedFish(rod, "CommonCarp", 8, {15, -1.5f, 0});
  env.Step();
  rod->currentLineStrenght = 7;  // a taut line
  float lastStamina = fish->stamina;
  float startDistance = engine::Vector3::Distance(fish->transform()->position(), {0, 0, 0});
  for (int second = 0; second < 20; ++second) {
    PhysicsSteps(50);
    ASSERT_EQ(rod->currentFish.get(), fish);
    EXPECT_LE(fish->stamina, lastStamina);
    lastStamina = fish->stamina;
  }
  EXPECT_LT(fish->stamina, 0.7f);
  EXPECT_GE(fish->stamina, 0.1f);
  // A tired fish gives way: power below 1 while the line pulls, and it is nearer the rod than it was.
  EXPECT_LT(fish->powerOfFish, 1.0f);
  EXPECT_LT(engine::Vector3::Distance(fish->transform()->position(), {0, 0, 0}), startDistance - 5);
}

TEST_F(FishFightTest, ALateCallOfAnOldFishNeverClearsTheNewOne) {
  MakeLakeBed(4);
  Rod* rod = MakeRod("line_mono_025");
  FishController* old = HookedFish(rod, "Roach", 0.3f, {10, -1, 0});
  engine::Ref<FishController> oldRef(old);
  FishController* fresh = HookedFish(rod, "Perch", 0.4f, {12, -1, 3});
  ASSERT_EQ(rod->currentFish.get(), fresh);
  // The old fish escapes deeper than 0.3 m: it is removed in this step, and leaves the rod's fish alone.
  old->fishStage = Stage::ToDestroy;
  PhysicsSteps(2);
  EXPECT_FALSE(oldRef.get());
  EXPECT_EQ(rod->currentFish.get(), fresh);
  EXPECT_FALSE(FishController::ClearRodFish(rod, nullptr));
  EXPECT_TRUE(FishController::ClearRodFish(rod, fresh));
  EXPECT_EQ(rod->currentFish.get(), nullptr);
}

TEST_F(FishFightTest, EscapedFishAreRemoved) {
  MakeLakeBed(4);
  Rod* rod = MakeRod("line_mono_025");
  // Escaped near the surface: it swims down toward its start point and is gone once below 0.3 m.
  FishController* shallow = HookedFish(rod, "Roach", 0.3f, {10, -0.1f, 0});
  engine::Ref<FishController> ref(shallow);
  shallow->startPointMove = {10, -1, 0};
  shallow->fishStage = Stage::ToDestroy;
  PhysicsSteps(1);
  ASSERT_TRUE(ref.get());
  PhysicsSteps(30);
  EXPECT_FALSE(ref.get());
  EXPECT_EQ(rod->currentFish.get(), nullptr);

  // Lying on land it is removed after 60 s of game time.
  FishController* onLand = HookedFish(rod, "Roach", 0.3f, {10, 0.2f, 0});
  engine::Ref<FishController> landRef(onLand);
  onLand->UnHook();
  onLand->fishStage = Stage::ToDestroy;
  onLand->rigidbody->SetUseGravity(false);  // no bank in this water: it lies where it is
  for (int i = 0; i < 59; ++i) PhysicsSteps(50);
  EXPECT_TRUE(landRef.get());
  PhysicsSteps(60);
  EXPECT_FALSE(landRef.get());
}

TEST_F(FishFightTest, APointUnderTheBankGivesTheNearestWater) {
  MakeShore(2, 0);  // water for x < 0, a bank beyond
  struct Case {
    const char* name;
    engine::Vector3 point;
  } cases[] = {
      {"under the bank", {3, -1, 0}},
      {"over dry land", {1.2f, 0.5f, 4}},
      {"below the bed", {-4, -5, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Vector3 water;
    ASSERT_TRUE(FishController::NearestPointInWater(c.point, 0.2f, 8, water));
    float depth = 0;
    ASSERT_TRUE(FishController::WaterDepthAt(water, depth));
    EXPECT_GT(depth, 0.2f);
    EXPECT_LT(water.x, 0);
    EXPECT_GE(water.y, -depth);
    EXPECT_LE(water.y, 0);
    EXPECT_LT(engine::Vector3::Distance({water.x, 0, water.z}, {c.point.x, 0, c.point.z}), c.point.x + 0.6f + 4.5f);
  }
  engine::Vector3 water;
  EXPECT_FALSE(FishController::NearestPointInWater({30, -1, 0}, 0.2f, 8, water));  // far inland
}

TEST_F(FishFightTest, AHookedFishBesideTheBankKeepsSwimmingInTheWater) {
  MakeShore(2, 0);
  Rod* rod = MakeRod("line_mono_025");
  rod->transform()->SetPosition({-30, 1, 0});
  FishController* fish = HookedFish(rod, "Chub", 1.5f, {-0.5f, -1, 0});
  for (int i = 0; i < 40; ++i) {
    PhysicsSteps(25);
    engine::Vector3 at = fish->transform()->position();
    float depth = 0;
    // Its targets lie in the water, so it never heads under the bank and stops there.
    EXPECT_TRUE(FishController::WaterDepthAt(fish->dstPointMove, depth)) << i;
    EXPECT_LT(fish->dstPointMove.x, 0) << i;
    (void)at;
  }
  EXPECT_GT(fish->currentSpeed, 0);
}

TEST_F(FishFightTest, JumpSplashesStayWithinTheirBounds) {
  for (int i = 0; i < 200; ++i) {
    EXPECT_FLOAT_EQ(FishFightJumpController::SplashScale(0.05f), 0.02f);
    float big = FishFightJumpController::SplashScale(5);
    EXPECT_GE(big, 0.02f);
    EXPECT_LE(big, 0.3f);
  }
}

TEST_F(FishFightTest, AStrongFishLeapsAndIsDroppedFromTheLeapWhenItTires) {
  MakeLakeBed(4);
  Rod* rod = MakeRod("line_mono_025");
  FishController* fish = HookedFish(rod, "Asp", 3, {10, -0.3f, 0});
  fish->fightJumpTimer = 0;
  env.Step();
  FishFightJumpController* jump = fish->currentFishFightJump.get();
  ASSERT_NE(jump, nullptr);
  engine::Ref<FishFightJumpController> jumpRef(jump);
  EXPECT_EQ(fish->transform()->parent(), jump->container.get());
  EXPECT_GE(fish->fightJumpTimer, 10);
  EXPECT_LT(fish->fightJumpTimer, 20);
  EXPECT_FLOAT_EQ(jump->transform()->position().y, -0.2f);
  // The line wins: its power falls below 0.3 and the fish is let go of in mid-leap.
  fish->powerOfFish = 0.2f;
  env.Step();
  env.Step();
  EXPECT_FALSE(jumpRef.get());
  EXPECT_EQ(fish->transform()->parent(), nullptr);
}

TEST_F(FishFightTest, ThePointerShowsTheDistanceInThePlayersUnit) {
  MakeLakeBed(4);
  Rod* rod = MakeRod("line_mono_025");
  FishController* fish = HookedFish(rod, "Pike", 3, {12.5f, 0, 0});
  fish->fishStage = Stage::Get;  // held where it is
  auto* marker = engine::GameObject::Create("Pointer");
  auto* pointer = marker->AddComponent<FishPointerDistance>();
  auto* text = engine::GameObject::Create("Text")->AddComponent<engine::ui::Text>();
  pointer->distanceText = text;
  pointer->SetCurrentRod(rod);
  // 12.5 m straight out from the rod's tip, wherever its blank puts the tip.
  PhysicsSteps(1);
  fish->transform()->SetPosition(rod->GetStartLinePointPosition() + engine::Vector3{12.5f, 0, 0});
  profile->unitLenght = PlayerData::UnitLenght::FT;
  PhysicsSteps(1);
  EXPECT_EQ(text->text(), "41.0 ft");
  profile->unitLenght = PlayerData::UnitLenght::CM;
  PhysicsSteps(1);
  EXPECT_EQ(text->text(), "12.5 m");

  engine::Ref<FishPointerDistance> ref(pointer);
  rod->currentFish.reset();
  env.Step();
  EXPECT_FALSE(ref.get());
}

}  // namespace
}  // namespace fishtest
