// The start of the game as a new player lives it, over one data folder and across runs.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Time.h"
#include "game/core/MessageBox.h"
#include "tests/e2e/GameRun.h"
#include "tests/engine/platform/PlatformTestSupport.h"

namespace e2e {
namespace {

constexpr const char* kLocalPlay = "LocalPlayButton";
constexpr const char* kResume = "MenuCanvas/MenuPanel/ResumeButton";
constexpr const char* kLocationMenu = "HudCanvas/MenuButton";

// The profile as a later run would find it: read from the file, not from the store in memory.
std::string ProfileOnDisk(GameRun& run) {
  engine::SettingsStore reopened(run.Store().path());
  return reopened.GetString(PlayerDataManager::kPlayerDataKey, "<missing>");
}

class GameStartTest : public ::testing::Test {
 protected:
  platformtest::TempDir folder;

  // A new player's first minutes: the intro, the sign-in choice with local play, the first location with the
  // menu on top of it, then resume.
  void PlayLocallyToTheLocation(GameRun& run) {
    ASSERT_TRUE(run.started());
    ASSERT_TRUE(run.Click(kLocalPlay)) << "the sign-in choice never offered local play";
    EXPECT_EQ(GameRun::Profile()->loginType, PlayerData::LoginType::Local);
    ASSERT_TRUE(run.RunUntil([&] { return run.AtLocation("HomeLocationScene"); }));
  }
};

TEST_F(GameStartTest, ANewPlayerPlaysLocallyAndARestartComesBackToTheSameState) {
  float coins = 0;
  {
    GameRun run(folder.path.string());
    PlayLocallyToTheLocation(run);
    ASSERT_TRUE(run.RunUntil([&] { return run.MenuOpen(); }, 10)) << "the first location opens the menu on top";
    EXPECT_EQ(GameRun::Hub()->currentScene.name(), "HomeLocationScene");
    // The start loads the last location but never records one.
    EXPECT_EQ(GameRun::Profile()->lastPlayingSceneName, "");
    double stopped = run.GameTime();
    run.Frames(60);
    EXPECT_EQ(run.GameTime(), stopped) << "the clock stands still under the menu";

    ASSERT_TRUE(run.Click(kResume));
    ASSERT_TRUE(run.RunUntil([&] { return run.Playing(); }, 5));
    EXPECT_EQ(run.ActiveScene(), "HomeLocationScene");
    double resumed = run.GameTime();
    run.Frames(60);
    EXPECT_NEAR(run.GameTime() - resumed, 1.0, 0.05) << "the clock runs again";

    // A little play, then the menu stays open: the auto-save still comes within 30 s of real time.
    GameRun::Profile()->playerName = "Ann";
    GameRun::Profile()->AddSubPlayerCoins(GameManager::CoinsType::Silver, 250);
    coins = GameRun::Profile()->playerSilverCoins;
    ASSERT_TRUE(run.Click(kLocationMenu));
    ASSERT_TRUE(run.RunUntil([&] { return run.MenuOpen(); }, 5));
    ASSERT_EQ(ProfileOnDisk(run).find("\"Ann\""), std::string::npos) << "saved before the auto-save";
    stopped = run.GameTime();
    bool saved = false;
    for (int second = 0; second <= 30 && !saved; ++second) {
      run.RealSeconds(1);
      saved = ProfileOnDisk(run).find("\"Ann\"") != std::string::npos;
    }
    EXPECT_TRUE(saved) << "no auto-save within 30 s of real time with the menu open";
    EXPECT_TRUE(run.MenuOpen());
    EXPECT_EQ(run.GameTime(), stopped);
  }

  GameRun again(folder.path.string());
  ASSERT_TRUE(again.started());
  bool choiceShown = false;
  ASSERT_TRUE(again.RunUntil([&] {
    choiceShown = choiceShown || app::ButtonOnScreen(kLocalPlay);
    return again.AtLocation("HomeLocationScene");
  }));
  EXPECT_FALSE(choiceShown) << "a stored sign-in kind needs no second choice";
  EXPECT_TRUE(again.RunUntil([&] { return again.MenuOpen(); }, 10)) << "each run opens the menu at its first location";
  auto profile = GameRun::Profile();
  EXPECT_EQ(profile->playerName, "Ann");
  EXPECT_EQ(profile->playerSilverCoins, coins);
  EXPECT_EQ(profile->loginType, PlayerData::LoginType::Local);
}

TEST_F(GameStartTest, TheResetDeletesTheWholeStoreAndStartsOverWithoutAMenu) {
  GameRun run(folder.path.string());
  PlayLocallyToTheLocation(run);
  ASSERT_TRUE(run.RunUntil([&] { return run.MenuOpen(); }, 10));
  ASSERT_TRUE(run.Click(kResume));
  ASSERT_TRUE(run.RunUntil([&] { return run.Playing(); }, 5));
  GameRun::Profile()->playerName = "Ann";
  GameRun::Records()->SaveDataToPrefs();
  run.Store().SetString("SomethingElse", "kept?");
  ASSERT_TRUE(run.Store().Save());

  MessageBox* box =
      GameRun::Hub()->ShowMessageBoxWithOptions("Reset?", "RESTORE_GAME", "", GameRun::Hub()->GetCanvasTransform());
  ASSERT_NE(box, nullptr);
  box->YesButtonOption();
  ASSERT_TRUE(run.RunUntil([&] { return run.ActiveScene() == "Start scene"; }, 10));

  {
    engine::SettingsStore reopened(run.Store().path());
    EXPECT_FALSE(reopened.HasKey("SomethingElse")) << "the reset deletes the whole store";
    EXPECT_EQ(reopened.GetString(PlayerDataManager::kPlayerDataKey).find("\"Ann\""), std::string::npos);
  }
  EXPECT_NE(GameRun::Profile()->playerName, "Ann");
  EXPECT_EQ(GameRun::Profile()->loginType, PlayerData::LoginType::None);

  // The start runs again from its choice; the hub has started already, so no menu opens this time.
  ASSERT_TRUE(run.Click(kLocalPlay));
  ASSERT_TRUE(run.RunUntil([&] { return run.AtLocation("HomeLocationScene"); }));
  run.RealSeconds(3);
  EXPECT_EQ(run.OpenScreen(), "");
  EXPECT_TRUE(run.Playing());
}

}  // namespace
}  // namespace e2e
