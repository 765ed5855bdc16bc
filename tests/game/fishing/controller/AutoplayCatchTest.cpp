// The headless autoplay's fishing: with a fixed seed two runs cast, strike, reel in and land the same fish,
// line for line.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "tests/engine/platform/PlatformTestSupport.h"

namespace {

// The autoplay's own lines of a headless run with this seed, in a data folder of its own.
std::vector<std::string> AutoplayLines(const std::string& seed, const std::string& dataDir, int& exitCode) {
  std::string command = std::string(FISHING_EXE) + " --headless --autoplay --seed " + seed + " --data-dir '" + dataDir +
                        "' 2>&1";
  std::vector<std::string> lines;
  FILE* out = ::popen(command.c_str(), "r");
  if (!out) return lines;
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, out)) {
    std::string line(buffer);
    if (line.starts_with("[autoplay")) lines.push_back(line);
  }
  exitCode = ::pclose(out);
  return lines;
}

TEST(AutoplayCatch, AFixedSeedLandsTheSameFishEveryRun) {
  platformtest::TempDir first, second;
  int firstCode = -1, secondCode = -1;
  std::vector<std::string> a = AutoplayLines("7", first.path.string(), firstCode);
  std::vector<std::string> b = AutoplayLines("7", second.path.string(), secondCode);
  ASSERT_EQ(firstCode, 0);
  ASSERT_EQ(secondCode, 0);
  EXPECT_EQ(a, b);
  std::regex caught(R"(caught: .+ \(.+\), [0-9.]+ kg, [0-9.]+ cm)");
  int catches = 0;
  for (const std::string& line : a) catches += std::regex_search(line, caught) ? 1 : 0;
  EXPECT_EQ(catches, 2) << "the first catch, and the one from the rod pod's alarm";
  for (const char* step : {"cast of", "a bite:", "struck:", "the fish is at the bank", "the autoplay is through"}) {
    bool said = false;
    for (const std::string& line : a) said = said || line.find(step) != std::string::npos;
    EXPECT_TRUE(said) << step;
  }
}

}  // namespace
