// The online game end to end, against the test game server: the autoplay's new player joins a quick
// tournament from the menu, lands a fish in it, sees the standings, the results and the prize notice, and
// collects the prize, which the server pays once.
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/Time.h"
#include "tests/e2e/GameRun.h"
#include "tests/engine/net/NodeTestServer.h"
#include "tests/engine/platform/PlatformTestSupport.h"

namespace e2e {
namespace {

TEST(OnlineTournamentTest, ANewPlayerJoinsAQuickTournamentFromTheMenuAndCollectsItsPrize) {
  std::string skip = enginetest::NodeTestServer::SkipReason();
  if (!skip.empty()) GTEST_SKIP() << skip;
  enginetest::NodeTestServer server;
  std::string error;
  // A quick tournament of four minutes on a clock ten times as fast: its whole life in under half a minute.
  ASSERT_TRUE(server.Start({"--quick-seconds", "240", "--clock-speed", "10"}, &error)) << error;
  platformtest::TempDir folder;
  GameRun run(folder.path.string(), server.Url());
  ASSERT_TRUE(run.started());
  std::string transcript = (folder.path / "autoplay.txt").string();
  std::FILE* out = std::fopen(transcript.c_str(), "w");
  ASSERT_NE(out, nullptr);
  app::Autoplay::Settings settings;
  settings.out = out;
  settings.online = true;
  app::Autoplay* autoplay = app::Autoplay::Start(settings);
  bool finished = run.RunUntil([&] { return autoplay->finished(); }, 20000);
  std::fclose(out);
  std::string lines;
  if (std::FILE* in = std::fopen(transcript.c_str(), "r")) {
    char buf[512];
    while (std::fgets(buf, sizeof buf, in)) lines += buf;
    std::fclose(in);
  }
  ASSERT_TRUE(finished) << lines;
  EXPECT_EQ(autoplay->exitCode(), 0) << lines;
  for (const char* seen : {"joined: the fee of 100 silver was taken once", "the standings show",
                           "the tournament has ended: the results show, first prize 100",
                           "the menu shows the prize notice", "collected: 100 silver coins paid once"})
    EXPECT_NE(lines.find(seen), std::string::npos) << seen << "\n" << lines;

  engine::Json stats = server.Control({{"cmd", "stats"}});
  EXPECT_EQ(stats["events"].value("PLAYER_CAUGHT_TOURNAMENT_FISH", 0), 1);
  EXPECT_EQ(stats.value("refusedEvents", -1), 0);
  EXPECT_EQ(stats.value("logins", 0), 1);
  engine::Json paid = server.Control({{"cmd", "paidPrizes"}})["paid"];
  ASSERT_EQ(paid.size(), 1u);
  EXPECT_EQ(paid[0]["amount"], 100);
}

}  // namespace
}  // namespace e2e
