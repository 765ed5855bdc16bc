// The line: its stretch, pull and tension, the blank's bend, the drag paying line out to a fish, reeling in
// to the line's minimum, and the float riding the water at the line's end.
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/core/PlayerData.h"
#include "game/core/WaterSplash.h"
#include "game/fishing/Float.h"
#include "game/fishing/Hook.h"
#include "game/fishing/Reel.h"
#include "game/fishing/WaterDisplacement.h"
#include "tests/game/fishing/FishingFixture.h"

namespace fishingtest {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class LineTest : public FishingTest {
 protected:
  void SetUp() override {
    FishingTest::SetUp();
    ASSERT_NE(MakeAngler(), nullptr);
    FillFloatSet(0);
    Select(0);
    rod = RiggedRod();
    ASSERT_NE(rod, nullptr);
    rope = rod->currentRope.get();
  }
  // The line's ends held where the test puts them.
  void HoldLine() {
    for (int i = 0; i < 3; ++i)
      if (auto* body = rope->GetContainerBody(i)) body->SetKinematic(true);
  }
  // The hook (line container 1) `stretch` metres beyond the line's allowance, straight out from the tip.
  void StretchLine(float stretch) {
    engine::SpringJoint* c0 = rope->GetContainerJoint(0);
    engine::SpringJoint* c1 = rope->GetContainerJoint(1);
    engine::Vector3 tip = rod->GetStartLinePointPosition();
    float reach = c0->maxDistance() + c1->maxDistance() + stretch;
    engine::Vector3 out = engine::Vector3{0, -0.3f, 1}.Normalized();
    c1->transform()->SetPosition(tip + out * reach);
    c0->transform()->SetPosition(tip + out * (reach * 0.5f));
  }
  FishStandIn* PutFishOnLine(engine::Vector3 at) {
    engine::GameObject* g = engine::GameObject::Create("Fish");
    g->transform()->SetPosition(at);
    auto* fish = g->AddComponent<FishStandIn>();
    rod->currentFish = fish;
    return fish;
  }

  Rod* rod = nullptr;
  FishingRope* rope = nullptr;
};

TEST_F(LineTest, TensionBendAndDragPayoutAtSomeLoads) {
  struct Case {
    const char* name;
    float stretch;  // metres beyond the slack allowance
    float drag;     // the player's drag setting, 0 free to 1 locked
    bool fish;
    FishingMode mode;
    float tension, strength, bendTarget;
    float payout;  // metres per second the line pays out to the fish
  };
  // The test line holds 1.5 kg: the pull is the stretch times 1.5.
  const Case cases[] = {
      {"slack 1.5 m", -1.5f, 0.5f, true, FishingMode::Fishing, -1, -2.25f, 0, 0},
      {"slack a quarter metre", -0.25f, 0.5f, true, FishingMode::Fishing, -0.25f, -0.375f, 0, 0},
      {"taut, no stretch", 0, 0.5f, true, FishingMode::Fishing, 0, 0, 0, 0},
      {"stretched, drag half set", 0.4f, 0.5f, true, FishingMode::Fishing, 0.4f, 0.6f, 0.28f, 1.5f},
      {"stretched, drag free", 0.4f, 0, true, FishingMode::Fishing, 0.4f, 0.6f, 0.28f, 3.0f},
      {"stretched, drag locked", 0.4f, 1, true, FishingMode::Fishing, 0.4f, 0.6f, 0.28f, 0},
      {"stretched past 2 m", 2.5f, 0.5f, true, FishingMode::Fishing, 2, 3.75f, 1, 9.375f},
      {"stretched without a fish", 0.4f, 0.5f, false, FishingMode::Fishing, 0.4f, 0.6f, 0.28f, 0},
      {"stretched while landing", 0.4f, 0.5f, true, FishingMode::GetFish, 0.4f, 0.6f, 0.28f, 0},
  };
  HoldLine();
  auto profile = records->GetPlayerData();
  engine::SpringJoint* c0 = rope->GetContainerJoint(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    profile->dragReelMax = c.drag;
    SetFishingMode(c.mode);
    c0->SetMaxDistance(3);
    StretchLine(c.stretch);
    engine::Ref<FishStandIn> fish = c.fish ? PutFishOnLine(rod->GetStartLinePointPosition() + engine::Vector3{0, 0, 30}) : nullptr;
    if (!c.fish) rod->currentFish.reset();
    rod->CalculateLineStrenght();
    EXPECT_NEAR(rod->currentLineTension, c.tension, 1e-3f);
    EXPECT_NEAR(rod->currentLineStrenght, c.strength, 2e-3f);
    EXPECT_NEAR(Rod::BendWeightForTension(rod->currentLineTension), c.bendTarget, 1e-3f);
    // One frame of the rod's own work: the pull is worked out again, then the drag lets line go.
    env.Step(kFrame);
    float paid = c0->maxDistance() - 3;
    EXPECT_NEAR(paid, c.payout * engine::Time::deltaTime(), 1e-3f);
    if (c.payout > 0) {
      EXPECT_GT(rod->assignReel->animator->GetFloat("SpoolSpeed"), 0);
    }
    if (fish.get()) engine::DestroyImmediate(fish->gameObject());
    rod->currentFish.reset();
  }
}

TEST_F(LineTest, TheBlankBendsTowardTheHookWithTheLoadAndRelaxesWithoutIt) {
  HoldLine();
  // Measured in the rod's own space: the arm holding it moves on its own.
  auto tipInRod = [&] { return rod->transform()->InverseTransformPoint(rod->GetStartLinePointPosition()); };
  auto offAxis = [](engine::Vector3 p) { return engine::Vector2{p.x, p.y}; };
  const float lenght = tipInRod().z;
  EXPECT_LT(offAxis(tipInRod()).Magnitude(), 1e-3f) << "a blank at rest is straight";
  // The weight climbs to clamp01(0.7 x 2) = 1 at one per second.
  for (int i = 0; i < 70; ++i) {
    StretchLine(2.5f);
    env.Step(kFrame);
  }
  EXPECT_FLOAT_EQ(rod->cCDIK->positionWeight(), 1.0f);
  engine::Vector2 bend = offAxis(tipInRod());
  engine::Vector2 towardHook = offAxis(rod->transform()->InverseTransformPoint(rope->GetContainerJoint(1)->transform()->position()));
  EXPECT_GT(bend.Magnitude(), 0.1f * lenght) << "the tip is pulled well off the blank's axis";
  EXPECT_GT(engine::Vector2::Dot(bend.Normalized(), towardHook.Normalized()), 0.7f) << "toward the hook";

  // Without hook or lure: no pull, the tension keeps its last value and the blank is straight within a second.
  float lastTension = rod->currentLineTension;
  auto set = records->GetPlayerSetByIndex(0);
  set->setHook = std::make_shared<PlayerDataManager::PlayerItem>();
  for (int i = 0; i < 62; ++i) env.Step(kFrame);
  EXPECT_EQ(rod->assignHook.get(), nullptr);
  EXPECT_EQ(rod->currentLineStrenght, 0);
  EXPECT_EQ(rod->currentLineTension, lastTension);
  EXPECT_EQ(rod->cCDIK->positionWeight(), 0);
  EXPECT_LT(offAxis(tipInRod()).Magnitude(), 1e-3f);
}

TEST_F(LineTest, ReelingShortensTheLineAndStopsAtItsMinimum) {
  HoldLine();
  engine::SpringJoint* c0 = rope->GetContainerJoint(0);
  c0->SetMaxDistance(5);
  rod->currentLineTension = 0.5f;
  // Two metres a second for one second.
  for (int i = 0; i < 60; ++i) {
    env.Step(kFrame);
    rod->currentLineTension = 0.5f;
    EXPECT_FALSE(rod->ReelInLine(2));
  }
  EXPECT_NEAR(c0->maxDistance(), 3, 0.05f);
  // A line stretched to its limit takes nothing in.
  rod->currentLineTension = 2;
  float before = c0->maxDistance();
  EXPECT_FALSE(rod->ReelInLine(2));
  EXPECT_EQ(c0->maxDistance(), before);
  // On to the minimum, and no further.
  bool in = false;
  for (int i = 0; i < 200 && !in; ++i) {
    env.Step(kFrame);
    rod->currentLineTension = 0.5f;
    in = rod->ReelInLine(2);
  }
  EXPECT_TRUE(in);
  EXPECT_FLOAT_EQ(c0->maxDistance(), Rod::kMinimumLineOut);
  env.Step(kFrame);
  EXPECT_TRUE(rod->ReelInLine(2));
  EXPECT_FLOAT_EQ(c0->maxDistance(), Rod::kMinimumLineOut);
}

TEST_F(LineTest, AFloatSettlesUprightAtTheWaterLineWithinASecond) {
  Float* f = rod->assignFloat.get();
  ASSERT_NE(f, nullptr);
  WaterDisplacement* displacement = f->waterDisplacement.get();
  ASSERT_NE(displacement, nullptr);
  engine::Transform* waterLine = displacement->pointZero.get();
  engine::Transform* tip = f->floatTip.get();
  ASSERT_TRUE(waterLine && tip);
  // The line's end lands on the water three and a half metres out, with line enough to lie slack.
  rope->GetContainerJoint(0)->SetMaxDistance(9);
  rope->SetContainersPosition({0, 0.3f, 3.5f});
  bool splashed = false;
  for (int i = 0; i < 60; ++i) {
    env.Step(kFrame);
    splashed = splashed || displacement->splashWater.get();
  }
  EXPECT_TRUE(splashed) << "it splashed into the water";
  // From the first second on it bobs at the surface: its water line within a few centimetres of it, standing
  // with its tip out of the water.
  for (int i = 0; i < 30; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(waterLine->position().y, 0, 0.03f);
    engine::Vector3 axis = (tip->position() - f->transform()->position()).Normalized();
    EXPECT_GT(axis.y, std::cos(10.0f * 3.14159265f / 180.0f)) << "upright";
    EXPECT_GT(tip->position().y, 0);
    env.Step(kFrame);
  }
}

}  // namespace
}  // namespace fishingtest
