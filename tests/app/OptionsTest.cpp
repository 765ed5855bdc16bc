/*
 * Checks how the command line is parsed, how a data folder is accepted and how the scene names are
 * worded. The first two tests run tables in which one field, the expected error, also says whether
 * the call must succeed: empty means it must. Those messages are matched by a part, so the words
 * around it may change freely.
 */
#include "app/Options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/engine/platform/PlatformTestSupport.h"

namespace {

namespace fs = std::filesystem;

// Each flag value the command line refuses, with what its message says, and values it takes.
TEST(OptionsTest, BadFlagValuesAreRefusedWithAMessage) {
  struct Case {
    std::vector<std::string> args;
    std::string errorSays;  // empty: accepted
  };
  // A missing value and an empty one are different cases: "--scene" alone has nothing after it,
  // while "--data-dir" is given an empty string. The first accepted row also holds 0 as a valid
  // quality and frame count.
  const Case cases[] = {
      {{"--bogus"}, "unknown option \"--bogus\""},
      {{"--frames", "many"}, "--frames takes a whole number"},
      {{"--frames", "-3"}, "--frames takes a whole number"},
      {{"--scene"}, "--scene needs a value"},
      {{"--quality", "4"}, "--quality takes 0, 1, 2 or 3"},
      {{"--quality", "-1"}, "--quality takes 0, 1, 2 or 3"},
      {{"--seed", "x"}, "--seed takes a whole number"},
      {{"--data-dir", ""}, "--data-dir takes a folder, not an empty value"},
      {{"--server", ""}, "--server takes a ws://, wss://, http:// or https:// address"},
      {{"--server", "game.example.com"}, "not \"game.example.com\""},
      {{"--server", "ftp://game.example.com"}, "--server takes"},
      {{"--server", "wss://"}, "--server takes"},
      {{"--server", "wss://game.example.com/socket", "--data-dir", "d", "--quality", "0", "--frames", "0"}, ""},
      {{"--server", "http://127.0.0.1:3000"}, ""},
  };
  for (const Case& c : cases) {
    std::string line;
    // The brackets keep an empty argument visible in a failure's trace: "--server" with an empty
    // value reads "[--server] []".
    for (auto& a : c.args) line += "[" + a + "] ";
    SCOPED_TRACE(line);
    std::string error;
    auto options = app::ParseOptions(c.args, error);
    EXPECT_EQ(options.has_value(), c.errorSays.empty()) << error;
    if (!c.errorSays.empty()) {
      EXPECT_NE(error.find(c.errorSays), std::string::npos) << error;
    }
  }
}

// A data folder the run cannot keep the player's records in is refused before anything starts.
TEST(OptionsTest, ADataFolderMustBeAFolderThatCanBeWritten) {
  platformtest::TempDir dir;
  platformtest::WriteFile(dir / "a-file", "x");
  fs::create_directories(dir / "existing");
  struct Case {
    std::string what;
    std::string path;
    std::string errorSays;  // empty: usable
  };
  // Neither level of "new/player" exists beforehand, so the check has to make both. "/proc" is a
  // real folder, so it gets past the folder test and fails only on writing.
  const Case cases[] = {
      {"a folder that is there", dir / "existing", ""},
      {"a folder that can be made", dir / "new/player", ""},
      {"a regular file", dir / "a-file", "is not a folder"},
      {"a folder under a file", dir / "a-file/player", "is not a folder"},
      // Nothing can be written in /proc, not even by the superuser.
      {"a folder nothing can be written in", "/proc", "cannot be written"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    EXPECT_EQ(app::CheckDataDir(c.path, error), c.errorSays.empty()) << error;
    if (c.errorSays.empty()) {
      EXPECT_TRUE(fs::is_directory(c.path));
      EXPECT_TRUE(fs::is_empty(c.path)) << "the write check leaves nothing behind";
    } else {
      EXPECT_NE(error.find(c.errorSays), std::string::npos) << error;
      // The message must also name the refused path, so that the player can tell which folder was
      // meant.
      EXPECT_NE(error.find(c.path), std::string::npos) << error;
    }
  }
}

// The newline straight after the closing quote pins each scene to the end of its own line in the
// help. The unknown scene text is compared whole, so its separators and quotes count too.
TEST(OptionsTest, TheHelpListsTheScenesThatSceneTakes) {
  std::string usage = app::UsageText({"HomeLocationScene", "Start scene"});
  EXPECT_NE(usage.find("--scene NAME"), std::string::npos);
  EXPECT_NE(usage.find("\"HomeLocationScene\"\n"), std::string::npos) << usage;
  EXPECT_NE(usage.find("\"Start scene\"\n"), std::string::npos) << usage;
  EXPECT_EQ(app::UnknownSceneText("Nowhere", {"A", "B c"}), "there is no scene named \"Nowhere\"; the scenes are \"A\", \"B c\"");
}

}  // namespace
