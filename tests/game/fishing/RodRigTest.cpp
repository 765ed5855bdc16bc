// The rod the angler holds, rigged from its set: the pieces each kind of set puts on the line and where they
// hang, the blank built from the rod's length, replacing and removing pieces, and the sets that build no rod.
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/FixedJoint.h"
#include "game/fishing/Bait.h"
#include "game/fishing/Feeder.h"
#include "game/fishing/Float.h"
#include "game/fishing/Hook.h"
#include "game/fishing/Line.h"
#include "game/fishing/Lure.h"
#include "game/fishing/Reel.h"
#include "game/fishing/Weight.h"
#include "tests/game/fishing/FishingFixture.h"

namespace fishingtest {
namespace {

// Where a piece hangs: the line container (0, 1, 2) or the sinker's place; -1 none.
int ContainerOf(const FishingRope& rope, engine::Component* piece) {
  if (!piece) return -1;
  for (int i = 0; i < 3; ++i)
    if (engine::SpringJoint* j = rope.GetContainerJoint(i); j && piece->transform()->IsChildOf(j->transform())) {
      if (rope.weightContainer.get() && piece->transform()->IsChildOf(rope.weightContainer.get())) return 10 + i;
      return i;
    }
  return -1;
}

TEST_F(FishingTest, ARodIsBuiltFromEachKindOfSetWithItsPiecesInOrderOnTheLine) {
  struct Case {
    const char* name;
    std::initializer_list<std::pair<Kind, const char*>> items;
    float blankLenght;  // metres
    const char* reelType;
    // From the rod tip down the line: the container of the float, lure, feeder, sinker, hook (-1 none;
    // 11: the sinker's place on the hook's container).
    int floatAt, lureAt, feederAt, weightAt, hookAt;
    bool bait, quiverTip;
  };
  const Case cases[] = {
      {"float set",
       {{Kind::Rod, "rod_float_match_420"}, {Kind::Reel, "reel_std_1000"}, {Kind::Line, "line_mono_012"},
        {Kind::Float, "float_waggler_2g"}, {Kind::Weight, "weight_ball_1g"}, {Kind::Hook, "hook_18"},
        {Kind::Bait, "bait_maggot"}},
       4.2f, "StandardReel", 0, -1, -1, 11, 1, true, false},
      {"spinning set",
       {{Kind::Rod, "rod_spin_light_210"}, {Kind::Reel, "reel_cast_100"}, {Kind::Line, "line_braid_010"},
        {Kind::Lure, "lure_soft_small"}},
       2.1f, "CastingReel", -1, 0, -1, -1, -1, false, false},
      {"feeder set",
       {{Kind::Rod, "rod_feeder_carp_360"}, {Kind::Reel, "reel_std_2500"}, {Kind::Line, "line_mono_018"},
        {Kind::Feeder, "feeder_basket_40"}, {Kind::Hook, "hook_14"}, {Kind::Bait, "bait_worm"},
        {Kind::Groundbait, "groundbait_bream"}},
       3.6f, "StandardReel", -1, -1, 2, -1, 1, true, true},
  };
  ASSERT_NE(MakeAngler(), nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FillSet(0, c.items);
    Select(0);
    Rod* rod = RiggedRod();
    ASSERT_NE(rod, nullptr);
    FishingRope* rope = rod->currentRope.get();
    ASSERT_NE(rope, nullptr);

    // The reel on the reel seat, the line tied to the tip through every guide.
    ASSERT_NE(rod->assignReel.get(), nullptr);
    EXPECT_EQ(rod->assignReel->gameObject()->name(), c.reelType);
    EXPECT_TRUE(rod->assignReel->transform()->IsChildOf(rod->reelContainer.get()));
    EXPECT_EQ(rod->assignReel->currentRod.get(), rod);
    ASSERT_NE(rod->assignLine.get(), nullptr);
    EXPECT_FALSE(rod->assignLine->gameObject()->activeSelf());
    EXPECT_EQ(rope->currentRope->firstConnection(), rod->GetLinePoints().back().get());
    EXPECT_EQ(rope->GetContainerJoint(0)->connectedBody(),
              rod->GetLinePoints().back()->gameObject()->GetComponent<engine::Rigidbody>());
    EXPECT_EQ(rope->GetContainerJoint(1)->connectedBody(), rope->GetContainerBody(0));

    // The blank at the rod's own length, guides closer together toward the tip, the tip ring last.
    const auto& points = rod->GetLinePoints();
    ASSERT_GE(points.size(), 3u);
    engine::Vector3 butt = rod->transform()->position();
    EXPECT_NEAR(engine::Vector3::Distance(butt, rod->GetStartLinePointPosition()), c.blankLenght, 0.02f);
    float last = 0, lastGap = 1e9f;
    for (size_t i = 0; i < points.size(); ++i) {
      float along = engine::Vector3::Distance(butt, points[i]->position());
      EXPECT_GT(along, last) << "guide " << i;
      if (i > 0 && i + 1 < points.size()) {
        EXPECT_LE(along - last, lastGap + 1e-4f) << "guide " << i;
      }
      if (i > 0) lastGap = along - last;
      last = along;
    }
    EXPECT_EQ(rod->quiverTipShare > 0, c.quiverTip);

    EXPECT_EQ(ContainerOf(*rope, rod->assignFloat.get()), c.floatAt);
    EXPECT_EQ(ContainerOf(*rope, rod->assignLure.get()), c.lureAt);
    EXPECT_EQ(ContainerOf(*rope, rod->assignFeeder.get()), c.feederAt);
    EXPECT_EQ(ContainerOf(*rope, rod->assignWeight.get()), c.weightAt);
    EXPECT_EQ(ContainerOf(*rope, rod->assignHook.get()), c.hookAt);
    EXPECT_EQ(rod->assignBait.get() != nullptr, c.bait);
    if (c.bait) {
      EXPECT_TRUE(rod->assignBait->transform()->IsChildOf(rod->assignHook->baitConatiner.get()));
    }
    if (Float* f = rod->assignFloat.get()) {
      EXPECT_EQ(f->currentRod.get(), rod);
      EXPECT_NE(f->gameObject()->GetComponent<engine::FixedJoint>(), nullptr);
      EXPECT_FLOAT_EQ(f->gameObject()->GetComponent<engine::Rigidbody>()->drag(), 2.0f);
    }
    if (Feeder* f = rod->assignFeeder.get()) {
      EXPECT_EQ(f->currentRod.get(), rod);
      EXPECT_EQ(rod->assignGroundbait.get(), f->groundBait->gameObject());
      EXPECT_TRUE(f->rendererGroundbait->enabled());
    }
    if (Hook* h = rod->assignHook.get()) {
      EXPECT_NE(h->gameItem, nullptr);
    }
    if (Lure* l = rod->assignLure.get()) {
      EXPECT_NE(l->gameItem, nullptr);
    }
    // The hook or the lure is the end the line's pull is measured to and the blank bends toward.
    env.Step();
    engine::Transform* end = rod->assignLure.get() ? rod->assignLure->transform() : rod->assignHook->transform();
    EXPECT_EQ(rod->cCDIK->target(), end);
    EXPECT_EQ(fishManager->rods.size(), 1u);

    // The next set: this rod goes, and with it every piece on its line.
    angler->currentSelectedSet = PlayerManager::PlayerFishingSets::None;
    engine::Ref<engine::GameObject> container0 = rope->GetContainerJoint(0)->gameObject();
    env.Step();
    env.Step();
    EXPECT_EQ(angler->assignRod.get(), nullptr);
    EXPECT_EQ(container0.get(), nullptr);
    EXPECT_TRUE(fishManager->rods.empty());
  }
}

TEST_F(FishingTest, ReplacingAPieceTakesOneFrameToRemoveAndOneToMake) {
  ASSERT_NE(MakeAngler(), nullptr);
  FillFloatSet(0);
  Select(0);
  Rod* rod = RiggedRod();
  ASSERT_NE(rod, nullptr);
  engine::Ref<Hook> oldHook = rod->assignHook.get();
  engine::Ref<Bait> oldBait = rod->assignBait.get();
  engine::Ref<Float> keptFloat = rod->assignFloat.get();
  *records->GetPlayerSetByIndex(0)->SlotOf(Kind::Hook) =
      std::make_shared<PlayerDataManager::PlayerItem>(*store->FindGameItem(Kind::Hook, "hook_14"));
  env.Step();
  EXPECT_EQ(oldHook.get(), nullptr);
  EXPECT_EQ(oldBait.get(), nullptr) << "the bait goes with its hook";
  EXPECT_EQ(rod->assignHook.get(), nullptr);
  env.Step();
  ASSERT_NE(rod->assignHook.get(), nullptr);
  EXPECT_EQ(rod->assignHook->gameItem->uniqueItemId, "hook_14");
  EXPECT_NE(rod->assignBait.get(), nullptr);
  EXPECT_EQ(rod->assignFloat.get(), keptFloat.get()) << "the other pieces stay";

  // Emptying the line slot takes the line and everything on it; a new line brings them back.
  auto line = records->GetPlayerSetByIndex(0)->setLine;
  records->GetPlayerSetByIndex(0)->setLine = std::make_shared<PlayerDataManager::PlayerItem>();
  env.Step();
  env.Step();
  // A rod whose set lost its line is no rod to hold.
  EXPECT_EQ(angler->assignRod.get(), nullptr);
  records->GetPlayerSetByIndex(0)->setLine = line;
  EXPECT_NE(RiggedRod(), nullptr);
}

TEST_F(FishingTest, ASetLackingAPartItNeedsBuildsNoRodAndTheAnglerStaysIdle) {
  struct Case {
    const char* name;
    std::initializer_list<std::pair<Kind, const char*>> items;
  };
  const Case cases[] = {
      {"no line", {{Kind::Rod, "rod_float_starter_360"}, {Kind::Reel, "reel_std_1000"}, {Kind::Float, "float_waggler_1g"}}},
      {"no reel", {{Kind::Rod, "rod_float_starter_360"}, {Kind::Line, "line_mono_012"}, {Kind::Hook, "hook_18"}}},
      {"a rod alone", {{Kind::Rod, "rod_spin_light_210"}}},
  };
  ASSERT_NE(MakeAngler(), nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FillSet(1, c.items);
    Select(1);
    for (int i = 0; i < 5; ++i) env.Step();
    EXPECT_EQ(angler->assignRod.get(), nullptr);
    EXPECT_TRUE(env.engine->world().FindObjectsOfType<Rod>().empty());
    EXPECT_EQ(angler->playerMode, Mode::Idle);
  }
  // An unknown catalog id is no part either.
  FillFloatSet(1);
  records->GetPlayerSetByIndex(1)->setReel->gameItemUniqueId = "no_such_reel";
  for (int i = 0; i < 3; ++i) env.Step();
  EXPECT_EQ(angler->assignRod.get(), nullptr);
}

TEST_F(FishingTest, TheHeldRodAlwaysMatchesTheSelectedSet) {
  ASSERT_NE(MakeAngler(), nullptr);
  FillFloatSet(0);
  FillSet(2, {{Kind::Rod, "rod_spin_medium_240"}, {Kind::Reel, "reel_std_2500"}, {Kind::Line, "line_braid_010"},
              {Kind::Lure, "lure_spinner"}});
  Select(0);
  Rod* first = RiggedRod();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->indexOfSet, 0);
  EXPECT_EQ(angler->GetTagOfAssignRod(), records->GetPlayerSetByIndex(0)->setRod->playerItemUniqueId);
  EXPECT_TRUE(first->transform()->IsChildOf(angler->GetRodContainer()));

  // Another set: the old rod goes in one frame, the new one comes in the next.
  engine::Ref<Rod> old = first;
  Select(2);
  env.Step();
  EXPECT_EQ(old.get(), nullptr);
  env.Step();
  ASSERT_NE(angler->assignRod.get(), nullptr);
  EXPECT_EQ(angler->assignRod->indexOfSet, 2);
  EXPECT_EQ(angler->assignRod->gameItem->uniqueItemId, "rod_spin_medium_240");

  // Another rod item in the same set is another rod.
  old = angler->assignRod.get();
  *records->GetPlayerSetByIndex(2)->SlotOf(Kind::Rod) =
      std::make_shared<PlayerDataManager::PlayerItem>(*store->FindGameItem(Kind::Rod, "rod_spin_heavy_270"));
  env.Step();
  env.Step();
  EXPECT_EQ(old.get(), nullptr);
  ASSERT_NE(angler->assignRod.get(), nullptr);
  EXPECT_EQ(angler->assignRod->gameItem->uniqueItemId, "rod_spin_heavy_270");

  // No set, no rod.
  angler->currentSelectedSet = PlayerManager::PlayerFishingSets::None;
  env.Step();
  env.Step();
  EXPECT_EQ(angler->assignRod.get(), nullptr);
}

}  // namespace
}  // namespace fishingtest
