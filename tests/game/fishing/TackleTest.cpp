// The pieces on the line and the water they ride: the float's size and attitude, the line's stiffness by its
// tension, the entry splash and buoyancy, the feeder's tick, the reel's sounds and the landing net.
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/SphereCollider.h"
#include "game/core/Fish.h"
#include "game/core/PlayerData.h"
#include "game/core/WaterSplash.h"
#include "game/fishing/Float.h"
#include "game/fishing/Landnet.h"
#include "game/fishing/PlayerInventory.h"
#include "game/fishing/WaterDisplacement.h"
#include "game/fishing/WaterSmugge.h"
#include "game/fishing/fish/FishController.h"
#include "tests/game/fishing/FishingFixture.h"

namespace fishingtest {
namespace {

// Passed to env.Step, this makes frame counts in the tests read as time: 60 frames are one second,
// so 120 are two and 185 a little over three.
constexpr float kFrame = 1.0f / 60.0f;

// The cases fit half the distance, raised to at least 1 and then capped at the player's scale: 12
// m gives 6, 30 m would give 15 but stops at 10. The cap is applied last, which is why a scale of
// 0.5 gives 0.5 and not the floor of 1.
TEST(TackleRulesTest, TheFloatGrowsWithItsDistanceUpToThePlayersScale) {
  struct Case {
    float distance, scale, size;
  };
  const Case cases[] = {{12, 10, 6}, {30, 10, 10}, {1, 10, 1}, {2, 10, 1}, {20, 10, 10}, {25, 1, 1}, {25, 0.5f, 0.5f}};
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(Float::ScaleForDistance(c.distance, c.scale), c.size) << c.distance << " m at " << c.scale;
}

// A 1 g float is the unit, so 8 g gives 2. The result is held between 0.5 and 2.5: 27 g would give
// 3 and 0.1 g about 0.46. A weight of zero or less counts as unknown and gives 1, not the lower
// bound.
TEST(TackleRulesTest, TheFloatsOwnSizeGrowsWithTheCubeRootOfItsWeight) {
  struct Case {
    float grams, size;
  };
  const Case cases[] = {{1, 1}, {8, 2}, {2, 1.2599f}, {27, 2.5f}, {0.1f, 0.5f}, {0, 1}, {-2, 1}};
  for (const Case& c : cases) EXPECT_NEAR(Float::ScaleForWeight(c.grams), c.size, 1e-4f) << c.grams << " g";
  // NaN compares false with everything, so a plain test for a weight of zero or less would let it
  // through, and a NaN scale would spoil the float's transform.
  EXPECT_FLOAT_EQ(Float::ScaleForWeight(std::nanf("")), 1.0f);
}

// Two rules that split differently at equality. Lying flat takes a sinker strictly lighter than
// the rating, no fish and a height not above the water; the slower displacement of 10 takes a
// sinker strictly heavier. A sinker equal to the rating therefore stands upright and still gets
// 15.
TEST(TackleRulesTest, TheFloatStandsOrLiesByTheSinkerAgainstItsRating) {
  struct Case {
    const char* name;
    float sinker, rating;  // grams
    bool fish;
    float height;
    bool flat;
    float displacement;
  };
  const Case cases[] = {
      {"a 2 g sinker under a 3 g float", 2, 3, false, 0, true, 15},
      {"a 4 g sinker under a 3 g float", 4, 3, false, 0, false, 10},
      {"a sinker as heavy as the rating", 3, 3, false, 0, false, 15},
      {"no sinker", 0, 3, false, -0.05f, true, 15},
      {"too light, but a fish is on", 2, 3, true, 0, false, 15},
      {"too light, out of the water", 2, 3, false, 0.1f, false, 15},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Float::LiesFlat(c.sinker, c.rating, c.fish, c.height), c.flat) << c.name;
    EXPECT_EQ(Float::DisplacementSpeedFor(c.sinker, c.rating), c.displacement) << c.name;
  }
}

// For slack line the cases fit 1.02 minus twice the slack, with a floor of 0.02: a tension of
// -0.25 gives 0.52, while -0.6 would go negative and stays at 0.02. The length multiplier is a
// switch, not a ramp: 1 below zero tension, 0 from zero up.
TEST(TackleRulesTest, TheLineHangsLooseWhenSlackAndRunsStraightWhenTaut) {
  struct Case {
    float tension, stiffness, lengthMultiplier;
  };
  const Case cases[] = {{-0.25f, 0.52f, 1}, {-0.6f, 0.02f, 1}, {-1, 0.02f, 1}, {-0.01f, 1.0f, 1}, {0, 1, 0}, {1.5f, 1, 0}};
  for (const Case& c : cases) {
    // Both are output parameters left unset here, so the function has to write them for slack and
    // taut lines alike.
    float stiffness, multiplier;
    FishingRope::StiffnessForTension(c.tension, stiffness, multiplier);
    EXPECT_NEAR(stiffness, c.stiffness, 1e-5f) << c.tension;
    EXPECT_EQ(multiplier, c.lengthMultiplier) << c.tension;
  }
}

// The scale fits 0.02 plus a fiftieth of the falling speed, that share capped at 1: 10 m/s gives
// 0.22, and both 50 and 80 m/s give 1.02. The 0.02 remains even at zero speed.
TEST(TackleRulesTest, AFallIntoTheWaterSplashesByItsSpeed) {
  struct Case {
    float verticalSpeed, scale;
  };
  const Case cases[] = {{-10, 0.22f}, {-50, 1.02f}, {-80, 1.02f}, {-1, 0.04f}, {0, 0.02f}};
  for (const Case& c : cases) EXPECT_NEAR(WaterDisplacement::SplashScaleFor(c.verticalSpeed), c.scale, 1e-5f) << c.verticalSpeed;
  struct Push {
    const char* name;
    float height;
    bool hasPoint;
    float pointHeight;
    bool pushed;
  };
  // Without a point the object's own height decides, and the surface itself counts as under water.
  // With a point, a point in the air stops the push although the object is submerged; once both
  // are under, it doesn't matter which hangs lower.
  const Push pushes[] = {
      {"under water", -0.1f, false, 0, true},
      {"at the surface", 0, false, 0, true},
      {"above it", 0.05f, false, 0, false},
      {"its point above the water", -0.05f, true, 0.02f, false},
      {"its point hanging below it in the water", -0.1f, true, -0.3f, true},
      {"its point above it and under water", -0.3f, true, -0.1f, true},
  };
  for (const Push& p : pushes) EXPECT_EQ(WaterDisplacement::IsPushed(p.height, p.hasPoint, p.pointHeight), p.pushed) << p.name;
}

// Adds a bare floating body to the shared fixture, so the water can be tested without an angler,
// rod or line. Tests that need the tackle call MakeAngler themselves.
class TackleTest : public FishingTest {
 protected:
  // A body with its own water displacement, dropped from `height`.
  WaterDisplacement* Dropped(float height, engine::Vector3 velocity) {
    engine::GameObject* g = engine::GameObject::Create("Thrown");
    // The bank ends at z = 0, so z = 5 is open water and nothing but the water can stop the body.
    g->transform()->SetPosition({0, height, 5});
    auto* body = g->AddComponent<engine::Rigidbody>();
    body->SetMass(0.05f);
    g->AddComponent<engine::SphereCollider>()->SetRadius(0.02f);
    auto* displacement = g->AddComponent<WaterDisplacement>();
    body->SetVelocity(velocity);
    return displacement;
  }
};

TEST_F(TackleTest, AnObjectFallingIntoTheWaterSplashesOnceStopsAndFloats) {
  // At 4 m/s the 1.2 m to the surface take about 0.3 s at most, some 18 frames, which leaves most
  // of the 120 for settling.
  WaterDisplacement* thrown = Dropped(1.2f, {0, -4, 0});
  engine::Rigidbody* body = thrown->rigidbody.get();
  int splashes = 0;
  engine::Ref<WaterSplash> seen;
  bool stopped = false;
  for (int i = 0; i < 120; ++i) {
    // The displacement's own rigidbody reference may still be empty before the first step, so the
    // speed is then read from the component. It has to be taken before the step, as the speed on
    // entry that the splash frame is compared with.
    float vy = body ? body->velocity().y : thrown->gameObject()->GetComponent<engine::Rigidbody>()->velocity().y;
    env.Step(kFrame);
    body = thrown->rigidbody.get();
    // The splash stays referenced over many frames, so only one that differs from the last seen is
    // counted; without that a single splash would count once per frame.
    if (thrown->splashWater.get() && thrown->splashWater.get() != seen.get()) {
      ++splashes;
      seen = thrown->splashWater.get();
      EXPECT_NEAR(thrown->splashWater->transform()->position().y, 0, 1e-4f);
      // Judged in the very frame the splash appears: a body that came in at 6 m/s must be left
      // with less than 3.
      stopped = std::abs(body->velocity().y) < std::abs(vy) * 0.5f;
    }
  }
  EXPECT_EQ(splashes, 1);
  EXPECT_TRUE(stopped) << "it stops dead at the surface";
  // It rides the surface: pushed up below it, pulled down above it.
  EXPECT_NEAR(thrown->transform()->position().y, 0, 0.3f);

  // A second entry while the first splash is still there makes none.
  WaterSplash* first = thrown->splashWater.get();
  // The check below means something only while the first splash still exists; if it had already
  // gone, a new one would be correct.
  ASSERT_NE(first, nullptr);
  thrown->AddSplash();
  EXPECT_EQ(thrown->splashWater.get(), first);
}

TEST_F(TackleTest, AnObjectRisingThroughTheSurfaceMakesNoSplash) {
  WaterDisplacement* rising = Dropped(-0.5f, {0, 6, 0});
  // One step so that the displacement has its rigidbody, which the next line dereferences. At 6
  // m/s the body rises only 0.1 m in it, to about -0.4.
  env.Step(kFrame);
  // The step may have changed the speed, so it is set again. AddSplash is then called directly, so
  // the upward speed is what has to hold the splash back.
  rising->rigidbody->SetVelocity({0, 6, 0});
  rising->AddSplash();
  EXPECT_EQ(rising->splashWater.get(), nullptr);
}

// The surface trail of the effects template, following an object up and down through its band.
TEST_F(TackleTest, TheSurfaceTrailShowsOnlyWhileItsObjectSwimsInsideItsBand) {
  engine::GameObject* swimmer = engine::GameObject::Create("Swimmer");
  swimmer->transform()->SetPosition({2, -1, 6});
  // Turned on purpose: the trail starts as a child of this object, and the identity rotation
  // checked below shows that it doesn't take the tilt over.
  swimmer->transform()->SetRotation(engine::Quaternion::Euler(20, 70, 0));
  engine::GameObject* made = engine::Instantiate("Effects/WaterTrail", swimmer->transform());
  ASSERT_NE(made, nullptr);
  auto* trail = made->GetComponent<WaterSmugge>();
  ASSERT_NE(trail, nullptr);
  // With an empty list the lambda below would report a trail as showing when nothing emits.
  ASSERT_FALSE(trail->particleSystems.empty());
  // Set before the first step, because the trail then leaves the hierarchy and its parent can no
  // longer tell it whom to follow.
  trail->parentTransform = swimmer->transform();
  env.Step(kFrame);
  EXPECT_EQ(made->transform()->parent(), nullptr) << "it leaves its object's hierarchy when it starts";
  // True only when all the systems emit, so a hidden case needs just one of them to be idle.
  auto showing = [&] {
    for (auto& p : trail->particleSystems)
      if (!p->isEmitting()) return false;
    return true;
  };
  struct Case {
    float height;
    bool shows;
  };
  // The band (-0.3, 0.15), open at both ends.
  const Case cases[] = {{-0.2f, true}, {-0.5f, false}, {-0.3f, false}, {0.1f, true}, {0.15f, false}, {1, false}, {0, true}};
  // One trail goes through the cases in order, so they also cover switching off and on again: it
  // is hidden at 0.15 and 1, then must come back at 0.
  for (const Case& c : cases) {
    swimmer->transform()->SetPosition({2, c.height, 6});
    env.Step(kFrame);
    EXPECT_EQ(showing(), c.shows) << c.height;
    EXPECT_EQ(made->transform()->position(), (engine::Vector3{2, 0, 6})) << "on the surface above it";
    EXPECT_EQ(made->transform()->rotation(), engine::Quaternion::identity());
  }
}

// A fish of the real template takes its trail out with the fish's own band, and the trail goes with it.
TEST_F(TackleTest, AFishsTrailShowsNearTheSurfaceAndGoesWithTheFish) {
  std::shared_ptr<::Fish> roach;
  for (auto& f : GameManager::Instance()->GameFish)
    if (f->assetName == "Roach") roach = f;
  ASSERT_NE(roach, nullptr);
  engine::GameObject* g = engine::Instantiate("Fishing/Fish/Roach");
  ASSERT_NE(g, nullptr);
  auto* fish = g->GetComponent<FishController>();
  fish->FishStartSetup(roach, nullptr, 0.5f);
  // With no rod it would swim off at once; the stage that moves nothing holds it for the test.
  fish->fishStage = FishController::FishStage::Jump;
  // Keeps physics from moving the fish between setting its height and the check after the step.
  if (auto* body = g->GetComponent<engine::Rigidbody>()) body->SetKinematic(true);
  g->transform()->SetPosition({0, -3, 6});
  env.Step(kFrame);
  // Held as a reference that empties when its object is destroyed, so the last check can still ask
  // after the trail.
  engine::Ref<WaterSmugge> trail = fish->waterSmugge.get();
  ASSERT_TRUE(trail.get()) << "every fish template has a trail";
  // The fish's band reaches deeper than the template's: -0.5 shows here but is hidden in the test
  // above, and -0.7 is below this one too.
  for (auto [height, shows] : {std::pair{-0.5f, true}, {-0.7f, false}, {0.05f, true}, {-0.2f, true}, {-2, false}}) {
    g->transform()->SetPosition({0, height, 6});
    env.Step(kFrame);
    EXPECT_EQ(trail->particleSystems.front()->isEmitting(), shows) << height;
  }
  // Since the trail isn't the fish's child, destroying the fish wouldn't take it along through the
  // hierarchy; its removal has to be done separately.
  EXPECT_NE(trail->transform()->parent(), g->transform());
  engine::Destroy(g);
  env.Step(kFrame);
  EXPECT_FALSE(trail.get());
}

TEST_F(TackleTest, AFeederInTheWaterWithGroundbaitRefreshesTheGroundbaitSlotEverySecond) {
  ASSERT_NE(MakeAngler(), nullptr);
  FillSet(0, {{Kind::Rod, "rod_feeder_light_330"}, {Kind::Reel, "reel_std_2500"}, {Kind::Line, "line_mono_018"},
              {Kind::Feeder, "feeder_basket_20"}, {Kind::Hook, "hook_14"}, {Kind::Groundbait, "groundbait_roach"}});
  Select(0);
  Rod* rod = RiggedRod();
  ASSERT_NE(rod, nullptr);
  Feeder* feeder = rod->assignFeeder.get();
  ASSERT_NE(feeder, nullptr);
  // Out of the water: no tick.
  for (int i = 0; i < 130; ++i) env.Step(kFrame);
  // The 130 frames are over two seconds, so a feeder ticking in the air would have left two
  // entries.
  EXPECT_TRUE(panel->slotRefreshes.empty());
  // In the water: one refresh of slot 9 a second.
  for (int i = 0; i < 3; ++i)
    if (auto* body = rod->currentRope->GetContainerBody(i)) body->SetKinematic(true);
  rod->currentRope->SetContainersPosition({0, -0.5f, 6});
  panel->slotRefreshes.clear();
  // 185 frames are 3.08 s: room for three ticks with five frames to spare, and well short of a
  // fourth at 240.
  for (int i = 0; i < 185; ++i) env.Step(kFrame);
  EXPECT_EQ(panel->slotRefreshes, (std::vector<int>{9, 9, 9}));
  // Without groundbait in the set it stays silent.
  records->GetPlayerSetByIndex(0)->setGroundbait = std::make_shared<PlayerDataManager::PlayerItem>();
  // The feeder needs a frame to notice the empty slot. The list is cleared only after that, so a
  // tick from this frame isn't counted against the silence.
  env.Step(kFrame);
  EXPECT_FALSE(feeder->rendererGroundbait->enabled());
  panel->slotRefreshes.clear();
  for (int i = 0; i < 125; ++i) env.Step(kFrame);
  EXPECT_TRUE(panel->slotRefreshes.empty());
}

// The catalog's wagglers differ in size on the line as their weights do: from its eye to its tip a 1 g float
// is about 15 cm, an 8 g one twice that, at rest and grown with its distance from the rod alike.
TEST_F(TackleTest, AFloatOnTheLineIsAsBigAsItsCatalogWeight) {
  ASSERT_NE(MakeAngler(), nullptr);
  // Rigs a set with the given float and measures it from eye to tip after two seconds, time for it
  // to reach its size. A failed rig returns -1, which the checks in the loop below turn into a
  // test failure.
  auto length = [&](const char* floatId, float playerScale) {
    records->GetPlayerData()->scallingFloatObject = playerScale;
    FillSet(0, {{Kind::Rod, "rod_float_starter_360"}, {Kind::Reel, "reel_std_1000"}, {Kind::Line, "line_mono_012"},
                {Kind::Float, floatId}, {Kind::Weight, "weight_ball_1g"}, {Kind::Hook, "hook_18"},
                {Kind::Bait, "bait_maggot"}});
    Select(0);
    Rod* rod = RiggedRod();
    Float* f = rod ? rod->assignFloat.get() : nullptr;
    if (!f || !f->floatTip.get()) return -1.0f;
    for (int i = 0; i < 120; ++i) env.Step(kFrame);
    float metres = engine::Vector3::Distance(f->transform()->position(), f->floatTip->position());
    // Puts the rod away before the next call. RiggedRod checks that the pieces are present, not
    // which ones they are, so a rod left over could be measured in place of the new one.
    angler->currentSelectedSet = PlayerManager::PlayerFishingSets::None;
    env.Step(kFrame);
    env.Step(kFrame);
    return metres;
  };
  for (float playerScale : {0.0f, 10.0f}) {
    SCOPED_TRACE(playerScale);
    // Both calls use the same angler and set; declarators are evaluated left to right, so the
    // light float is measured and put away before the heavy one is rigged.
    float light = length("float_waggler_1g", playerScale), heavy = length("float_waggler_8g", playerScale);
    ASSERT_GT(light, 0);
    EXPECT_NEAR(heavy / light, 2.0f, 0.05f);
    // The lengths in metres are checked only with the scale at 0; with 10 the size also depends on
    // how far out the float lies, and only the ratio is fixed.
    if (playerScale == 0) {
      EXPECT_NEAR(light, 0.15f, 0.02f);
      EXPECT_NEAR(heavy, 0.30f, 0.04f);
    }
  }
}

TEST_F(TackleTest, TheReelsSoundsFollowTheCrankTheBailAndTheSpool) {
  ASSERT_NE(MakeAngler(), nullptr);
  FillFloatSet(0);
  Select(0);
  Rod* rod = RiggedRod();
  ASSERT_NE(rod, nullptr);
  Reel* reel = rod->assignReel.get();
  // Cranking, the rotor and the spool share this one source, so each part below stops its sound
  // before the next starts; otherwise isPlaying could report the previous one.
  engine::audio::AudioSource* source = reel->audioSource.get();
  ASSERT_NE(source, nullptr);
  // Opened first so that there is something for the cranking to close.
  reel->BailOpenClose(true);
  EXPECT_TRUE(reel->animator->GetBool("Bail"));
  reel->Reeling(0.5f);
  EXPECT_FALSE(reel->animator->GetBool("Bail")) << "cranking closes the bail";
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->pitch(), 1.6f, 1e-6f);
  EXPECT_NEAR(source->volume(), 0.05f, 1e-6f);
  reel->Reeling(0);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(reel->currentReelingSpeed, 0);
  reel->StartStopRotater(true);
  EXPECT_TRUE(source->loop());
  EXPECT_NEAR(source->volume(), 0.15f, 1e-6f);
  reel->StartStopRotater(false);
  EXPECT_FALSE(source->isPlaying());
  reel->SpoolRotate(2);
  EXPECT_NEAR(source->pitch(), 1.5f, 1e-6f);
  EXPECT_NEAR(source->volume(), 0.16f, 1e-6f);
  reel->SpoolRotate(0);
  EXPECT_FALSE(source->isPlaying());
  // The cast's whoosh grows with the throw: full at 40 m, 0.3 at 10 m.
  rod->PlayWhooshSound(40);
  EXPECT_FLOAT_EQ(rod->audioSource->volume(), 1.0f);
  rod->PlayWhooshSound(10);
  // A plain share of 40 m would give 0.25 here, so the volume isn't simply proportional to the
  // distance.
  EXPECT_NEAR(rod->audioSource->volume(), 0.3f, 1e-6f);
}

TEST_F(TackleTest, TheLandingNetComesIntoTheHandAndFallsAwayAfterItsLift) {
  ASSERT_NE(MakeAngler(), nullptr);
  env.Step();
  auto* inventory = angler->gameObject()->GetComponent<PlayerInventory>();
  ASSERT_NE(inventory, nullptr);
  engine::GameObject* made = inventory->CreateLandNet(angler->GetLeftHandLandNetContiner());
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->transform()->parent(), angler->GetLeftHandLandNetContiner());
  // A reference rather than a pointer, because the net destroys itself later in the test and is
  // asked for once more after that.
  engine::Ref<Landnet> net = made->GetComponent<Landnet>();
  ASSERT_NE(net.get(), nullptr);
  env.Step(kFrame);
  ASSERT_NE(net->landNetFishContainer.get(), nullptr);
  // In the hand the net follows its parent, so physics must not move it; letting go has to undo
  // both the parent and this flag.
  EXPECT_TRUE(net->rigidbody->isKinematic());
  net->HideEvent();
  EXPECT_EQ(net->transform()->parent(), nullptr);
  EXPECT_FALSE(net->rigidbody->isKinematic()) << "it falls";
  // The wait is split to bracket the delay: after 240 frames, 4 s, the net must still be there,
  // and after 70 more, about 5.17 s in all, it must be gone.
  for (int i = 0; i < 60 * 4; ++i) env.Step(kFrame);
  EXPECT_NE(net.get(), nullptr);
  for (int i = 0; i < 70; ++i) env.Step(kFrame);
  EXPECT_EQ(net.get(), nullptr) << "gone 5 s after the lift";
}

}  // namespace
}  // namespace fishingtest
