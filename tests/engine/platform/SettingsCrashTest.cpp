// A child process saves in a loop and is killed with SIGKILL at random moments; every reopen must read one
// complete generation, at least as new as the last one the child reported on disk.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/SettingsStore.h"
#include "tests/engine/platform/CrashPayload.h"
#include "tests/engine/platform/PlatformTestSupport.h"

extern char** environ;

namespace {

struct Child {
  pid_t pid = -1;
  FILE* out = nullptr;
};

Child Start(const std::string& storePath) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addclose(&actions, fds[1]);
  std::string exe = SETTINGS_CRASH_CHILD;
  char* argv[] = {exe.data(), const_cast<char*>(storePath.c_str()), nullptr};
  Child child;
  if (posix_spawn(&child.pid, exe.c_str(), &actions, nullptr, argv, environ) != 0) child.pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  child.out = fdopen(fds[0], "r");
  return child;
}

// Reads the generations the child reports, up to `count` of them; the last one read, or `last`.
int64_t ReadReports(Child& child, int count, int64_t last) {
  char line[64];
  for (int i = 0; i < count && std::fgets(line, sizeof line, child.out); ++i) last = std::stoll(line);
  return last;
}

TEST(SettingsCrashTest, AKillDuringSavesLeavesACompleteEarlierState) {
  engine::Log::SetQuiet(true);
  platformtest::TempDir dir;
  std::string path = dir / "settings.db";
  std::mt19937 rng(20240611);
  int64_t reported = 0;
  for (int round = 0; round < 50; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    Child child = Start(path);
    ASSERT_GT(child.pid, 0);
    ASSERT_NE(child.out, nullptr);
    // Progress, not wall time, decides roughly when to strike; the short random pause puts the kill anywhere
    // inside a save.
    reported = ReadReports(child, std::uniform_int_distribution<int>(0, 3)(rng), reported);
    usleep(std::uniform_int_distribution<useconds_t>(0, 4000)(rng));
    kill(child.pid, SIGKILL);
    int status = 0;
    waitpid(child.pid, &status, 0);
    // Reports the child wrote before it died count too: those saves had finished.
    reported = ReadReports(child, 1 << 30, reported);
    std::fclose(child.out);

    engine::SettingsStore store(path);
    ASSERT_TRUE(store.persistent());
    ASSERT_TRUE(store.backupPath().empty());
    int64_t generation = std::stoll(store.GetString("generation", "0"));
    EXPECT_GE(generation, reported);
    for (int k = 0; k < crashtest::kKeys; ++k) {
      if (generation == 0) {
        EXPECT_FALSE(store.HasKey(crashtest::KeyName(k)));
      } else {
        EXPECT_EQ(store.GetString(crashtest::KeyName(k)), crashtest::Payload(generation, k)) << "key " << k;
      }
    }
    reported = generation;
  }
  EXPECT_GT(reported, 0);
}

}  // namespace
