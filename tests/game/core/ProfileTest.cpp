// The profile: coins, the level-up loop with carry-over and one notice per level, the start state.
#include "tests/game/core/GameCoreFixture.h"

namespace gamecoretest {
namespace {

// Checks the profile's sums and its reset directly on the record in memory, without saving or
// stepping frames. Experience reads its thresholds from the hub's level table and puts its notices
// in the hub's queue, so those tests set the table first and read the queue afterwards. The
// table-driven tests set the fields they depend on again for each row, because the rows share one
// profile.
class ProfileTest : public GameCoreTest {
 protected:
  // Reads the queue in place. No frame is stepped between gaining and reading, so none of the
  // notices has been taken off for display yet.
  std::vector<std::string> QueuedLevelTexts() const {
    std::vector<std::string> out;
    for (auto& item : hub->quickMessageStack) {
      EXPECT_EQ(item.styleIndex, 3);
      out.push_back(item.contentText);
    }
    return out;
  }
};

TEST_F(ProfileTest, ExperienceRaisesLevelsWithCarryOverAndOneNoticePerLevel) {
  struct Case {
    const char* what;
    std::vector<int32_t> table;
    int level, exp, gain;
    int expectLevel, expectExp;
    std::vector<std::string> notices;
  };
  // First row: 90 + 300 = 390; level 1 costs 100 and leaves 290, level 2 costs 250 and leaves 40,
  // which is below the 500 of level 3. Past the table: 1600 pays 500 three times, going from level
  // 3 to 6 with 100 left.
  const Case cases[] = {
      {"two levels from one gain", {0, 100, 250, 500}, 1, 90, 300, 3, 40, {"2", "3"}},
      {"below the threshold", {0, 100, 250, 500}, 1, 0, 99, 1, 99, {}},
      {"exactly the threshold", {0, 100, 250, 500}, 1, 0, 100, 2, 0, {"2"}},
      {"past the table the last entry repeats", {0, 100, 250, 500}, 3, 0, 1600, 6, 100, {"4", "5", "6"}},
      {"nothing gained, already over", {0, 100, 250, 500}, 2, 260, 0, 3, 10, {"3"}},
      // Damaged profiles and tables: a level outside the table reads its nearest end, and a threshold that is
      // not positive stops the loop instead of raising levels for ever.
      {"negative level", {50, 100}, -3, 0, 60, -2, 10, {"-2"}},
      {"last entry zero", {0, 100, 0}, 1, 0, 150, 2, 50, {"2"}},
      {"last entry negative", {0, 100, -5}, 3, 0, 10, 3, 10, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Notices from the previous row would otherwise be counted with this one.
    hub->quickMessageStack.clear();
    hub->expOfLevel = c.table;
    profile->playerLevel = c.level;
    profile->playerExp = c.exp;
    profile->AddExperience(c.gain);
    EXPECT_EQ(profile->playerLevel, c.expectLevel);
    EXPECT_EQ(profile->playerExp, c.expectExp);
    EXPECT_EQ(QueuedLevelTexts(), c.notices);
  }
}

TEST_F(ProfileTest, ExperienceTextAndThresholdFollowTheTable) {
  hub->expOfLevel = {0, 100, 250, 500};
  profile->playerLevel = 2;
  profile->playerExp = 120;
  EXPECT_EQ(profile->GetExpMax(), 250);
  EXPECT_EQ(profile->GetExpText(), "120 / 250");
  profile->playerLevel = 9;
  // Level 9 lies beyond the four entries, so the last one, 500, is used, as in the level-up loop.
  EXPECT_EQ(profile->GetExpMax(), 500);
}

TEST_F(ProfileTest, CoinsNeverGoBelowZero) {
  struct Case {
    GameManager::CoinsType kind;
    float start, change, silver, gold;
  };
  // A change larger than the balance stops at zero: 30 - 50 gives 0, and 5 - 9 gives 0. The other
  // kind of coin stays untouched, and a kind outside the two named ones changes neither.
  const Case cases[] = {
      {GameManager::CoinsType::Silver, 30, -50, 0, 5},
      {GameManager::CoinsType::Silver, 30, 20, 50, 5},
      {GameManager::CoinsType::Gold, 5, -2, 30, 3},
      {GameManager::CoinsType::Gold, 5, -9, 30, 0},
      {static_cast<GameManager::CoinsType>(2), 30, 100, 30, 5},
  };
  for (const Case& c : cases) {
    profile->playerSilverCoins = 30;
    profile->playerGoldCoins = 5;
    // Only gold rows need this; silver rows start at the 30 set above.
    if (c.kind == GameManager::CoinsType::Gold) profile->playerGoldCoins = c.start;
    profile->AddSubPlayerCoins(c.kind, c.change);
    EXPECT_EQ(profile->playerSilverCoins, c.silver);
    EXPECT_EQ(profile->playerGoldCoins, c.gold);
  }
}

TEST_F(ProfileTest, ResetKeepsThePlayersOwnSettings) {
  profile->masterVolume = 0.1f;
  profile->musicVolume = 0.9f;
  profile->unitWeight = PlayerData::UnitWeight::LB;
  profile->scallingFloatObject = 4;
  profile->biteTextSignalizator = false;
  profile->graphicsQuality = PlayerData::GraphicsQuality::Low;
  profile->playerLevel = 12;
  profile->playerSilverCoins = 500;
  profile->isVipAccount = true;
  profile->lastPlayingSceneName = "RiverScene";
  profile->loginType = PlayerData::LoginType::GooglePlay;
  // Progress, account state and login go back to the start, and so do music volume (0.9 to 0.4)
  // and graphics quality (Low to High). Master volume, weight unit, float scale and the bite text
  // keep the player's values.
  profile->Reset();
  EXPECT_EQ(profile->playerName, "Angler");
  EXPECT_EQ(profile->playerLevel, 1);
  EXPECT_EQ(profile->playerSilverCoins, 0);
  EXPECT_FALSE(profile->isVipAccount);
  EXPECT_EQ(profile->lastPlayingSceneName, "");
  EXPECT_EQ(profile->loginType, PlayerData::LoginType::None);
  EXPECT_EQ(profile->musicVolume, 0.4f);
  EXPECT_EQ(profile->graphicsQuality, PlayerData::GraphicsQuality::High);
  EXPECT_EQ(profile->masterVolume, 0.1f);
  EXPECT_EQ(profile->unitWeight, PlayerData::UnitWeight::LB);
  EXPECT_EQ(profile->scallingFloatObject, 4);
  EXPECT_FALSE(profile->biteTextSignalizator);
}

TEST_F(ProfileTest, AProfileIsStoredInDeclaredOrder) {
  PlayerData fresh;
  auto text = engine::ToJson(fresh);
  ASSERT_TRUE(text);
  // Stored members in declared order, the first and the last.
  EXPECT_EQ(text->rfind("{\"playerName\":", 0), 0u);
  // The closing brace in the searched text is what proves that this member is the last one.
  EXPECT_NE(text->find(",\"loginType\":0}"), std::string::npos);
}

TEST_F(ProfileTest, VipTextAndCatchTotals) {
  profile->isVipAccount = true;
  EXPECT_EQ(profile->GetVipDaysText(), "<color=green><b>Yes</b></color>");
  profile->isVipAccount = false;
  EXPECT_EQ(profile->GetVipDaysText(), "No");

  PlayerDataManager::CatchFish fish;
  fish.weight = 1.25f;
  profile->totalFish = 2;
  profile->totalFishWeight = 3;
  // The count goes up by one and the weight is added: 3 + 1.25 = 4.25.
  profile->AddFish(fish);
  EXPECT_EQ(profile->totalFish, 3);
  EXPECT_FLOAT_EQ(profile->totalFishWeight, 4.25f);
}

}  // namespace
}  // namespace gamecoretest
