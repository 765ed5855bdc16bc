// The online game end to end, against the test game server: the autoplay's new player joins a quick
// tournament from the menu, catches a fish in it as any other (the catch panel reports it), sees the
// standings, the results and the prize notice, and collects the prize, which the server pays once.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/Time.h"
#include "game/online/ServerManager.h"
#include "game/online/TournamentInGamePanel.h"
#include "tests/e2e/GameRun.h"
#include "tests/engine/net/NodeTestServer.h"
#include "tests/engine/platform/PlatformTestSupport.h"

namespace e2e {
namespace {

// The in-game tournament panel lists the player with the fish the catch panel reported.
bool PlayerListedWithAFish() {
  GameManager* hub = GameManager::Instance();
  auto* panel = hub ? dynamic_cast<Ostrel::tournaments::TournamentInGamePanel*>(hub->GetSetTournamentInGamePanel()) : nullptr;
  ServerManager* server = ServerManager::Instance();
  if (!panel || !server) return false;
  for (auto& row : panel->standings.rows)
    if (row.get() && row->participantData.PLAYER_ID == server->GetPlayerId() && row->participantData.FISH_COUNT >= 1)
      return true;
  return false;
}

TEST(OnlineTournamentTest, ANewPlayerJoinsAQuickTournamentFromTheMenuAndCollectsItsPrize) {
  std::string skip = enginetest::NodeTestServer::SkipReason();
  if (!skip.empty()) GTEST_SKIP() << skip;
  enginetest::NodeTestServer server;
  std::string error;
  // A quick tournament of an hour on a clock ten times as fast: time enough to catch a fish however busy the
  // machine is; once the fish is in the standings the server's clock moves on to the tournament's last
  // half minute.
  ASSERT_TRUE(server.Start({"--quick-seconds", "3600", "--clock-speed", "10"}, &error)) << error;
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
  bool lastMinute = false;
  bool finished = run.RunUntil([&] {
    if (!lastMinute && PlayerListedWithAFish()) {
      engine::Json t = server.Control({{"cmd", "tournament"}, {"type", "QUICK"}})["tournament"];
      int left = t.is_object() ? t.value("TIME_END", 0) : 0;
      server.Control({{"cmd", "advance"}, {"seconds", std::max(0, left - 30)}});
      lastMinute = true;
    }
    return autoplay->finished();
  }, 20000);
  std::fclose(out);
  std::string lines;
  if (std::FILE* in = std::fopen(transcript.c_str(), "r")) {
    char buf[512];
    while (std::fgets(buf, sizeof buf, in)) lines += buf;
    std::fclose(in);
  }
  ASSERT_TRUE(finished) << lines;
  EXPECT_EQ(autoplay->exitCode(), 0) << lines;
  for (const char* seen : {"joined: the fee of 100 silver was taken once", "the catch panel reported the",
                           "the standings show",
                           "the tournament has ended: the results show, first prize 100",
                           "the menu shows the prize notice", "collected: 100 silver coins paid once"})
    EXPECT_NE(lines.find(seen), std::string::npos) << seen << "\n" << lines;

  // Three fish caught by playing: the first before the menu, the one from the rod pod's alarm, and the
  // tournament's.
  size_t catches = 0;
  for (size_t at = lines.find("| caught: "); at != std::string::npos; at = lines.find("| caught: ", at + 1)) ++catches;
  EXPECT_EQ(catches, 3u) << lines;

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
