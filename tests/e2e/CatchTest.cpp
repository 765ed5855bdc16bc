// A new player's first catch, played through the screen by the autoplay's scripted finger: local play, the
// menu's resume, the set button on the game panel, the cast on the water, the strike with the rod stick on
// the bite, the reel button held against the strain bars, the landing and the catch panel's button, with the
// header's experience rising; a restart finds the catch and the experience again.
#include <set>
#include <string>

#include "game/core/PlayerData.h"
#include "tests/e2e/GameRun.h"
#include "tests/engine/platform/PlatformTestSupport.h"

namespace e2e {
namespace {

TEST(CatchThroughTheScreenTest, ANewPlayerCatchesAFishThroughThePanelAndARestartStillHasIt) {
  platformtest::TempDir folder;
  int experience = 0, level = 0;
  size_t species = 0;
  std::string lastScene;
  {
    GameRun run(folder.path.string());
    ASSERT_TRUE(run.started());
    Transcript transcript;
    app::Autoplay* autoplay = run.PlayThrough(transcript, 1800);
    ASSERT_TRUE(autoplay->finished()) << transcript.text();
    std::string lines = transcript.text();
    ASSERT_EQ(autoplay->exitCode(), 0) << lines;
    for (const char* step : {"local play pressed", "resumed: the menu is closed", "the move stick is pushed forward",
                             "set 1 pressed on the game panel",
                             "the panel shows its slots: Rod, Reel, Line, Float, Weight, Hook, Bait",
                             "the cast cursor shows on the water", "fishing; the panel shows the strain bars",
                             "a bite:", "struck: the rod stick pushed up hooks", "the reel button is held",
                             "the fight: the strain bars show", "caught:", "the catch panel:",
                             "pressed: the header's experience goes from 0 / 100 to", "the autoplay is through"})
      EXPECT_NE(lines.find(step), std::string::npos) << "no line for: " << step << "\n" << lines;
    auto profile = GameRun::Profile();
    EXPECT_GT(profile->playerExp + 100 * (profile->playerLevel - 1), 0) << "the catch paid experience";
    // Every species caught in the run holds a record: the first fish's, and those of the later catches.
    std::set<std::string> caught;
    for (size_t at = lines.find("caught: "); at != std::string::npos; at = lines.find("caught: ", at + 1))
      caught.insert(lines.substr(at + 8, lines.find(" (", at) - at - 8));
    species = caught.size();
    ASSERT_GE(species, 1u);
    EXPECT_EQ(GameRun::Records()->GetPlayerPersonalFishRecords().size(), species) << "each species' first fish is a record";
    experience = profile->playerExp;
    level = profile->playerLevel;
    // The autoplay goes on after the catch and may end at another location; the restart comes back there.
    lastScene = profile->lastPlayingSceneName;
  }

  GameRun again(folder.path.string());
  ASSERT_TRUE(again.started());
  ASSERT_TRUE(again.RunUntil([&] { return again.AtLocation(lastScene); })) << lastScene;
  auto profile = GameRun::Profile();
  EXPECT_EQ(profile->playerExp, experience);
  EXPECT_EQ(profile->playerLevel, level);
  ASSERT_EQ(GameRun::Records()->GetPlayerPersonalFishRecords().size(), species) << "the catches are remembered";
}

}  // namespace
}  // namespace e2e
