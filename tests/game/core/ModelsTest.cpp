// The authored models hold to the contract the fishing code reaches them by: the angler's bones, its
// animator's parameters, states and events, and the named points of the tackle.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/anim/Animator.h"
#include "engine/anim/PropertyBindings.h"
#include "engine/render/MeshRenderer.h"
#include "tests/game/core/GameCoreFixture.h"

namespace gamecoretest {
namespace {

using engine::anim::AnimatorController;
using PT = AnimatorController::ParameterType;

constexpr const char* kAngler = "Models/Angler/Angler";

const char* const kBones[] = {
    "Hips",
    "Hips/Spine",
    "Hips/Spine/Chest",
    "Hips/Spine/Chest/Neck",
    "Hips/Spine/Chest/Neck/Head",
    "Hips/Spine/Chest/LeftShoulder/LeftUpperArm/LeftForearm/LeftHand/LeftHandGrip",
    "Hips/Spine/Chest/RightShoulder/RightUpperArm/RightForearm/RightHand/RightHandGrip",
    "Hips/LeftThigh/LeftShin/LeftFoot",
    "Hips/RightThigh/RightShin/RightFoot",
};

// Records the animation events the angler's clips send.
class EventLog final : public engine::Component {
 public:
  ENGINE_TYPE_NAME("ModelsTestEventLog")
  std::vector<std::string> seen;
  void Listen(const std::string& method) {
    RegisterHandler(method, [this, method] { seen.push_back(method); });
  }
  int Count(const std::string& method) const { return static_cast<int>(std::count(seen.begin(), seen.end(), method)); }
};

class ModelsTest : public ::testing::Test {
 protected:
  GameCoreEngine env;

  engine::GameObject* Angler(engine::anim::Animator** animator = nullptr) {
    engine::GameObject* g = engine::Instantiate(kAngler);
    EXPECT_NE(g, nullptr);
    auto* a = g ? g->GetComponent<engine::anim::Animator>() : nullptr;
    EXPECT_TRUE(a && a->controller()) << "the angler's root carries the animator with its controller";
    if (animator) *animator = a;
    return g;
  }
};

TEST_F(ModelsTest, TheAnglerHasEveryBoneWhereTheCodeLooks) {
  engine::GameObject* angler = Angler();
  ASSERT_NE(angler, nullptr);
  for (const char* path : kBones) EXPECT_NE(angler->transform()->Find(path), nullptr) << path;
  EXPECT_NEAR(angler->transform()->Find("Hips/LeftThigh/LeftShin/LeftFoot")->position().y, 0.08f, 0.05f);
}

TEST_F(ModelsTest, TheAnimatorHasTheParametersLayersAndStatesTheCodeUses) {
  engine::anim::Animator* animator = nullptr;
  ASSERT_NE(Angler(&animator), nullptr);
  ASSERT_TRUE(animator && animator->controller());
  const AnimatorController& c = *animator->controller();
  const std::pair<const char*, PT> parameters[] = {
      {"FrontViewIndex", PT::Int}, {"RightHandPoseIndex", PT::Int}, {"LeftHandPoseIndex", PT::Int},
      {"FishingIndex", PT::Int}, {"Crouch", PT::Bool}, {"Catch", PT::Trigger}, {"LandingNetSpeed", PT::Float},
      {"GroundbaitHandThrow", PT::Trigger}, {"IsGroundbait", PT::Bool}, {"PutGetRodSupport", PT::Trigger},
      {"IsBoatSterring", PT::Bool}, {"BoatSterringDirection", PT::Float}, {"Speed", PT::Float},
      {"ReelingSpeed", PT::Float}};
  for (auto& [name, type] : parameters) {
    int i = c.FindParameter(name);
    ASSERT_GE(i, 0) << name;
    EXPECT_EQ(c.parameters()[static_cast<size_t>(i)].type, type) << name;
  }
  // The code addresses layers by index: 2 fishing, 4 and 5 the rod aim, 6 to 8 the hand devices.
  ASSERT_EQ(c.layers().size(), 9u);
  const std::pair<int, const char*> states[] = {
      {0, "PutGetRodToSupport"},     {2, "Fishing Catch"},        {4, "Fishing Arm TurnLeft"},
      {4, "Fishing Arm TurnRight"},  {5, "Fishing Arm TurnUp"},   {5, "Fishing Arm TurnDown"},
      {6, "FishFinder Hold"},        {7, "Groundbait Hold"},      {8, "Slingshot Hold"}};
  for (auto& [layer, state] : states) EXPECT_GE(c.FindState(layer, state), 0) << state << " on layer " << layer;
}

// A curve whose object or property is missing animates nothing, silently; a turn of 90 degrees or more
// about X reads back from the rotation as other angles and twists the limb.
TEST_F(ModelsTest, EveryCurveMovesABoneOfTheAnglerWithinTheAnglesThatReadBack) {
  engine::anim::Animator* animator = nullptr;
  engine::GameObject* angler = Angler(&animator);
  ASSERT_TRUE(angler && animator && animator->controller());
  int curves = 0;
  for (auto& layer : animator->controller()->layers())
    for (auto& state : layer.states)
      for (auto& curve : state.curves) {
        ++curves;
        std::string where = layer.name + " / " + state.name + " / " + curve.path + " " + curve.property;
        EXPECT_NE(angler->transform()->Find(curve.path), nullptr) << where;
        EXPECT_NE(engine::anim::PropertyBindings::Global().Find(curve.component, curve.property), nullptr) << where;
        if (curve.property != "localEulerAngles.x") continue;
        for (float t = 0; t <= state.length; t += state.length / 40)
          EXPECT_LT(std::fabs(curve.curve.Evaluate(t)), 89.9f) << where << " at " << t << " s";
      }
  EXPECT_GT(curves, 0);
}

// Away from the water a rod is carried raised ahead, its tip up about 45 degrees, standing, walking and
// running alike; without one the arm hangs at the side.
TEST_F(ModelsTest, ARodIsCarriedRaisedAheadStandingAndWalking) {
  struct Case {
    const char* name;
    int rod;      // "RightHandPoseIndex"
    float speed;  // "Speed"
    float lowest, highest;  // the grip's +Z above the level over a whole cycle, degrees
    float hand;   // the grip at least this high, metres
  };
  const Case cases[] = {
      {"standing with a rod", 1, 0, 40, 52, 0.85f},
      {"walking with a rod", 1, 1.5f, 36, 54, 0.85f},
      {"running with a rod", 1, 4, 34, 56, 0.8f},
      {"standing without one", 0, 0, -15, 15, 0.6f},
  };
  constexpr float kDegrees = 180.0f / 3.14159265f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::anim::Animator* animator = nullptr;
    engine::GameObject* angler = Angler(&animator);
    ASSERT_TRUE(angler && animator);
    animator->SetInteger("RightHandPoseIndex", c.rod);
    animator->SetFloat("Speed", c.speed);
    env.Frames(90);
    engine::Transform* grip = angler->transform()->Find(kBones[6]);
    ASSERT_NE(grip, nullptr);
    float lowest = 90, highest = -90, handLowest = 9;
    for (int i = 0; i < 60; ++i) {
      env.Frames(1);
      engine::Vector3 along = grip->forward();
      float up = std::asin(std::clamp(along.y, -1.0f, 1.0f)) * kDegrees;
      lowest = std::min(lowest, up);
      highest = std::max(highest, up);
      handLowest = std::min(handLowest, grip->position().y);
      engine::Vector3 level{along.x, 0, along.z};
      // Ahead of the angler, not across him.
      EXPECT_GT(engine::Vector3::Dot(level.Normalized(), angler->transform()->forward()), 0.8f) << i;
    }
    EXPECT_GE(lowest, c.lowest);
    EXPECT_LE(highest, c.highest);
    EXPECT_GE(handLowest, c.hand);
    engine::DestroyImmediate(angler);
  }
}

// The fishing code waits for these calls: a cast whose clip never sends StartThrowForce never throws.
TEST_F(ModelsTest, TheClipsSendTheEventsTheFishingCodeWaitsFor) {
  struct Case {
    const char* name;
    int layer;
    const char* parameter;  // set to `value` (an integer), or fired as a trigger when value < 0
    int value;
    std::vector<const char*> methods;
  };
  const Case cases[] = {
      {"near cast", 2, "FishingIndex", 1, {"OpenReelBail", "StartThrowForce"}},
      {"medium cast", 2, "FishingIndex", 2, {"OpenReelBail", "StartThrowForce"}},
      {"far cast", 2, "FishingIndex", 3, {"OpenReelBail", "StartThrowForce"}},
      {"release", 2, "FishingIndex", 9, {"FishGoAway"}},
      {"into the keep net", 2, "FishingIndex", 10, {"FishPutToNet"}},
      {"groundbait throw", 7, "GroundbaitHandThrow", -1, {"GroundbaitStartThrow"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    engine::anim::Animator* animator = nullptr;
    engine::GameObject* angler = Angler(&animator);
    ASSERT_TRUE(angler && animator);
    auto* log = angler->AddComponent<EventLog>();
    for (const char* m : {"OpenReelBail", "StartThrowForce", "FishGoAway", "FishPutToNet", "GroundbaitStartThrow"})
      log->Listen(m);
    animator->SetLayerWeight(k.layer, 1);
    if (k.value < 0) animator->SetTrigger(k.parameter);
    else animator->SetInteger(k.parameter, k.value);
    env.Frames(150);
    for (const char* m : k.methods) EXPECT_EQ(log->Count(m), 1) << m;
    EXPECT_EQ(log->seen.size(), k.methods.size());
    engine::DestroyImmediate(angler);
  }
}

// Each model's origin is where the line or the rod attaches, and its body lies the way the code builds on:
// a rod's butt forward of the hand, a spinning reel under the rod and a baitcaster on it, a float up from
// its eye, lures back from their nose, sinkers, feeders and hooks below their eye.
TEST_F(ModelsTest, TackleHasItsNamedPartsAndLiesTheWayItIsRigged) {
  enum class Lies { AheadAlongZ, BackAlongZ, Below, Above };
  struct Case {
    const char* name;
    Lies lies;
    std::vector<const char*> parts;
  };
  const Case cases[] = {
      {"Models/Tackle/Reel/Standard", Lies::Below, {"Spool", "Spool/LineExit", "Spool/Line", "Handle", "Handle/Knob", "Bail"}},
      {"Models/Tackle/Reel/Casting", Lies::Above, {"Spool", "Spool/LineExit", "Spool/Line", "Handle", "Handle/Knob"}},
      {"Models/Tackle/Rod/Float", Lies::AheadAlongZ, {"ReelSeat", "BlankStart"}},
      {"Models/Tackle/Rod/Spinning", Lies::AheadAlongZ, {"ReelSeat", "BlankStart"}},
      {"Models/Tackle/Rod/Feeder", Lies::AheadAlongZ, {"ReelSeat", "BlankStart"}},
      {"Models/Tackle/Rod/Guide", Lies::Above, {}},
      {"Models/Tackle/Float/Wagller", Lies::Above, {"Tip"}},
      {"Models/Tackle/Feeder/Basket", Lies::Below, {"Groundbait"}},
      {"Models/Tackle/Weight/Ball", Lies::Below, {}},
      {"Models/Tackle/Weight/Tear", Lies::Below, {}},
      {"Models/Tackle/Hook/Hook", Lies::Below, {"BaitPoint"}},
      {"Models/Tackle/Hook/Anchor", Lies::Below, {"BaitPoint"}},
      {"Models/Tackle/Lure/Soft", Lies::BackAlongZ, {}},
      {"Models/Tackle/Lure/Hard", Lies::BackAlongZ, {}},
      {"Models/Tackle/Lure/TopWater", Lies::BackAlongZ, {}},
      {"Models/Tackle/Landnet", Lies::AheadAlongZ, {"NetCenter"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    engine::GameObject* g = engine::Instantiate(k.name);
    ASSERT_NE(g, nullptr);
    auto renderers = g->GetComponentsInChildren<engine::render::MeshRenderer>();
    ASSERT_FALSE(renderers.empty());
    engine::Bounds b = renderers.front()->worldBounds();
    for (auto* r : renderers) {
      b.Encapsulate(r->worldBounds().min());
      b.Encapsulate(r->worldBounds().max());
    }
    // The eye, the foot, a diving lip or a crank reach a little past the origin; the body lies to one side.
    switch (k.lies) {
      case Lies::AheadAlongZ: EXPECT_GT(b.min().z, -0.01f); EXPECT_GT(b.size().z, 4 * b.size().y); break;
      case Lies::BackAlongZ: EXPECT_LT(b.center.z, -0.02f); EXPECT_GT(b.size().z, 2 * b.size().x); break;
      case Lies::Below: EXPECT_LT(b.center.y, -0.25f * b.size().y); break;
      case Lies::Above: EXPECT_GT(b.center.y, 0.25f * b.size().y); break;
    }
    for (const char* p : k.parts) EXPECT_NE(g->transform()->Find(p), nullptr) << p;
  }
}

// Every bait of the catalog has its model, so no bait goes on the hook unseen.
TEST_F(ModelsTest, EveryBaitOfTheCatalogHasAModel) {
  std::ifstream in(std::string(FISHING_DATA_DIR) + "/catalog/GameBaits.json");
  std::stringstream text;
  text << in.rdbuf();
  auto j = engine::ParseJson(text.str());
  ASSERT_TRUE(j && j->contains("Items"));
  int baits = 0;
  for (auto& item : (*j)["Items"]) {
    std::string id = item.value("uniqueItemId", "");
    EXPECT_TRUE(env.engine->templates().Exists("Models/Tackle/Bait/" + id)) << id;
    ++baits;
  }
  EXPECT_GT(baits, 0);
}

}  // namespace
}  // namespace gamecoretest
