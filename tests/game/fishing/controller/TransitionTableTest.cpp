// The fishing controller's transition table: from a mode, an event, to the next mode, each row run on the
// real angler with a rigged float rod and a fish of the real templates.
#include <cctype>
#include <functional>
#include <string>

#include "engine/core/Time.h"
#include "engine/input/InputEvent.h"
#include "tests/game/fishing/controller/ControllerFixture.h"

namespace controllertest {
namespace {

// Runs each row of a table through one test body: the row builds its state, the body sets the
// starting mode, the row's event happens, and the mode reached is compared before any further
// checks. Rows carry functions that take the test itself, so one row can drive the angler, rod,
// input and panel of its own fixture. Every row gets a fresh fixture, so rows share no state and
// their order does not matter. A separate test checks the distance limits of the cast classes
// without an angler.
class TransitionTableTest;

// The body calls all three functions without a check, so a row with nothing to do passes None; an
// empty std::function would throw when called.
struct Row {
    const char* name;
    // Assigned after given has run, so it overrides a mode that a helper has set, as HeldFish
    // does.
    FishingMode from;
    // Puts the world in the row's state (the mode is set after it).
    std::function<void(TransitionTableTest&)> given;
    // The event, and the frames that let it take effect.
    std::function<void(TransitionTableTest&)> event;
    FishingMode to;
    // What else must hold afterwards.
    std::function<void(TransitionTableTest&)> then;
};

// The rows reach the fixture through a T reference from outside the class, which works only
// because its members are public.
class TransitionTableTest : public ControllerTest, public ::testing::WithParamInterface<Row> {};

using T = TransitionTableTest;
void None(T&) {}
// A cast to a point `metres` from the rod tip.
std::function<void(T&)> CastAt(float metres) {
  // The distance is captured by value, since the function outlives this call. The tip is read only
  // when the row runs, because no rod exists while the table is being built.
  return [metres](T& t) { t.controller->StartCast(t.Tip() + engine::Vector3{0, 0, metres}); };
}
// A hooked fish `distance` metres from the water below the rod tip, on a line at `tension`.
std::function<void(T&)> Hooked(float weight, float distance, float tension) {
  // Captures by value for the same reason. The fish lies 0.4 m deep, so a distance of 1.5 puts it
  // about 1.55 m from the water point below the tip.
  return [=](T& t) {
    t.Fish(Stage::IsCatch, weight, t.BelowTip() + engine::Vector3{0, -0.4f, distance});
    t.rod->isCast = true;
    t.rod->currentLineTension = tension;
  };
}

// Built before any test runs, so a row may hold only plain values and functions, never objects of
// a fixture.
const Row kRows[] = {
      {"a near cast", FishingMode::Idle, None, CastAt(6), FishingMode::CastNear, None},
      {"a medium cast", FishingMode::Idle, None, CastAt(20), FishingMode::CastMedium,
       [](T& t) { EXPECT_NEAR(t.controller->castingPointDistance, 20, 1e-4f); }},
      {"a far cast", FishingMode::Idle, None, CastAt(35), FishingMode::CastFar, None},
      {"the throw event flies the cast", FishingMode::CastMedium,
       [](T& t) { t.controller->castingDstPoint = t.BelowTip() + engine::Vector3{0, 0, 12}; t.controller->castingPointDistance = 12; },
       [](T& t) { t.controller->Throw(); }, FishingMode::CastFollow,
       [](T& t) { EXPECT_TRUE(t.controller->isCasting); }},
      {"the line settles on the water", FishingMode::CastFollow,
       [](T& t) {
         t.rod->isCast = true;
         t.controller->GetLineEnd()->SetPosition(t.BelowTip() + engine::Vector3{0, 0.05f, 8});
         // Kinematic, so that neither gravity nor the rope moves the line's end from its place
         // just above the water during the single frame.
         t.rod->currentRope->GetContainerBody(0)->SetKinematic(true);
       },
       [](T& t) { t.Frames(1); }, FishingMode::Fishing, None},
      {"reeled in to 0.2 m without a fish", FishingMode::Fishing,
       [](T& t) {
         t.rod->isCast = true;
         // With 0.3 m of line out, only 0.1 m has to be reeled in to reach the limit of 0.2 m.
         t.LineEnd()->SetMaxDistance(0.3f);
       },
       [](T& t) {
         t.input->PressKey(engine::input::Key::LeftControl);
         t.FramesUntil([&] { return t.controller->fishingMode == FishingMode::Idle; }, 2);
         t.input->ReleaseKey(engine::input::Key::LeftControl);
       },
       FishingMode::Idle, [](T& t) { EXPECT_FALSE(t.rod->isCast); }},
      {"a hooked fish of 0.99 kg within 2 m on a taut line is landed by hand", FishingMode::Fishing,
       Hooked(0.99f, 1.5f, 0.3f), [](T& t) { t.Frames(1); }, FishingMode::GetFish,
       [](T& t) {
         EXPECT_EQ(t.controller->GetRodFish()->fishStage, Stage::Get);
         // Hooked set this to true, so false shows that the landing itself ended the cast.
         EXPECT_FALSE(t.rod->isCast);
       }},
      {"one of 1 kg with the net", FishingMode::Fishing, Hooked(1.0f, 1.5f, 0.3f), [](T& t) { t.Frames(1); },
       FishingMode::GetFishLandingNet, None},
      {"a slack line lands nothing", FishingMode::Fishing, Hooked(0.5f, 1.5f, 0), [](T& t) { t.Frames(1); },
       FishingMode::Fishing, None},
      {"2.1 m from the tip is not landed", FishingMode::Fishing, Hooked(0.5f, 2.1f, 0.3f), [](T& t) { t.Frames(1); },
       FishingMode::Fishing, None},
      {"the fish reaches the left hand", FishingMode::GetFish,
       [](T& t) {
         // Starts about 0.78 m from the hand, so the fish has to travel there and the event has to
         // wait for it.
         t.Fish(Stage::Get, 0.5f, t.angler->GetLeftHandContiner()->position() + engine::Vector3{0, -0.5f, 0.6f});
       },
       [](T& t) { t.FramesUntil([&] { return t.controller->fishingMode != FishingMode::GetFish; }, 2); },
       FishingMode::FishHeld,
       [](T& t) {
         // The angler holds the fish through a more general type, hence the cast. The assertion
         // after it leaves only this lambda, before the null pointer would be used.
         auto* held = dynamic_cast<FishController*>(t.angler->currentFishHeld.get());
         ASSERT_NE(held, nullptr);
         EXPECT_EQ(held->fishStage, Stage::HandHeld);
         EXPECT_EQ(held->transform()->parent(), t.angler->GetLeftHandContiner());
         // In the hand the fish no longer belongs to the rod; both holding it would leave two
         // owners of one fish.
         EXPECT_EQ(t.rod->currentFish.get(), nullptr);
       }},
      {"the fish reaches the net's fish container", FishingMode::GetFishLandingNet,
       [](T& t) {
         Landnet* net = t.NetInTheWater(0.3f);
         // Offset by 0.4 m on two axes, about 0.57 m from the container, so the row covers the
         // approach as well as the arrival.
         t.Fish(Stage::Get, 1.5f, net->landNetFishContainer->position() + engine::Vector3{0.4f, 0, 0.4f});
       },
       [](T& t) { t.FramesUntil([&] { return t.controller->fishingMode != FishingMode::GetFishLandingNet; }, 2); },
       FishingMode::GetUpFishLandingNet,
       [](T& t) {
         // Unlike a fish in the hand, one in the net is still the rod's fish.
         EXPECT_EQ(t.controller->GetRodFish()->transform()->parent(), t.controller->currentLandNet->landNetFishContainer.get());
       }},
      {"the net's hide event puts the fish in the hand", FishingMode::GetUpFishLandingNet,
       [](T& t) {
         Landnet* net = t.NetInTheWater(0.3f);
         t.Fish(Stage::Get, 1.5f, net->landNetFishContainer->position());
       },
       [](T& t) { t.controller->currentLandNet->HideEvent(); }, FishingMode::FishHeld,
       [](T& t) { EXPECT_NE(t.angler->currentFishHeld.get(), nullptr); }},
      {"keep", FishingMode::FishHeld, [](T& t) { t.HeldFish(); },
       [](T& t) { t.controller->PutToFishNet(t.angler->transform()); }, FishingMode::PutFishToNet, None},
      {"release", FishingMode::FishHeld, [](T& t) { t.HeldFish(); }, [](T& t) { t.controller->FishGoAway(); },
       FishingMode::FishGoAway,
       [](T& t) { EXPECT_EQ(t.panel->sounds, std::vector<GameSounds::Clips>{GameSounds::Clips::FishGoAway}); }},
      {"drop: the mode holds for 0.5 s", FishingMode::FishHeld, [](T& t) { t.HeldFish(); },
       [](T& t) {
         t.controller->DropFish();
         // 27 frames are 0.45 s, just short of the 0.5 s; the five after them make 0.53 s. The
         // hand is empty at once, only the mode lags behind.
         t.Frames(27);
         EXPECT_EQ(t.controller->fishingMode, FishingMode::FishHeld);
         EXPECT_EQ(t.angler->currentFishHeld.get(), nullptr);
         t.Frames(5);
       },
       FishingMode::Idle, None},
      {"released at the event, idle 1.3 s later", FishingMode::FishGoAway, [](T& t) { t.HeldFish(); },
       [](T& t) {
         t.controller->DropFishGoAway();
         // 75 frames are 1.25 s, still before the change; five more make 1.33 s, just past the 1.3
         // s.
         t.Frames(75);
         EXPECT_EQ(t.controller->fishingMode, FishingMode::FishGoAway);
         t.Frames(5);
       },
       FishingMode::Idle, None},
      {"into the keep net at the event, idle 1.3 s later", FishingMode::PutFishToNet,
       [](T& t) {
         FishController* fish = t.HeldFish();
         t.controller->PutToFishNet(t.angler->transform());
         (void)fish;
       },
       [](T& t) {
         // Fetched before the drop, so the stage can be checked even if the angler no longer holds
         // the fish afterwards.
         auto* fish = dynamic_cast<FishController*>(t.angler->currentFishHeld.get());
         t.controller->DropFishToNet();
         EXPECT_EQ(fish->fishStage, Stage::PutToNet);
         t.Frames(80);
       },
       FishingMode::Idle, None},
      {"the line breaks at full load", FishingMode::Fishing, Hooked(3, 12, 2),
       [](T& t) { t.controller->LineBroke(); }, FishingMode::Idle,
       [](T& t) {
         EXPECT_EQ(t.lastFish->fishStage, Stage::ToDestroy);
         auto set = t.records->GetPlayerSetByIndex(0);
         for (Kind kind : {Kind::Float, Kind::Hook, Kind::Bait, Kind::Weight})
           EXPECT_TRUE(set->GetPlayerItemInSetByType(kind)->IsNull()) << static_cast<int>(kind);
         // The line item outlives the break because more than the two metres lost were left on it.
         EXPECT_FALSE(set->setLine->IsNull());
         // The joint is back at the shortest line, ready for a new cast.
         EXPECT_FLOAT_EQ(t.LineEnd()->maxDistance(), Rod::kMinimumLineOut);
       }},
      {"key C resets a fight", FishingMode::Fishing, Hooked(2, 10, 1),
       [](T& t) {
         t.input->TapKey(engine::input::Key::C);
         // The tap takes effect only when the controller reads the input in a frame.
         t.Frames(1);
       },
       FishingMode::Idle, [](T& t) { EXPECT_EQ(t.lastFish->fishStage, Stage::ToDestroy); }},
      {"key C resets even while the tournament results stop everything else", FishingMode::Fishing,
       [](T& t) {
         // Hooked returns a function, so it is called here at once to put the fish on before the
         // results panel is registered.
         Hooked(2, 10, 1)(t);
         GameManager::Instance()->GetSetTournamentDonePanel(engine::GameObject::Create("Results")->transform());
       },
       [](T& t) {
         t.input->TapKey(engine::input::Key::C);
         t.Frames(1);
       },
       FishingMode::Idle, [](T& t) { EXPECT_EQ(t.lastFish->fishStage, Stage::ToDestroy); }},
      {"tackle damaged under load", FishingMode::Fishing, Hooked(2, 10, 2), [](T& t) { t.controller->DamageItem(); },
       FishingMode::Idle,
       [](T& t) {
         EXPECT_EQ(t.records->fixType, FixType::OnDamagedInSet);
         // Index 0 is the set that the fixture selected.
         EXPECT_EQ(t.records->setToFixItem, 0);
         // The change of scene is only scheduled at this point, so the test looks for the pending
         // call and not for a new scene.
         EXPECT_TRUE(t.controller->IsInvoking("ShowFixScene"));
       }},
      {"no rod in the hand", FishingMode::Fishing, Hooked(2, 10, 1),
       [](T& t) {
         // An index of -1 selects no set, which takes the rod out of the hand during a fight.
         t.Select(-1);
         t.Frames(3);
       },
       FishingMode::Idle, None},
};

TEST_P(TransitionTableTest, FromAModeAnEventLeadsToTheNextMode) {
  const Row& row = GetParam();
  row.given(*this);
  // The mode comes after given and before the event: earlier, a helper could overwrite it; later,
  // the event would start from the wrong mode.
  controller->fishingMode = row.from;
  row.event(*this);
  EXPECT_EQ(controller->fishingMode, row.to);
  row.then(*this);
}

// Test names may hold only letters, digits and underscores and must be unique, so the row's text
// is reduced to joined capitalised words. "reeled in to 0.2 m without a fish" becomes
// ReeledInTo02MWithoutAFish. Two rows must not differ only in punctuation or spacing.
std::string RowName(const ::testing::TestParamInfo<Row>& info) {
  std::string name;
  bool upper = true;
  for (char c : std::string(info.param.name)) {
    // The cast matters because std::isalnum is undefined for a negative char.
    if (std::isalnum(static_cast<unsigned char>(c))) {
      name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
      upper = false;
    } else {
      // A separator is dropped, and the next letter is raised to keep the word boundary visible.
      upper = true;
    }
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Controller, TransitionTableTest, ::testing::ValuesIn(kRows), RowName);

// Each class includes its lower limit: 9.99 is near and 10 medium, 29.99 is medium and 30 far. The
// function is static, so no fixture is needed.
TEST(CastClass, ByDistanceFromTheRodTip) {
  struct Case {
    float metres;
    FishingMode mode;
  } cases[] = {{0.5f, FishingMode::CastNear},  {9.99f, FishingMode::CastNear},   {10, FishingMode::CastMedium},
               {29.99f, FishingMode::CastMedium}, {30, FishingMode::CastFar}, {40, FishingMode::CastFar}};
  for (const Case& c : cases) EXPECT_EQ(PlayerFishingManager::CastModeForDistance(c.metres), c.mode) << c.metres;
}

}  // namespace
}  // namespace controllertest
