// The strain bars and the tackle's limits: the loads, their colours, the line that breaks after 3 s at full
// load, the rod and reel that wear while fully loaded, and loads that cannot be worked out.
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/fishing/Rod.h"
#include "tests/game/panel/PanelLocationFixture.h"

namespace paneltest {
namespace {

TEST(StrainRulesTest, LoadsAndTheirColours) {
  struct Case {
    const char* name;
    float weight, tension, strength, condition, load;
  };
  const Case tackle[] = {
      {"2 kg at 1.5 m on a 5 kg rod worn to 0.6", 2, 1.5f, 5, 0.6f, 1},
      {"half the strength", 1, 1.5f, 5, 0.6f, 0.5f},
      {"beyond the strength stays full", 4, 2, 5, 1, 1},
      {"a slack line pulls nothing", 2, -0.5f, 5, 1, 0},
      {"a broken rod is fully loaded by any pull", 0.1f, 0.1f, 5, 0, 1},
      {"a broken rod on a slack line", 0.1f, -0.1f, 5, 0, 0},
  };
  for (const Case& c : tackle) {
    auto load = GamePanel::TackleLoad(c.weight, c.tension, c.strength, c.condition);
    ASSERT_TRUE(load.has_value()) << c.name;
    EXPECT_FLOAT_EQ(*load, c.load) << c.name;
  }
  EXPECT_FLOAT_EQ(*GamePanel::LineLoad(1.5f, 1, 3), 0.5f);
  EXPECT_FLOAT_EQ(*GamePanel::LineLoad(std::nullopt, 1.43f, 3), 1) << "1.43 m of stretch fills an empty line";
  EXPECT_FLOAT_EQ(*GamePanel::LineLoad(std::nullopt, 1, 3), 0.7f);

  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  EXPECT_FALSE(GamePanel::TackleLoad(2, nan, 5, 1));
  EXPECT_FALSE(GamePanel::TackleLoad(inf, 1, 5, 1));
  EXPECT_FALSE(GamePanel::TackleLoad(2, 1, 0, 1)) << "a strength of 0";
  EXPECT_FALSE(GamePanel::TackleLoad(2, 1, 5, nan));
  EXPECT_FALSE(GamePanel::LineLoad(2.0f, 1, 0));
  EXPECT_FALSE(GamePanel::LineLoad(std::nullopt, inf, 3));

  struct Band {
    float load;
    int colour;
    float alpha;
  };
  const Band bands[] = {{0, 0, 0}, {0.25f, 0, 0.5f}, {0.5f, 0, 1}, {0.6f, 0, 1}, {0.61f, 1, 1}, {0.89f, 1, 1}, {0.9f, 2, 1}, {1, 2, 1}};
  for (const Band& b : bands) {
    EXPECT_EQ(GamePanel::StrainColorIndex(b.load), b.colour) << b.load;
    EXPECT_FLOAT_EQ(GamePanel::StrainAlpha(b.load), b.alpha) << b.load;
  }
}

class StrainTest : public PanelLocationTest {
 protected:
  // A float set of a 5 kg rod, an 18 kg reel and the given line, rigged and fishing, with a fish far out
  // whose pull the test sets through the rod's tension. The rod's own steps are off so the tension holds.
  void Fight(const char* lineId, float fishWeight) {
    FillSet(0, {{Kind::Rod, "rod_float_pro_500"}, {Kind::Reel, "reel_std_6000"}, {Kind::Line, lineId},
                {Kind::Float, "float_waggler_1g"}, {Kind::Weight, "weight_ball_1g"}, {Kind::Hook, "hook_18"},
                {Kind::Bait, "bait_maggot"}});
    gamePanel->SelectPlayerSet(0);
    rod = RiggedRod();
    ASSERT_NE(rod, nullptr);
    rod->SetEnabled(false);
    fish = StillFish(fishWeight, {0, -1, 25});
    fish->fishStage = Stage::IsCatch;
    rod->currentFish = fish;
    Controller()->fishingMode = FishingMode::Fishing;
    set = records->GetPlayerSetByIndex(0);
  }
  bool Fishing() const { return Controller()->fishingMode == FishingMode::Fishing; }
  // Frames of 0.1 s at this tension.
  void Pull(float tension, int frames) {
    for (int i = 0; i < frames; ++i) {
      rod->currentLineTension = tension;
      env.Step(0.1);
    }
  }
  engine::ui::Image* LineBar() const { return gamePanel->lineStrenghtProgressImage.get(); }

  Rod* rod = nullptr;
  FishController* fish = nullptr;
  std::shared_ptr<PlayerDataManager::PlayerSet> set;
};

TEST_F(StrainTest, AFullLineBreaksAfterThreeSecondsAndADipBelowFullStartsTheCountAgain) {
  Fight("line_mono_012", 1.5f);  // 1.5 kg on a 1.5 kg line: full at a stretch of 1 m
  Pull(1, 29);
  EXPECT_TRUE(Fishing()) << "2.9 s at full load";
  EXPECT_FLOAT_EQ(LineBar()->fillAmount(), 1);
  EXPECT_TRUE(gamePanel->lineStrenghtWarningImage->enabled());
  EXPECT_EQ(Played(GameSounds::Clips::WarningStrenght), 1) << "the warning sounds once as it comes on";

  Pull(0.9f, 1);
  EXPECT_FALSE(gamePanel->lineStrenghtWarningImage->enabled());
  Pull(1, 29);
  EXPECT_TRUE(Fishing()) << "a dip below full starts the 3 s again";
  EXPECT_EQ(Played(GameSounds::Clips::WarningStrenght), 2);

  Pull(1, 1);
  EXPECT_EQ(Controller()->fishingMode, FishingMode::Idle) << "3.0 s at full load breaks the line";
  EXPECT_EQ(Played(GameSounds::Clips::LineBroke), 1);
  EXPECT_TRUE(set->setHook->IsNull());
  EXPECT_TRUE(set->setFloat->IsNull());
  EXPECT_FLOAT_EQ(set->setLine->lenght, 148);
  Pull(1, 1);
  EXPECT_FLOAT_EQ(LineBar()->fillAmount(), 0) << "out of the fight the bar is empty";
}

TEST_F(StrainTest, TheCountdownNeverCarriesOverIntoTheNextCastOrAfterABreak) {
  Fight("line_mono_012", 1.5f);
  Pull(1, 20);
  Controller()->fishingMode = FishingMode::Idle;  // the cast ends (reeled in, cut)
  Pull(1, 1);
  Controller()->fishingMode = FishingMode::Fishing;  // the next cast
  Pull(1, 29);
  EXPECT_TRUE(Fishing()) << "2 s of the last cast do not count toward this one";
  Pull(1, 1);
  ASSERT_EQ(Controller()->fishingMode, FishingMode::Idle);

  // Straight after the break, a new cast under full load again has its whole 3 s.
  Controller()->fishingMode = FishingMode::Fishing;
  Pull(1, 29);
  EXPECT_TRUE(Fishing());
  Pull(1, 1);
  EXPECT_EQ(Controller()->fishingMode, FishingMode::Idle);
}

TEST_F(StrainTest, AFullyLoadedRodWearsATenthASecondUntilItBreaksAndGoesForRepair) {
  Fight("line_braid_030", 2);
  set->setRod->condition = 0.6f;
  Pull(1.5f, 10);  // 2 kg x 1.5 m on 5 kg x 0.6: full
  EXPECT_NEAR(set->setRod->condition, 0.5f, 1e-5f);
  EXPECT_FLOAT_EQ(Slot(Kind::Rod)->progressConditionImage->fillAmount(), set->setRod->condition);
  EXPECT_TRUE(gamePanel->rodStrenghtWarningImage->enabled());
  EXPECT_FALSE(gamePanel->reelStrenghtWarningImage->enabled());
  Pull(1.5f, 49);
  EXPECT_TRUE(Fishing()) << "5.9 s at full load";
  Pull(1.5f, 2);
  EXPECT_EQ(set->setRod->condition, 0);
  EXPECT_EQ(Controller()->fishingMode, FishingMode::Idle);
  EXPECT_EQ(Played(GameSounds::Clips::ItemDamage), 1);
  EXPECT_EQ(records->fixType, FixType::OnDamagedInSet);
  EXPECT_EQ(records->setToFixItem, 0);
}

TEST_F(StrainTest, InATutorialTheLineNeverBreaksButTheRodStillWears) {
  Fight("line_mono_012", 1.5f);
  StartTutorial(11);
  set->setRod->condition = 0.3f;  // 1.5 kg x 1 m on 5 kg x 0.3: the rod is full too
  Pull(1, 20);
  EXPECT_TRUE(Fishing());
  EXPECT_FALSE(gamePanel->lineStrenghtWarningImage->enabled());
  EXPECT_EQ(Played(GameSounds::Clips::LineBroke), 0);
  EXPECT_LT(set->setRod->condition, 0.3f);
}

TEST_F(StrainTest, WithTheClockStoppedNothingWearsAndNothingBreaks) {
  Fight("line_mono_012", 1.5f);
  set->setRod->condition = 0.3f;
  Pull(1, 10);
  float condition = set->setRod->condition;
  engine::Time::SetTimeScale(0);
  Pull(1, 60);
  engine::Time::SetTimeScale(1);
  EXPECT_EQ(set->setRod->condition, condition);
  EXPECT_TRUE(Fishing());
  Pull(1, 19);
  EXPECT_TRUE(Fishing()) << "the count stood still at 1 s";
}

struct LogLines {
  std::vector<std::string> lines;
  static void Capture(void* self, std::string_view, std::string_view line) {
    static_cast<LogLines*>(self)->lines.emplace_back(line);
  }
  int Containing(std::string_view text) const {
    int n = 0;
    for (auto& l : lines) n += l.find(text) != std::string::npos ? 1 : 0;
    return n;
  }
};

TEST_F(StrainTest, ALoadThatIsNotANumberReachesNoBarAndBreaksNothingAndIsLoggedOnce) {
  Fight("line_mono_012", 1.5f);
  LogLines log;
  engine::Log::SetCapture(&LogLines::Capture, &log);
  Pull(std::numeric_limits<float>::quiet_NaN(), 40);
  EXPECT_TRUE(Fishing());
  EXPECT_FLOAT_EQ(LineBar()->fillAmount(), 0);
  EXPECT_FLOAT_EQ(gamePanel->rodStrenghtProgressImage->fillAmount(), 0);
  EXPECT_EQ(log.Containing("the line load cannot be worked out"), 1);
  EXPECT_EQ(log.Containing("the rod load cannot be worked out"), 1);

  fish->weight = std::numeric_limits<float>::infinity();
  Pull(1, 40);
  EXPECT_TRUE(Fishing()) << "an endless fish breaks nothing";
  EXPECT_EQ(set->setRod->condition, 1);

  fish->weight = 1.5f;
  // A line of no strength (the catalog of this test's own engine).
  set->setLine->GetGameItem()->lineItemDetail.strength = 0;
  Pull(1, 40);
  EXPECT_TRUE(Fishing());
  engine::Log::SetCapture(nullptr, nullptr);
  EXPECT_EQ(log.Containing("the line load cannot be worked out"), 1) << "once, whatever else goes wrong";
}

}  // namespace
}  // namespace paneltest
