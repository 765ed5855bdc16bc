// A new player takes the tutorial from its start question and plays its forty lessons by following the hand
// on screen through the scripted finger; the finished box closes it, and the player's own records are back.
#include <regex>
#include <set>
#include <string>

#include "tests/e2e/GameRun.h"
#include "tests/engine/platform/PlatformTestSupport.h"

namespace e2e {
namespace {

TEST(TutorialThroughTheScreenTest, ANewPlayerPlaysTheFortyLessonsByFollowingTheHand) {
  platformtest::TempDir folder;
  // A seed of its own: the bites of the lessons come in the same order every run.
  GameRun run(folder.path.string(), {}, 7);
  ASSERT_TRUE(run.started());
  Transcript transcript;
  app::Autoplay::Settings settings;
  settings.out = transcript.file();
  settings.tutorial = true;
  app::Autoplay* autoplay = app::Autoplay::Start(settings);
  ASSERT_TRUE(run.RunUntil([&] { return autoplay->finished(); }, 4 * 3600)) << transcript.text();
  const std::string lines = transcript.text();
  ASSERT_EQ(autoplay->exitCode(), 0) << lines;

  // Each lesson is announced with its number and its label as the panel shows it.
  std::set<int> announced;
  // The label is in the language the settings pages left chosen: "Lesson 3 / 40", "Lekcja 3 / 40".
  const std::regex lesson(R"(lesson +(\d+): \S+ (\d+) / 40 \| \S)");
  for (auto it = std::sregex_iterator(lines.begin(), lines.end(), lesson); it != std::sregex_iterator(); ++it) {
    const int index = std::stoi((*it)[1]);
    EXPECT_EQ(std::stoi((*it)[2]), index + 1) << (*it)[0];
    announced.insert(index);
  }
  for (int index = 0; index < 40; ++index) EXPECT_TRUE(announced.count(index)) << "lesson " << index << "\n" << lines;
  for (const char* step : {"the tutorial asks:", "the tutorial is finished:",
                           "the player's own records are back as they were", "the autoplay is through"})
    EXPECT_NE(lines.find(step), std::string::npos) << "no line for: " << step << "\n" << lines;
}

}  // namespace
}  // namespace e2e
