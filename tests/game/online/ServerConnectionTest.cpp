// The server connection against the live test game server: the login with the install's token, totals and
// catches, and what a lost connection does to a catch report.
#include "tests/game/online/OnlineFixture.h"

#include "engine/platform/SettingsStore.h"
#include "game/core/Fish.h"
#include "game/core/OnlineLinks.h"

namespace onlinetest {
namespace {

using engine::Json;

class ServerConnectionTest : public OnlineTest {
 protected:
  PlayerDataManager::CatchFish Catch(int species, float kg) {
    return PlayerDataManager::CatchFish(*hub->GameFish.at(static_cast<size_t>(species)), kg, 30, "Poland", "Willow Pond",
                                        "", -1);
  }
};

TEST_F(ServerConnectionTest, TheLoginCarriesTheInstallsTokenAndNamesThePlayerFromTheAnswer) {
  ASSERT_TRUE(LoggedIn());
  EXPECT_EQ(manager->playerInsertID, 17);
  EXPECT_EQ(profile->playerName, "Angler-17");
  EXPECT_EQ(Stat("logins"), 1);
  // The token is kept with the settings for the next run, and never written to the log.
  EXPECT_EQ(env->engine->GetService<engine::SettingsStore>()->GetString(ServerManager::kTokenKey), kToken);
  for (const auto& line : logs) EXPECT_EQ(line.find(kToken), std::string::npos) << line;
  Json p = Player();
  EXPECT_EQ(p["player"]["playerName"], "-1") << "the first login of a run names the player -1";
}

TEST_F(ServerConnectionTest, AnotherInstallWithTheSameIdAndAnotherTokenIsRefused) {
  ASSERT_TRUE(LoggedIn());
  std::string id = manager->GetPlayerId();
  engine::SocketIOSettings s;
  s.url = server.Url();
  engine::SocketIOClient intruder(s);
  std::vector<std::string> answers;
  bool dropped = false;
  intruder.On("LOGIN_RESPONSE", [&](const std::string& a) { answers.push_back(a); });
  intruder.OnDisconnect([&](const std::string&) { dropped = true; });
  intruder.Connect();
  ASSERT_TRUE(Until([&] { intruder.Pump(); return intruder.IsConnected(); }));
  Json login = {{"playerId", id}, {"playerName", "Mallory"}, {"countryCode", "xx"}, {"version", "1"},
                {"systemType", "pc"}, {"playerToken", "a-token-of-another-install"}};
  intruder.Emit("PLAYER_CONNECT", login.dump());
  ASSERT_TRUE(Until([&] { intruder.Pump(); return dropped; }));
  EXPECT_TRUE(answers.empty());
  EXPECT_EQ(Stat("refusedLogins"), 1);
  EXPECT_EQ(Player()["player"]["playerName"], "-1") << "the refused login changed nothing";
  // Nor can it speak for the player without a login of its own.
  EXPECT_TRUE(manager->isServerLogged);
}

TEST_F(ServerConnectionTest, TotalsAndAKeptFishReachTheServer) {
  ASSERT_TRUE(LoggedIn());
  profile->totalFish = 3;
  profile->totalFishWeight = 4.5f;
  profile->playerGoldCoins = 3.9f;
  manager->SendPlayerDataServer();
  OnlineLinks::ReportKeptFish(Catch(2, 1.25f));
  ASSERT_TRUE(Until([&] { return Stat("catches") == 1; }));
  Json p = Player()["player"];
  EXPECT_EQ(p["totalFish"], 3);
  EXPECT_EQ(p["goldCoins"], 3) << "gold coins go as a whole number";
  EXPECT_EQ(p["playerName"], "Angler-17");
}

TEST_F(ServerConnectionTest, WhatIsSentBeforeTheLoginFollowsIt) {
  manager->SendPlayerDataServer();
  OnlineLinks::ReportKeptFish(Catch(1, 0.5f));
  EXPECT_EQ(manager->waitingSends(), 2u);
  ASSERT_TRUE(LoggedIn());
  ASSERT_TRUE(Until([&] { return Stat("catches") == 1; }));
  EXPECT_EQ(Stat("refusedEvents"), 0) << "nothing reached the server before the login";
  EXPECT_EQ(manager->waitingSends(), 0u);
}

// The server drops the connection mid-tournament in each of the ways a link ends; the client comes back,
// logs in again, and the catch reported meanwhile (or just before) is counted once.
TEST_F(ServerConnectionTest, AReportedCatchArrivesOnceAcrossALostConnection) {
  struct Case {
    const char* name;
    const char* cmd;
    bool reportBeforeTheDrop;  // the report is on its way when the link dies
  } cases[] = {
      {"the transport closes", "drop", false},
      {"the server ends the session", "disconnect", false},
      {"the link goes silent with a report on it", "silence", true},
  };
  ASSERT_TRUE(LoggedIn());
  Json t = Control({{"cmd", "startTournament"}, {"type", "QUICK"}, {"fields", {{"ENTRY_FEE", 0}}}});
  int id = t["tournament"]["ID"];
  manager->JoinTournament(id, 0, 0);
  ASSERT_TRUE(Until([&] { return FishCount("QUICK") == 0; }));
  int expected = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int connections = Stat("connections");
    if (c.reportBeforeTheDrop) {
      Control({{"cmd", c.cmd}});
      manager->SendTournamentFishToServer(Catch(3, 2.0f), id, 2);
      // The client learns of the dead link only from the missing heartbeat: let it.
    } else {
      Control({{"cmd", c.cmd}});
      ASSERT_TRUE(Until([&] { return !socket->IsConnected(); }));
      manager->SendTournamentFishToServer(Catch(3, 2.0f), id, 2);
    }
    ++expected;
    ASSERT_TRUE(Until([&] { return Stat("connections") > connections && manager->isServerLogged; }, 60));
    ASSERT_TRUE(Until([&] { return FishCount("QUICK") == expected; }));
    // A later answer shows the server has read the report: it is not kept, nor sent again.
    manager->GetTournament("QUICK");
    ASSERT_TRUE(Until([&] { return manager->unconfirmedCatches() == 0; }));
  }
  For(0.3);
  EXPECT_EQ(FishCount("QUICK"), expected);
}

TEST_F(ServerConnectionTest, ACatchSentAgainAfterAReconnectionIsCountedOnce) {
  ASSERT_TRUE(LoggedIn());
  Json t = Control({{"cmd", "startTournament"}, {"type", "DAILY"}, {"fields", {{"ENTRY_FEE", 0}}}});
  int id = t["tournament"]["ID"];
  manager->JoinTournament(id, 0, 0);
  manager->SendTournamentFishToServer(Catch(3, 2.0f), id, 1);
  ASSERT_TRUE(Until([&] { return FishCount("DAILY") == 1; }));
  // No answer came after the report, so the client keeps it; the drop makes it go again.
  ASSERT_EQ(manager->unconfirmedCatches(), 1u);
  Control({{"cmd", "drop"}});
  ASSERT_TRUE(Until([&] { return Stat("duplicateCatches") == 1; }, 20));
  EXPECT_EQ(FishCount("DAILY"), 1);
}

TEST_F(ServerConnectionTest, HandlersAreHeardOnAConnectionThatWasUpBeforeTheManager) {
  // A second manager is refused; the first keeps its one set of handlers and its connection.
  ASSERT_TRUE(LoggedIn());
  ASSERT_NE(engine::Instantiate("Managers/ServerManager"), nullptr);
  For(0.2);
  EXPECT_EQ(ServerManager::Instance(), manager);
  socket->Connect();  // open already: nothing happens
  manager->GetTournament("DAILY");
  For(0.3);
  EXPECT_EQ(Stat("connections"), 1);
  EXPECT_FALSE(Logged("no handler for the event"));
}

}  // namespace
}  // namespace onlinetest
