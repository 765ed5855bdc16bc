// The executable as a player or a script starts it: exit codes, what it says, and what it leaves in the
// player's data folder. Every run is headless on the simulated clock, so none of it depends on time.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/SettingsStore.h"
#include "tests/engine/platform/PlatformTestSupport.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct GameRun {
  int exitCode = -1;  // -1: ended by a signal
  std::string output;  // standard output and the log, as they came
  int Count(std::string_view part) const {
    int n = 0;
    for (size_t at = output.find(part); at != std::string::npos; at = output.find(part, at + part.size())) ++n;
    return n;
  }
};

// Starts the game with `args` and HOME and XDG_DATA_HOME in `home`, on the game's own data. `onLine` sees
// each line of output as it comes and may answer a signal to send to the game (0: none).
GameRun RunFishing(const std::vector<std::string>& args, const std::string& home,
               const std::function<int(std::string_view)>& onLine = {}) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string_view v(*e);
    if (v.starts_with("HOME=") || v.starts_with("XDG_DATA_HOME=") || v.starts_with("FISHING_CONTENT_DIR=")) continue;
    env.emplace_back(v);
  }
  env.push_back("HOME=" + home);
  env.push_back("XDG_DATA_HOME=" + home + "/.local/share");
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string exe = FISHING_EXE;
  std::vector<std::string> argStore = args;
  std::vector<char*> argv = {exe.data()};
  for (auto& a : argStore) argv.push_back(a.data());
  argv.push_back(nullptr);

  GameRun run;
  int fds[2];
  if (pipe(fds) != 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addclose(&actions, fds[1]);
  pid_t pid = -1;
  int spawned = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (spawned != 0) {
    close(fds[0]);
    return run;
  }
  FILE* out = fdopen(fds[0], "r");
  char line[4096];
  bool signalled = false;
  while (std::fgets(line, sizeof line, out)) {
    run.output += line;
    if (!onLine || signalled) continue;
    if (int signal = onLine(line)) {
      kill(pid, signal);
      signalled = true;
    }
  }
  std::fclose(out);
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  return run;
}

struct RunTest : ::testing::Test {
  void SetUp() override { engine::Log::SetQuiet(true); }
  platformtest::TempDir dir;
  std::string home = dir / "home";
};

// The command line's bad values, the scene names and the flags that shape a run.
TEST_F(RunTest, FlagValuesAndScenesGiveTheirExitCodeAndSayWhy) {
  platformtest::WriteFile(dir / "a-file", "x");
  // A data folder whose store cannot be opened: the game runs, but no save reaches the disk.
  fs::create_directories(dir / "no-store/settings.db");
  struct Case {
    std::string what;
    std::vector<std::string> args;
    int exitCode;
    std::vector<std::string> says;
  };
  const Case cases[] = {
      {"an unknown flag", {"--bogus"}, 2, {"unknown option \"--bogus\""}},
      {"a flag value of the wrong kind", {"--frames", "many"}, 2, {"--frames takes a whole number"}},
      {"an empty data folder", {"--data-dir", ""}, 2, {"--data-dir takes a folder"}},
      {"a data folder that is a file", {"--headless", "--frames", "3", "--data-dir", dir / "a-file"}, 2,
       {"is not a folder"}},
      {"a server that is not a link", {"--headless", "--frames", "3", "--server", "game.example.com"}, 2,
       {"--server takes"}},
      {"an unknown scene", {"--headless", "--frames", "3", "--scene", "Nowhere", "--data-dir", dir / "d1"}, 2,
       {"no scene named \"Nowhere\"; the scenes are", "\"HomeLocationScene\"", "\"Start scene\""}},
      {"the help", {"--help"}, 0, {"--headless", "the scenes that --scene takes", "\"GermanyLakeScene\""}},
      {"a location whose country has no licence",
       {"--headless", "--scene", "GermanyLakeScene", "--frames", "600", "--data-dir", dir / "d2"}, 0,
       {"GermanyLakeScene is in Germany, and the player holds no licence for Germany",
        "ending in scene \"HomeLocationScene\""}},
      // The new player's profile asks for quality 2; the flag's level holds.
      {"a quality level for the run",
       {"--headless", "--scene", "HomeLocationScene", "--quality", "1", "--frames", "120", "--data-dir", dir / "d3"}, 0,
       {"Start Player Data Manager", "at quality 1"}},
      {"the autoplay over a store that cannot write", {"--headless", "--autoplay", "--data-dir", dir / "no-store"}, 1,
       {"FAILED: the auto-save put 0/5 keys on disk"}},
      {"the autoplay asked for pictures where there are none",
       {"--headless", "--autoplay", "--screenshot", dir / "shot.png", "--data-dir", dir / "d4"}, 1,
       {"FAILED: the screenshot", "could not be written"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameRun run = RunFishing(c.args, home);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
    for (const std::string& part : c.says) EXPECT_EQ(run.Count(part), 1) << part << "\n" << run.output;
    // The scene loads' progress, once a frame, was a leftover of debugging.
    for (const char* leftover : {"Pro :", "Loading scene: ", "UnLoading scene: "})
      EXPECT_EQ(run.Count(leftover), 0) << leftover;
  }
  EXPECT_FALSE(fs::exists(home)) << "every run kept to its own data folder";
}

// A signal ends a headless run as a closed window ends one: through the game's quitting save, once, when
// the auto-save could run.
TEST_F(RunTest, ASignalQuitsHeadlessThroughTheQuittingSave) {
  for (int signal : {SIGINT, SIGTERM}) {
    std::string name = signal == SIGINT ? "SIGINT" : "SIGTERM";
    SCOPED_TRACE(name);
    std::string data = dir / name;
    // The frame limit only ends a run whose signal was lost; the run is then told apart by its log.
    GameRun run = RunFishing({"--headless", "--scene", "HomeLocationScene", "--frames", "100000", "--data-dir", data}, home,
                         [signal](std::string_view line) {
                           return line.find("Start Player Data Manager") != std::string_view::npos ? signal : 0;
                         });
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.Count(name + ": quitting"), 1) << run.output;
    EXPECT_EQ(run.Count("* Save player data on quit *"), 1) << run.output;
    auto stored = engine::SettingsStore::ReadFromDisk(data + "/settings.db");
    ASSERT_TRUE(stored);
    for (const char* key : {"PlayerData", "PlayerItemsData", "PlayerSetsData", "PlayerLicencesData",
                            "PlayerPersonalRecordsData"})
      EXPECT_TRUE(stored->count(key)) << key;
  }
  EXPECT_FALSE(fs::exists(home));
}

}  // namespace
