// Rod supports: who stands at one, rods laid on it that keep fishing, the bite alarms that signal their
// bites, and the support's removal, which leaves nothing naming it.
#include "game/panel/equipment/AccessoryItemSelect.h"
#include "game/panel/overlays/RodPodDropGetUI.h"
#include "game/panel/overlays/RodSupportInfoUI.h"
#include "tests/game/fishing/accessories/AccessoryFixture.h"

namespace accessorytest {
namespace {

using Stage = FishOnLine::FishStage;
using paneltest::FishingMode;

// Turns a yaw in degrees into a direction on the ground plane: 0 looks along +z and 180 along -z.
Vector3 Heading(float yaw) { return engine::Quaternion::Euler(0, yaw, 0) * Vector3::forward(); }

// InReach is given plain positions and headings, with the angler at the origin, so each row can
// break one condition while the others hold.
TEST(RodSupportReachTest, TheAnglerStandsBehindTheSupportWithinItsReachAndFacingIt) {
  struct Case {
    const char* what;
    bool modeAllows;
    Vector3 support;
    float anglerYaw, supportYaw;
    bool inReach;
  };
  // Both limits are exclusive: 2.49 m is in and 2.5 m is out, 44 degrees is in and 45 is out. The
  // support 3 m up and 2.4 m ahead is about 3.84 m away in a straight line, but counts as 2.4 m
  // because height is ignored. In the row with both turned by 180 the headings agree, so it is the
  // support lying behind the angler that refuses it.
  const Case cases[] = {
      {"just within reach", true, {0, 0, 2.49f}, 0, 0, true},
      {"at exactly 2.5 m", true, {0, 0, 2.5f}, 0, 0, false},
      {"high above, the height left out", true, {0, 3, 2.4f}, 0, 0, true},
      {"the angler turned 44 degrees", true, {0, 0, 2}, 44, 0, true},
      {"the angler turned 45 degrees", true, {0, 0, 2}, 45, 0, false},
      {"the support turned 45 degrees", true, {0, 0, 2}, 0, -45, false},
      {"the angler in front of it", true, {0, 0, 2}, 180, 180, false},
      {"a mode that does not reach", false, {0, 0, 1}, 0, 0, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RodPod::InReach(c.modeAllows, {0, 0, 0}, Heading(c.anglerYaw), c.support, Heading(c.supportYaw)), c.inReach)
        << c.what;
}

class RodSupportTest : public AccessoryTest {
 protected:
  // The support's arrows now on the panel.
  int Arrows() const { return Count("RodPodDropGetUI"); }
  // Keeps one entry per place, null where no alarm stands, so an index here is the index of the
  // place. The pointers are raw and must not be used after the support or an alarm has been
  // removed.
  std::vector<Signalizer*> Alarms(RodPod* pod) const {
    std::vector<Signalizer*> alarms;
    for (auto& a : pod->GetSignalizersList()) alarms.push_back(a.get());
    return alarms;
  }
  // An alarm without an audio source counts as silent instead of crashing the check.
  static bool Sounding(Signalizer* alarm) { return alarm->audioSource.get() && alarm->audioSource->isPlaying(); }
};

// The arrows and the angler's stand-near list are checked side by side, since both depend on the
// same reach test and must appear and vanish together.
TEST_F(RodSupportTest, ArrowsShowWhileTheAnglerStandsAtTheSupportInTheModesThatReachIt) {
  RodPod* pod = PlaceSupport(Own(Kind::RodSupport, "rodpod_three"));
  ASSERT_NE(pod, nullptr);
  Frames(2);
  EXPECT_TRUE(pod->isValidAngle);
  EXPECT_EQ(Arrows(), 3);
  ASSERT_EQ(angler->GetNearStandObject().size(), 1u);
  EXPECT_EQ(angler->GetNearStandObject()[0].get(), pod->gameObject());

  // The angler's mode as numbers: held still while it is set here.
  using AnglerMode = Ostrel::player::PlayerManager::PlayerMode;
  angler->SetEnabled(false);
  // Every mode runs against the same standing position, so a change in the arrows can come only
  // from the mode. Two frames pass after each switch to let the support notice it and the panel
  // follow.
  for (auto [mode, shown] : {std::pair{AnglerMode::PreCast, false}, {AnglerMode::Cast, false}, {AnglerMode::GetFish, false},
                             {AnglerMode::Moving, false}, {AnglerMode::Fishing, true}, {AnglerMode::SelectAccessory, true},
                             {AnglerMode::Idle, true}}) {
    angler->playerMode = mode;
    Frames(2);
    EXPECT_EQ(Arrows(), shown ? 3 : 0) << static_cast<int>(mode);
    EXPECT_EQ(angler->GetNearStandObject().size(), shown ? 1u : 0u) << static_cast<int>(mode);
  }
  angler->SetEnabled(true);

  gamePanel->OpenAccessoryWindow();
  Frames(2);
  EXPECT_EQ(Arrows(), 0) << "the accessory window takes them away";
  gamePanel->CloseAccessorySelectWindow();
  Frames(3);
  EXPECT_EQ(Arrows(), 3) << "back while he still stands there";

  // Turning to 120 degrees takes the angler past the 45 degree limit although he has not moved a
  // step.
  Face(120);
  Frames(2);
  EXPECT_EQ(Arrows(), 0);
  EXPECT_TRUE(angler->GetNearStandObject().empty());
}

// Follows one bite through the whole chain: the fish's stage, the rod it is on, the alarm at that
// rod's place, and the end of the signal, first by the fish going and then by the rod being taken.
TEST_F(RodSupportTest, ThreeRodsFishOnTheSupportAndABiteOnTheSecondSetsOffOnlyItsAlarm) {
  RodPod* pod = PlaceSupport(Own(Kind::RodSupport, "rodpod_three"));
  ASSERT_NE(pod, nullptr);
  for (int i = 0; i < 3; ++i) pod->AssignSignalizer(Own(Kind::Signalizer, "alarm_electronic"), i);
  Frames(2);
  Rod* rods[3];
  for (int i = 0; i < 3; ++i) {
    rods[i] = LayRod(pod, i, i);
    ASSERT_NE(rods[i], nullptr);
    EXPECT_EQ(pod->GetRodsList()[i].get(), rods[i]);
    // The rod hangs under the container of its place, so it moves with the support and is removed
    // with it.
    EXPECT_TRUE(rods[i]->transform()->IsChildOf(pod->rodContainer[i].get()));
    EXPECT_TRUE(records->GetPlayerSetByIndex(i)->isOut);
  }
  EXPECT_EQ(angler->assignRod.get(), nullptr);
  EXPECT_EQ(fishManager->rods.size(), 3u) << "every rod on the support keeps fishing";
  auto alarms = Alarms(pod);
  for (Signalizer* a : alarms) {
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->playerItem->isOut);
  }

  auto* fish = engine::GameObject::Create("Fish")->AddComponent<fishingtest::FishStandIn>();
  fish->stage = Stage::Bite;
  rods[1]->currentFish = fish;
  Frames(1);
  EXPECT_TRUE(alarms[1]->IsLit());
  EXPECT_TRUE(Sounding(alarms[1]));
  for (int i : {0, 2}) {
    EXPECT_FALSE(alarms[i]->IsLit()) << i;
    EXPECT_FALSE(Sounding(alarms[i])) << i;
  }
  // White for the first half of every second, dark for the second; the sound starts again with the light.
  Frames(30);
  // At 60 frames a second the light has run for 31 frames here, about 0.52 s, which is just inside
  // the dark half. Thirty frames more make 61, about 1.02 s, and the next lit half has begun.
  EXPECT_FALSE(alarms[1]->IsLit());
  Frames(30);
  EXPECT_TRUE(alarms[1]->IsLit());
  EXPECT_TRUE(Sounding(alarms[1]));

  fish->stage = Stage::ToDestroy;
  Frames(1);
  EXPECT_FALSE(alarms[1]->IsLit());
  EXPECT_FALSE(Sounding(alarms[1]));

  // Taking the rod ends the signal at once too, and it is in the hands after the hand-over.
  fish->stage = Stage::Bite;
  Frames(1);
  EXPECT_TRUE(alarms[1]->IsLit());
  // The fish is still at Bite when the rod is taken, so the alarm has to stop because its place is
  // empty, not because the bite is over.
  pod->GetRod(1);
  Frames(1);
  EXPECT_FALSE(alarms[1]->IsLit());
  EXPECT_FALSE(Sounding(alarms[1]));
  // The hand-over takes time, so the rod is looked for in the hands only after these frames, while
  // the alarm had to be quiet after one.
  Frames(40);
  EXPECT_EQ(angler->assignRod.get(), rods[1]);
  EXPECT_FALSE(records->GetPlayerSetByIndex(1)->isOut);
  // The selected set is numbered from one, so the rod of set index 1 shows up as 2.
  EXPECT_EQ(static_cast<int>(angler->currentSelectedSet), 2);
}

// The front rest of a place is switched off while an alarm stands there, so its enabled flag tells
// whether the place was given back properly.
TEST_F(RodSupportTest, AnAlarmDraggedToAnotherPlaceMovesAndItsOldPlaceGetsItsRestBack) {
  RodPod* pod = PlaceSupport(Own(Kind::RodSupport, "rodpod_three"));
  ASSERT_NE(pod, nullptr);
  auto alarm = Own(Kind::Signalizer, "alarm_bell");
  pod->AssignSignalizer(alarm, 0);
  Frames(2);
  EXPECT_FALSE(pod->frontRodHandle[0]->enabled());
  // The same item is assigned again, so the alarm must leave place 0 before it stands on place 1;
  // otherwise one inventory item would have two alarms in the world.
  pod->AssignSignalizer(alarm, 1);
  Frames(2);
  EXPECT_EQ(pod->GetSignalizersList()[0].get(), nullptr);
  ASSERT_NE(pod->GetSignalizersList()[1].get(), nullptr);
  EXPECT_TRUE(pod->frontRodHandle[0]->enabled());
  EXPECT_FALSE(pod->frontRodHandle[1]->enabled());
  EXPECT_EQ(Count("Signalizer"), 1);
  EXPECT_TRUE(alarm->isOut) << "still out, on its new place";

  // One alarm put on another's place takes it off: that one's item is free again.
  auto other = Own(Kind::Signalizer, "alarm_electronic");
  // A different item on a taken place pushes the old alarm out. The old item's isOut must be
  // cleared, or the player could not use it again.
  pod->AssignSignalizer(other, 1);
  Frames(2);
  EXPECT_FALSE(alarm->isOut);
  EXPECT_TRUE(other->isOut);
  EXPECT_EQ(Count("Signalizer"), 1);
}

// The ways a support leaves the bank with rods and a sounding alarm on it (its wear, which comes only at
// placing, breaks it under the finger: below).
enum class Removal { Widget, ItemDeleted, TakenBackOverTheWindow };

// Runs the one test body once for each way of removal, so all of them are held to the same end
// state.
class SupportRemovalTest : public RodSupportTest, public ::testing::WithParamInterface<Removal> {};

// The support is loaded with two rods, a biting fish and a sounding alarm, then removed in the way
// the parameter names. The alarm and the ownership are checked at once, everything else after two
// frames.
TEST_P(SupportRemovalTest, NothingKeepsNamingTheSupportAndItsAlarmsFallSilent) {
  auto item = Own(Kind::RodSupport, "rodpod_three");
  RodPod* pod = PlaceSupport(item);
  ASSERT_NE(pod, nullptr);
  pod->AssignSignalizer(Own(Kind::Signalizer, "alarm_electronic"), 0);
  Frames(2);
  Rod* first = LayRod(pod, 0, 0);
  Rod* second = LayRod(pod, 2, 1);
  ASSERT_TRUE(first && second);
  // This is the real controller, because its stage is checked at the end. It is disabled so that
  // its own update cannot move the stage on; a later change to ToDestroy must come from the
  // removal.
  auto* fish = engine::GameObject::Create("Fish")->AddComponent<FishController>();
  fish->SetEnabled(false);
  fish->fishStage = Stage::Bite;
  first->currentFish = fish;
  Frames(1);
  Signalizer* alarm = pod->GetSignalizersList()[0].get();
  ASSERT_TRUE(alarm && alarm->IsLit() && Sounding(alarm));
  // The item is kept apart from the alarm because the alarm object is gone by the time isOut is
  // checked.
  auto alarmItem = alarm->playerItem;
  // These references read as null once their object is destroyed. The raw pointers would dangle,
  // so only the references may be used after the frames below.
  engine::Ref<Rod> firstRef = first, secondRef = second;
  engine::Ref<RodPod> podRef = pod;

  switch (GetParam()) {
    case Removal::Widget: {
      gamePanel->OpenAccessoryWindow();
      Frames(2);
      auto* window = gamePanel->currentAccessoryItemSelect->GetComponent<AccessoryItemSelect>();
      ASSERT_NE(window, nullptr);
      // The support's widget shows on the rod-support tab, wherever the angler stands.
      window->CreateItems(Kind::RodSupport);
      Frames(2);
      ASSERT_NE(pod->currentSupportInfoUI.get(), nullptr);
      pod->currentSupportInfoUI->UnUse();
      break;
    }
    case Removal::ItemDeleted:
      // As the item detail's delete does it, through the angler's placement.
      angler->gameObject()->GetComponent<AccessoryPlacementLink>()->DestroyAccessoryObject(item);
      break;
    case Removal::TakenBackOverTheWindow:
      // Picking the placed support up makes it the held accessory, which is what
      // DestroyHeldAccessory acts on.
      placement->CreateAccessoryOnTerrain(item, {0, 0.5f, -0.8f});
      placement->DestroyHeldAccessory();
      break;
  }
  // Checked before any frame runs, while the alarm object still exists. Silence must come from the
  // removal call itself and not from the blinking or a later update.
  EXPECT_FALSE(alarm->IsLit());
  EXPECT_FALSE(Sounding(alarm)) << "silent at once, in the middle of its light phase";
  EXPECT_TRUE(Owned(item));
  Frames(2);
  EXPECT_EQ(podRef.get(), nullptr);
  EXPECT_EQ(Count("RodPod"), 0);
  EXPECT_EQ(Count("Signalizer"), 0);
  EXPECT_TRUE(placement->listUsedAccessory.empty());
  EXPECT_EQ(placement->currentHeldAccessory.get(), nullptr);
  EXPECT_TRUE(angler->GetNearStandObject().empty()) << "the camera's stand-near list forgets it";
  EXPECT_EQ(Arrows(), 0);
  EXPECT_EQ(firstRef.get(), nullptr);
  EXPECT_EQ(secondRef.get(), nullptr);
  // The fish of a removed rod is told to go, so it does not stay on a line that no longer exists.
  EXPECT_EQ(fish->fishStage, Stage::ToDestroy);
  EXPECT_FALSE(alarmItem->isOut);
  // The sets are usable again only if both hold: the record is no longer out, and its button on
  // the panel can be pressed.
  for (int set : {0, 2}) {
    EXPECT_FALSE(records->GetPlayerSetByIndex(set)->isOut) << set;
    EXPECT_TRUE(gamePanel->setSelectionButons[static_cast<size_t>(set)]->IsInteractable()) << set;
  }
}

// A new Removal value must be added here as well as to the switch, or the test never runs for it.
INSTANTIATE_TEST_SUITE_P(Ways, SupportRemovalTest,
                         ::testing::Values(Removal::Widget, Removal::ItemDeleted, Removal::TakenBackOverTheWindow));

TEST_F(RodSupportTest, ASupportWornOutUnderTheFingerGoesWithItsItemAndNoOtherIsMade) {
  auto item = Own(Kind::RodSupport, "rodholder_single");
  // Less condition than the smallest wear of one placing, 0.001, so the first charge is certain to
  // use the item up whatever amount is drawn.
  item->condition = 0.0005f;
  // The drag goes on calling with the same item after it has broken. The later calls must find
  // that it is no longer owned and do nothing.
  for (int i = 0; i < 4; ++i) {
    placement->CreateAccessoryOnTerrain(item, {0, 0.5f, -0.8f});
    Frames(1);
  }
  EXPECT_EQ(placement->currentHeldAccessory.get(), nullptr);
  EXPECT_EQ(Count("RodPod"), 0) << "the drag goes on, but no support is made for an item that is gone";
  EXPECT_FALSE(Owned(item));
  // One sound for four calls shows that the break was handled once.
  EXPECT_EQ(Played(GameSounds::Clips::DamageAccessory), 1);
  // The finger is lifted with nothing in the hand; ending such a drag must not put anything back
  // into the lists.
  placement->EndDrag();
  Frames(1);
  EXPECT_TRUE(placement->listUsedAccessory.empty());
  EXPECT_TRUE(angler->GetNearStandObject().empty());
}

}  // namespace
}  // namespace accessorytest
