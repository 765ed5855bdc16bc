// The set buttons and the chosen set's slots: which slots each kind of set shows, their condition bands and
// amounts, the set check before a cast, and the rules of choosing a set.
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "tests/game/panel/PanelLocationFixture.h"

namespace paneltest {
namespace {

using Mode = FishingMode;

// The slots shown follow from the rod and from what is already on it, and a slot can be shown
// while it is still empty. The lists are compared in order, so a slot in the wrong place fails as
// well as a missing one.
TEST_F(PanelLocationTest, EachKindOfSetShowsTheSlotsItsRodTakes) {
  struct Case {
    const char* name;
    // What is put into the set, as kinds with their catalog ids. Kinds left out here may still be
    // expected in the shown list, as the float set's weight is.
    std::initializer_list<std::pair<Kind, const char*>> items;
    std::vector<Kind> shown;
  };
  // The feeder pair differs only in the hook: without it the bait slot goes, while the hook slot
  // stays so that one can be fitted. A rod with no reel offers just the reel next, and an empty
  // set offers just the rod.
  const Case cases[] = {
      {"float set",
       {{Kind::Rod, "rod_float_starter_360"}, {Kind::Reel, "reel_std_1000"}, {Kind::Line, "line_mono_012"},
        {Kind::Float, "float_waggler_1g"}, {Kind::Hook, "hook_18"}, {Kind::Bait, "bait_maggot"}},
       {Kind::Rod, Kind::Reel, Kind::Line, Kind::Float, Kind::Weight, Kind::Hook, Kind::Bait}},
      {"spinning set",
       {{Kind::Rod, "rod_spin_light_210"}, {Kind::Reel, "reel_std_1000"}, {Kind::Line, "line_braid_010"}},
       {Kind::Rod, Kind::Reel, Kind::Line, Kind::Lure}},
      {"feeder set",
       {{Kind::Rod, "rod_feeder_light_330"}, {Kind::Reel, "reel_std_2500"}, {Kind::Line, "line_mono_018"},
        {Kind::Hook, "hook_14"}},
       {Kind::Rod, Kind::Reel, Kind::Line, Kind::Feeder, Kind::Hook, Kind::Bait, Kind::Groundbait}},
      {"feeder set without a hook has nothing to bait", {{Kind::Rod, "rod_feeder_light_330"}, {Kind::Reel, "reel_std_2500"}, {Kind::Line, "line_mono_018"}},
       {Kind::Rod, Kind::Reel, Kind::Line, Kind::Feeder, Kind::Hook, Kind::Groundbait}},
      {"a rod without a reel", {{Kind::Rod, "rod_float_starter_360"}}, {Kind::Rod, Kind::Reel}},
      {"an empty set", {}, {Kind::Rod}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FillSet(1, c.items);
    // Every case uses set 1, and choosing the chosen set again puts it away. Without this step the
    // second case would end with no slots shown.
    gamePanel->SelectPlayerSet(-1);
    gamePanel->SelectPlayerSet(1);
    EXPECT_EQ(ShownSlots(), c.shown);
  }
}

TEST_F(PanelLocationTest, TheConditionBarTakesItsBandAndKeepsItsColourAtZero) {
  FillFloatSet(0);
  gamePanel->SelectPlayerSet(0);
  Frames(1);
  FishingSetSlotButton* hook = Slot(Kind::Hook);
  // Ordered from worst to best: index 0 is for the lowest conditions and index 2 for the highest.
  const auto& bands = hook->progressConditionColors;
  ASSERT_EQ(bands.size(), 3u);
  struct Case {
    float condition;
    int band;  // -1: the colour it had
  };
  // The lower edge belongs to the band beneath it: exactly one third takes band 0, while 0.34
  // takes band 1. The 0.9 just before the 0 sets the colour to band 2, so a zero that wrongly took
  // the lowest band would be noticed.
  const Case cases[] = {{1, 2}, {0.67f, 2}, {0.34f, 1}, {0.33f, 0}, {1.0f / 3.0f, 0}, {0.9f, 2}, {0, -1}};
  for (const Case& c : cases) {
    // Read before the call, because the zero case expects this very colour to survive it.
    engine::Color before = hook->progressConditionImage->color();
    hook->SetCondition(c.condition);
    EXPECT_FLOAT_EQ(hook->progressConditionImage->fillAmount(), c.condition);
    engine::Color expected = c.band < 0 ? before : bands[static_cast<size_t>(c.band)];
    EXPECT_EQ(hook->progressConditionImage->color(), expected) << c.condition;
  }
}

TEST_F(PanelLocationTest, SlotsShowTheirAmountsAndTheLineWhatIsLeftOfItsSpool) {
  FillFloatSet(0);
  // For a line the bar shows the length left, not wear: 75 m of 150 m fills it to 0.5.
  records->GetPlayerSetByIndex(0)->setLine->lenght = 75;  // of the spool's 150 m
  gamePanel->SelectPlayerSet(0);
  Frames(1);
  FishingSetSlotButton* line = Slot(Kind::Line);
  EXPECT_FLOAT_EQ(line->progressConditionImage->fillAmount(), 0.5f);
  EXPECT_EQ(line->amountText->text(), "75.0 m");
  EXPECT_EQ(Slot(Kind::Rod)->amountText->text(), "3.0 kg");
  EXPECT_EQ(Slot(Kind::Float)->amountText->text(), "1 g");
  EXPECT_EQ(Slot(Kind::Hook)->amountText->text(), "#18");
  // The whole text object is switched off, so checking for an empty string would not be enough.
  EXPECT_FALSE(Slot(Kind::Bait)->amountText->gameObject()->activeSelf()) << "a bait's amount is not shown";
  // The icon and the empty picture are alternatives: a filled slot shows the first and hides the
  // second.
  EXPECT_TRUE(Slot(Kind::Rod)->itemIconImage->gameObject()->activeSelf());
  EXPECT_FALSE(Slot(Kind::Rod)->itemEmptyImage->activeSelf());
}

TEST_F(PanelLocationTest, TheSetCheckNeedsEveryShownSlotButTheGroundbait) {
  // Every slot of a feeder set except the groundbait is filled, so a valid result shows that this
  // one slot is optional.
  FillSet(0, {{Kind::Rod, "rod_feeder_light_330"}, {Kind::Reel, "reel_std_2500"}, {Kind::Line, "line_mono_018"},
              {Kind::Feeder, "feeder_basket_40"}, {Kind::Hook, "hook_14"}, {Kind::Bait, "bait_worm"}});
  gamePanel->SelectPlayerSet(0);
  Frames(1);
  EXPECT_TRUE(gamePanel->CheckIsValidSetItems()) << "a feeder set needs no groundbait to cast";

  records->GetPlayerSetByIndex(0)->setBait->ResetItem();
  // The bait was removed directly in the player's records, so the slots are refreshed before the
  // panel is asked again.
  gamePanel->RefreshSetItemsButtons(-1);
  EXPECT_FALSE(gamePanel->CheckIsValidSetItems());
  gamePanel->SignalizeInvalidItemSet();
  // Only the slot that stops the cast is signalled. The hook is filled, and the groundbait is
  // empty but not required, so both stay quiet.
  EXPECT_TRUE(Slot(Kind::Bait)->animator->IsTriggerSet("isInValid"));
  EXPECT_FALSE(Slot(Kind::Hook)->animator->IsTriggerSet("isInValid"));
  EXPECT_FALSE(Slot(Kind::Groundbait)->animator->IsTriggerSet("isInValid"));
}

TEST_F(PanelLocationTest, ChoosingTheChosenSetAgainPutsItAwayButATutorialChoosesItAgain) {
  FillFloatSet(0);
  gamePanel->SelectPlayerSet(0);
  // The index counts from 0 and the enumerator from 1, so index 0 gives FishingSet_1.
  EXPECT_EQ(angler->currentSelectedSet, Ostrel::player::PlayerManager::PlayerFishingSets::FishingSet_1);
  EXPECT_EQ(gamePanel->setSelectionButons[0]->gameObject()->GetComponentInChildren<engine::ui::Text>()->color(),
            gamePanel->selectedSetButtonColor[1]);
  EXPECT_EQ(Played(GameSounds::Clips::SelectFishingSet), 1);

  gamePanel->SelectPlayerSet(0);
  EXPECT_EQ(angler->currentSelectedSet, Ostrel::player::PlayerManager::PlayerFishingSets::None);
  EXPECT_TRUE(ShownSlots().empty());
  // The count runs on from the first choice: putting the set away plays the same clip once more.
  EXPECT_EQ(Played(GameSounds::Clips::SelectFishingSet), 2);

  StartTutorial(2);
  // The set was put away above, so this call chooses it and the next is the repeat. In the
  // tutorial the repeat keeps the set and triggers the items panel to show again.
  gamePanel->SelectPlayerSet(0);
  gamePanel->SelectPlayerSet(0);
  EXPECT_EQ(angler->currentSelectedSet, Ostrel::player::PlayerManager::PlayerFishingSets::FishingSet_1);
  EXPECT_TRUE(gamePanel->animator->IsTriggerSet("ReShowSetItemsPanel"));
}

TEST_F(PanelLocationTest, ASetIsChosenOnlyWhileIdleAndNotWhileItsRodLiesOnASupport) {
  FillFloatSet(0);
  FillFloatSet(1);
  gamePanel->SelectPlayerSet(0);
  Controller()->fishingMode = Mode::Fishing;
  // Refused outside Idle: the first set stays chosen and is not put away either.
  gamePanel->SelectPlayerSet(1);
  EXPECT_EQ(angler->currentSelectedSet, Ostrel::player::PlayerManager::PlayerFishingSets::FishingSet_1);
  gamePanel->SelectPlayerSet(-1);
  EXPECT_EQ(angler->currentSelectedSet, Ostrel::player::PlayerManager::PlayerFishingSets::None) << "putting away works in every mode";

  Controller()->fishingMode = Mode::Idle;
  records->GetPlayerSetByIndex(1)->SetSetIsOut(true);
  // Brings the set buttons up to date after the record was changed directly.
  gamePanel->SetFishingSetSelected();
  EXPECT_FALSE(gamePanel->setSelectionButons[1]->IsInteractable());
  // A direct call goes past the disabled button, so the method itself has to refuse a set that is
  // out.
  gamePanel->SelectPlayerSet(1);
  EXPECT_EQ(angler->currentSelectedSet, Ostrel::player::PlayerManager::PlayerFishingSets::None);
}

TEST_F(PanelLocationTest, TheBiteSignalIsNeverShownForAFloatRodOrWithTheSettingOff) {
  // Set 1 holds a spinning rod and set 0 a float rod, so one fish can be tried on both kinds.
  FillSet(1, {{Kind::Rod, "rod_spin_light_210"}, {Kind::Reel, "reel_std_1000"}, {Kind::Line, "line_braid_010"},
              {Kind::Lure, "lure_spinner_small"}});
  FillFloatSet(0);
  Select(0);
  ASSERT_NE(RiggedRod(), nullptr);
  FishController* fish = StillFish(0.3f, {0, 0, 10});
  gamePanel->ShowFishBiteSignal(fish);
  EXPECT_EQ(gamePanel->currentFishBiteSignal.get(), nullptr) << "a float shows the bite itself";

  Select(1);
  ASSERT_NE(RiggedRod(), nullptr);
  // The same rod and fish are tried with the setting off and then on. The signal that appears the
  // second time shows that the setting alone held it back.
  profile->biteTextSignalizator = false;
  gamePanel->ShowFishBiteSignal(fish);
  EXPECT_EQ(gamePanel->currentFishBiteSignal.get(), nullptr);
  profile->biteTextSignalizator = true;
  gamePanel->ShowFishBiteSignal(fish);
  ASSERT_NE(gamePanel->currentFishBiteSignal.get(), nullptr);
  // The reference must be empty as soon as the call returns, since no frame is stepped before the
  // check.
  gamePanel->DestroyFishBiteSignal();
  EXPECT_EQ(gamePanel->currentFishBiteSignal.get(), nullptr);
}

}  // namespace
}  // namespace paneltest
