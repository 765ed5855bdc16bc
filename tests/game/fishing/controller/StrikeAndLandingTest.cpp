// The strike on a biting fish, and the landing's ways out when the net or the fish is missing.
#include <functional>

#include "game/fishing/PlayerInventory.h"
#include "tests/game/fishing/controller/ControllerFixture.h"

namespace controllertest {
namespace {

// Checks the strike on a biting fish and the landing that follows, by placing a fish in a chosen
// stage, setting the controller's mode by hand and then moving time on frame by frame. The strike
// depends on catchRodReady, which one frame arms and a later one spends, so the order of stick
// moves and steps is part of each case. The landing cases begin with a hooked fish close to the
// tip on a taut line and follow the mode through net, lift and hand to idle. Loops reuse one
// controller across their cases, so each pass has to set up or clear what the previous one left.
class StrikeTest : public ControllerTest {
 protected:
  // A fish biting on the hook's bait, its joint already holding the line (one physics step in).
  FishController* Biting() {
    // The fish is 1 m under the surface and 8 m out, well beyond the 2 m at which a hooked fish is
    // landed, so a strike can be checked without a landing starting behind it.
    FishController* fish = Fish(Stage::Bite, 0.6f, BelowTip() + engine::Vector3{0, -1, 8});
    controller->fishingMode = FishingMode::Fishing;
    rod->isCast = true;
    // The stick has not been raised yet, so this step also arms the strike. A caller can raise the
    // stick right after it.
    env.Step(kFrame);
    return fish;
  }
};

// Two strict limits are at work: the stick must be below 0.5 as the bite begins to arm it, and
// above 0.7 later to strike. So 0.49 then 0.9 hooks the fish, while 0.5 then 0.9 does nothing.
TEST_F(StrikeTest, TheStickArmsABiteOnlyWhenItBeginsDownAndStrikesOnlyAbove07) {
  struct Case {
    const char* name;
    float stickWhenTheBiteBegins, stickLater;
    bool armed, hooked;
  } cases[] = {
      {"down, then raised past 0.7", 0.0f, 0.71f, true, true},
      {"raised to exactly 0.7", 0.0f, 0.7f, true, false},
      {"begun at 0.49", 0.49f, 0.9f, true, true},
      {"begun at exactly 0.5: never armed", 0.5f, 0.9f, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The stick's place while the fish approaches decides the arming.
    FishController* fish = Fish(Stage::Create, 0.6f, BelowTip() + engine::Vector3{0, -1, 8});
    controller->fishingMode = FishingMode::Fishing;
    Stick(c.stickWhenTheBiteBegins);
    env.Step(kFrame);
    // The stage is changed by hand, after a frame in which the controller has already seen the
    // stick in place, so the bite begins on a known frame.
    fish->fishStage = Stage::Bite;
    env.Step(kFrame);
    EXPECT_EQ(controller->catchRodReady, c.armed);
    EXPECT_EQ(panel->signal != nullptr, c.armed) << "the bite signal shows only for an armed bite";
    Stick(0.0f);
    env.Step(kFrame);  // lowering the stick during the bite does not arm it
    Stick(c.stickLater);
    env.Step(kFrame);
    // Both conditions are needed: in the second case the bite is armed but 0.7 is not above the
    // limit, in the last 0.9 is above it but nothing was armed.
    EXPECT_EQ(fish->fishStage == Stage::IsCatch, c.hooked);
    RemoveFish(fish);
    Stick(0.0f);
    env.Step(kFrame);
  }
}

TEST_F(StrikeTest, AStrikeWearsBaitAndHookAndMarksTheFishWithTheBait) {
  auto set = records->GetPlayerSetByIndex(0);
  // Read before the strike, because the wear is checked as the difference between these values and
  // the condition afterwards.
  float bait = set->setBait->condition, hook = set->setHook->condition;
  FishController* fish = Biting();
  Stick(0.9f);
  env.Step(kFrame);
  ASSERT_EQ(fish->fishStage, Stage::IsCatch);
  EXPECT_FALSE(controller->catchRodReady);
  EXPECT_EQ(fish->SetGetCatchBaitOrLureTag(), set->setBait->gameItemUniqueId);
  // The wear is checked as a range, not one value: bait loses 0.05 to 0.2 and the hook a tenth of
  // that. A bait at 1 would end between 0.8 and 0.95. The 1e-6 absorbs the rounding of the float
  // subtraction.
  EXPECT_GE(bait - set->setBait->condition, 0.05f - 1e-6f);
  EXPECT_LE(bait - set->setBait->condition, 0.2f + 1e-6f);
  EXPECT_GE(hook - set->setHook->condition, 0.005f - 1e-6f);
  EXPECT_LE(hook - set->setHook->condition, 0.02f + 1e-6f);
  // Hooked, the fish no longer bites: the signal goes.
  env.Step(kFrame);
  EXPECT_EQ(panel->signal, nullptr);
}

// While a tutorial runs a bite lasts until the strike, so every way out of the strike must leave a mode the
// player can go on from: a fish to strike again, a hooked fish to reel in, or a line to reel in.
TEST_F(StrikeTest, AStrikeDuringTheTutorialNeverLeavesTheControllerStuck) {
  // The first function is what happens after the refused strike; the second makes the player's
  // next move and tells whether it worked.
  struct Path {
    const char* name;
    std::function<void(StrikeTest&, FishController*)> afterTheStrike;
    std::function<bool(StrikeTest&)> playerCanGoOn;
  };
  // Holds the reel key for up to 20 s of game time. The key is released even when idle is not
  // reached, so that it does not stay down for the next path.
  auto reelsIn = [](StrikeTest& t) {
    t.input->PressKey(engine::input::Key::LeftControl);
    bool idle = t.FramesUntil([&] { return t.controller->fishingMode == FishingMode::Idle; }, 20);
    t.input->ReleaseKey(engine::input::Key::LeftControl);
    return idle;
  };
  Path paths[] = {
      {"the fish refused the strike (its jaw held no line yet): lowering the stick arms it again",
       [](StrikeTest& t, FishController* fish) {
         t.Stick(0);
         // This frame gives the jaw time to take the line and, as a tutorial is running, arms the
         // strike again. Raising the stick afterwards can then hook the fish.
         t.env.Step(kFrame);
         EXPECT_EQ(fish->fishStage, Stage::Bite);
         EXPECT_TRUE(t.controller->catchRodReady);
       },
       [](StrikeTest& t) {
         t.Stick(0.9f);
         t.env.Step(kFrame);
         return t.lastFish->fishStage == Stage::IsCatch;
       }},
      {"hooked while the lesson blocks reeling: the fight waits and reels once the lesson allows it",
       [](StrikeTest& t, FishController*) {
         // The first strike was refused, so the fish is hooked by a second one before reeling is
         // blocked.
         t.Stick(0);
         t.env.Step(kFrame);
         t.Stick(0.9f);
         t.env.Step(kFrame);
         EXPECT_EQ(t.lastFish->fishStage, Stage::IsCatch);
         auto* lesson = dynamic_cast<TutorialStandIn*>(GameManager::Instance()->tutorialManager.get());
         lesson->blockReeling = true;
         t.input->PressKey(engine::input::Key::LeftControl);
         t.Frames(10);
         // The key is down for ten frames, yet the speed must stay 0 and the mode must not leave
         // the fight.
         EXPECT_EQ(t.angler->reelingSpeed, 0);
         EXPECT_EQ(t.controller->fishingMode, FishingMode::Fishing);
         lesson->blockReeling = false;
       },
       [](StrikeTest& t) {
         // The reel key is still held from the step before, so lifting the block alone must start
         // the reel.
         t.Frames(2);
         t.input->ReleaseKey(engine::input::Key::LeftControl);
         return t.angler->reelingSpeed > 0;
       }},
      {"the fish let go after the strike: the line reels in to idle",
       [](StrikeTest&, FishController* fish) { fish->fishStage = Stage::ToDestroy; },
       [reelsIn](StrikeTest& t) { return reelsIn(t); }},
      {"the cast reset at the strike: idle", [](StrikeTest& t, FishController*) { t.controller->ResetCast(); },
       [](StrikeTest& t) { return t.controller->fishingMode == FishingMode::Idle; }},
  };
  // Started before the loop, because a refused strike is armed again only while a tutorial runs.
  StartTutorial(10);
  for (const Path& path : paths) {
    SCOPED_TRACE(path.name);
    // The strike lands in the frame the bite begins, before the fish's jaw has taken the line.
    FishController* fish = Fish(Stage::Bite, 0.6f, BelowTip() + engine::Vector3{0, -1, 8});
    controller->fishingMode = FishingMode::Fishing;
    rod->isCast = true;
    // No frame runs between placing the fish and the strike, so the arming is set directly.
    controller->catchRodReady = true;
    Stick(0.9f);
    // Called directly instead of through a step: physics has not run, the jaw holds no line and
    // the fish refuses. The arming is spent all the same, which is the state each path must get
    // out of.
    controller->CheckFishBiteAndCatch();
    ASSERT_EQ(fish->fishStage, Stage::Bite);
    ASSERT_FALSE(controller->catchRodReady);
    path.afterTheStrike(*this, fish);
    EXPECT_TRUE(path.playerCanGoOn(*this));
    RemoveFish(lastFish.get());
    // The paths end in different modes; the reset brings the controller back to idle before the
    // next fish.
    controller->ResetCast();
    Stick(0);
    Frames(2);
  }
}

TEST_F(StrikeTest, OutsideATutorialARefusedStrikeStaysDisarmedUntilTheBiteEnds) {
  FishController* fish = Fish(Stage::Bite, 0.6f, BelowTip() + engine::Vector3{0, -1, 8});
  controller->fishingMode = FishingMode::Fishing;
  Stick(0.9f);
  controller->CheckFishBiteAndCatch();
  // No tutorial was started here, so lowering the stick in the middle of a bite does not arm the
  // strike, unlike in the first path above.
  Stick(0);
  env.Step(kFrame);
  EXPECT_EQ(fish->fishStage, Stage::Bite);
  EXPECT_FALSE(controller->catchRodReady);
}

class LandingTest : public ControllerTest {
 protected:
  // A hooked fish of 1 kg or more, brought within landing distance on a taut line: the net landing begins.
  FishController* NetLandingBegins() {
    FishController* fish = Fish(Stage::IsCatch, 2.5f, BelowTip() + engine::Vector3{0, -0.4f, 1});
    controller->fishingMode = FishingMode::Fishing;
    // Without tension the landing would not begin, however near the fish is. At 1 m out and 0.4 m
    // down it lies about 1.08 m from the water point below the tip.
    rod->currentLineTension = 0.3f;
    env.Step(kFrame);
    // An EXPECT, because a fatal assertion cannot be used in a function that returns a value.
    EXPECT_EQ(controller->fishingMode, FishingMode::GetFishLandingNet);
    return fish;
  }
};

TEST_F(LandingTest, TheNetIsMadeInTheLeftHandAfterAMomentAndLowered) {
  FishController* fish = NetLandingBegins();
  EXPECT_TRUE(controller->creatingLandnet);
  EXPECT_EQ(fish->fishStage, Stage::Get);
  // At 60 frames a second these 12 frames are 0.2 s, too early for the net; the next 12 bring it
  // to 0.4 s, by when it must exist.
  Frames(12);
  EXPECT_EQ(controller->currentLandNet.get(), nullptr);
  Frames(12);
  Landnet* net = controller->currentLandNet.get();
  ASSERT_NE(net, nullptr);
  EXPECT_FALSE(controller->creatingLandnet);
  EXPECT_EQ(net->transform()->parent(), angler->GetLeftHandLandNetContiner());
  EXPECT_EQ(net->transform()->localPosition(), engine::Vector3::zero());
  EXPECT_EQ(net->fishingManager.get(), controller);
}

TEST_F(LandingTest, WithoutANetToMakeTheFishIsLandedByHand) {
  // Emptied before the landing begins. The mode still enters the net landing first, as the helper
  // expects, and only then falls back to the hand.
  angler->playerInventory->landNet = {};
  FishController* fish = NetLandingBegins();
  EXPECT_TRUE(FramesUntil([&] { return controller->fishingMode == FishingMode::FishHeld; }, 5));
  EXPECT_EQ(angler->currentFishHeld.get(), fish);
}

TEST_F(LandingTest, ALandingOrAHeldFishWhoseFishHasGoneEndsIdleWithTheInputsShown) {
  engine::GameObject* inputs = angler->gameObject()->transform()->Find("TouchInput")->gameObject();
  struct Case {
    const char* name;
    FishingMode mode;
  } cases[] = {{"by hand", FishingMode::GetFish},
               {"with the net", FishingMode::GetFishLandingNet},
               {"lifting the net", FishingMode::GetUpFishLandingNet},
               {"held", FishingMode::FishHeld},
               {"being released", FishingMode::FishGoAway}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // No fish is put on the rod or in the hand, so each mode finds nothing to work on and must end
    // within one frame.
    controller->fishingMode = c.mode;
    // Hidden first, so that finding them active afterwards shows that the controller brought them
    // back.
    angler->ShowHideCanvasUiInput(false);
    env.Step(kFrame);
    EXPECT_EQ(controller->fishingMode, FishingMode::Idle);
    EXPECT_TRUE(inputs->activeSelf());
  }
}

TEST_F(LandingTest, AResetDuringTheLandingGivesTheInputsBackAndOrdersNoNet) {
  engine::GameObject* inputs = angler->gameObject()->transform()->Find("TouchInput")->gameObject();
  NetLandingBegins();
  EXPECT_FALSE(inputs->activeSelf());
  controller->ResetCast();
  // About 0.67 s, longer than a net takes to appear, so an order left pending by the reset would
  // show up here.
  Frames(40);
  EXPECT_EQ(controller->fishingMode, FishingMode::Idle);
  EXPECT_TRUE(inputs->activeSelf());
  EXPECT_EQ(controller->currentLandNet.get(), nullptr);
}

TEST_F(LandingTest, ABrokenLineTakesTheTackleAndTwoMetresOfLineButLeavesTheGroundbait) {
  auto set = records->GetPlayerSetByIndex(0);
  auto groundbait = store->FindGameItem(Kind::Groundbait, "groundbait_roach");
  ASSERT_NE(groundbait, nullptr);
  *set->SlotOf(Kind::Groundbait) = std::make_shared<PlayerDataManager::PlayerItem>(*groundbait);
  // Two metres are lost with the tackle: 50 leaves 48, while 1.5 is less than the loss, so the
  // line's slot ends up empty.
  struct Case {
    float lineLeft;
    bool lineKept;
  } cases[] = {{50, true}, {1.5f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lineLeft);
    // Filled anew in each pass, since the break before it emptied the tackle slots.
    FillFloatSet(0);
    *set->SlotOf(Kind::Groundbait) = std::make_shared<PlayerDataManager::PlayerItem>(*groundbait);
    set->setLine->lenght = c.lineLeft;
    controller->LineBroke();
    EXPECT_EQ(!set->setLine->IsNull(), c.lineKept);
    if (c.lineKept) {
      EXPECT_FLOAT_EQ(set->setLine->lenght, c.lineLeft - 2);
    }
    EXPECT_FALSE(set->setGroundbait->IsNull());
    EXPECT_TRUE(set->setFloat->IsNull() && set->setHook->IsNull() && set->setBait->IsNull());
  }
}

TEST_F(LandingTest, TheAnglerLowersTheNetAndLiftsTheFishOutIntoTheHandFromALowBankOrAHighOne) {
  struct Case {
    const char* name;
    float bankAboveWater;
    bool netInTheWater;
  } cases[] = {{"at the water's edge", 0.2f, true}, {"too high for the net to reach the water", 1.2f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture's bank is a box whose top stands 0.5 m above the water.
    engine::World::current().Find("Bank")->transform()->SetPosition({0, -1.5f + c.bankAboveWater, -20});
    // The angler stands 0.05 m above the bank, the same gap as in the fixture's setup, and gets
    // half a second to settle.
    angler->transform()->SetPosition({0, c.bankAboveWater + 0.05f, -2});
    Frames(30);
    FishController* fish = NetLandingBegins();
    // Starts above any height the net reaches here. The water lies at height 0, so a negative
    // minimum means that the net dipped in.
    float lowest = 10;
    // The condition is evaluated before each step, so it also samples the net's height in every
    // frame until the mode changes.
    bool lifted = FramesUntil([&] {
      if (Landnet* net = controller->currentLandNet.get())
        lowest = std::min(lowest, net->landNetFishContainer->position().y);
      return controller->fishingMode != FishingMode::GetFishLandingNet;
    }, 6);
    EXPECT_EQ(lowest < 0, c.netInTheWater) << "the net's lowest point " << lowest << " from " << angler->transform()->position().y;
    ASSERT_TRUE(lifted);
    EXPECT_EQ(controller->fishingMode, FishingMode::GetUpFishLandingNet);
    EXPECT_EQ(fish->transform()->parent(), controller->currentLandNet->landNetFishContainer.get());
    ASSERT_TRUE(FramesUntil([&] { return controller->fishingMode == FishingMode::FishHeld; }, 5));
    EXPECT_EQ(angler->currentFishHeld.get(), fish);
    EXPECT_EQ(fish->transform()->parent(), angler->GetLeftHandContiner());
    // Held fast by the hand's body: it stays in the hand.
    Frames(90);
    EXPECT_LT(engine::Vector3::Distance(fish->transform()->position(), angler->GetLeftHandContiner()->position()), 0.3f);
    controller->DropFish();
    // One second, longer than the 0.5 s for which the held mode outlasts a drop. The next bank
    // needs an idle controller.
    Frames(60);
    ASSERT_EQ(controller->fishingMode, FishingMode::Idle);
    // Cleared so that the next pass measures only a net made in that pass.
    controller->currentLandNet.reset();
  }
}

}  // namespace
}  // namespace controllertest
