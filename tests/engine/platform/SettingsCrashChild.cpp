// Saves the five keys in a loop, a new generation each time, and prints each generation once it is on disk.
// The crash test kills this program at random moments.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/SettingsStore.h"
#include "tests/engine/platform/CrashPayload.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: settings_crash_child STORE [SAVES]\n");
    return 2;
  }
  engine::Log::SetQuiet(true);
  long saves = argc > 2 ? std::strtol(argv[2], nullptr, 10) : -1;
  engine::SettingsStore store(argv[1]);
  if (!store.persistent()) return 3;
  int64_t generation = std::stoll(store.GetString("generation", "0"));
  for (long i = 0; saves < 0 || i < saves; ++i) {
    ++generation;
    for (int k = 0; k < crashtest::kKeys; ++k) store.SetString(crashtest::KeyName(k), crashtest::Payload(generation, k));
    store.SetString("generation", std::to_string(generation));
    if (!store.Save()) return 4;
    std::printf("%lld\n", static_cast<long long>(generation));
    std::fflush(stdout);
  }
  return 0;
}
