#pragma once
// The game's managers on a headless engine, connected to the Node test game server (tests/server) on
// 127.0.0.1 through the engine's socket client. Tests skip without Node or the server's packages.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/net/SocketIOClient.h"
#include "game/online/ServerManager.h"
#include "tests/engine/net/NodeTestServer.h"
#include "tests/game/core/GameCoreFixture.h"

namespace onlinetest {

inline constexpr const char* kToken = "the-token-of-this-install-0001";

class OnlineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string skip = enginetest::NodeTestServer::SkipReason();
    if (!skip.empty()) GTEST_SKIP() << skip;
    std::string error;
    ASSERT_TRUE(server.Start(ServerOptions(), &error)) << error;
    env = std::make_unique<gamecoretest::GameCoreEngine>();
    engine::SocketIOSettings s;
    s.url = server.Url();
    s.reconnection = true;
    s.reconnectionDelay = 0.05;
    s.reconnectionDelayMax = 0.2;
    s.reconnectionJitter = 0;
    socket = env->engine->AddService(std::make_unique<engine::SocketIOClient>(s));
    for (const char* t : {"Managers/StoreManager", "Managers/PlayerDataManager", "Managers/GameManager"})
      ASSERT_NE(engine::Instantiate(t), nullptr) << t;
    hub = GameManager::Instance();
    records = PlayerDataManager::instance();
    ASSERT_NE(engine::Instantiate("Managers/ServerManager"), nullptr);
    manager = ServerManager::Instance();
    ASSERT_NE(manager, nullptr);
    manager->tokenSource = [] { return std::string(kToken); };
    engine::Log::SetCapture(&OnlineTest::Capture, this);
    // The records load in their first frame; then the player has chosen local play.
    env->Step(1.0 / 60.0);
    profile = records->GetPlayerData();
    profile->loginType = PlayerData::LoginType::Local;
  }
  void TearDown() override {
    engine::Log::SetCapture(nullptr, nullptr);
    if (HasFailure())
      for (size_t i = logs.size() > 40 ? logs.size() - 40 : 0; i < logs.size(); ++i) std::printf("log: %s\n", logs[i].c_str());
    env.reset();
    server.Stop();
  }
  // A short heartbeat, so that a dead link shows within a second.
  virtual std::vector<std::string> ServerOptions() {
    return {"--first-player-id", "17", "--ping-interval", "300", "--ping-timeout", "300"};
  }

  static void Capture(void* self, std::string_view, std::string_view line) {
    static_cast<OnlineTest*>(self)->logs.emplace_back(line);
  }
  bool Logged(std::string_view part) const {
    for (const auto& l : logs)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }

  // Frames of the game until `done` holds, waiting for the server between them; false after `seconds` of
  // real time.
  bool Until(const std::function<bool()>& done, double seconds = 8) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() >= end) return false;
      env->Step(1.0 / 60.0);
      if (!done()) socket->WaitForArrival(0.005);
    }
    return true;
  }
  // Frames for a while, to show that something does not happen (or to let answers arrive).
  void For(double seconds) { Until([] { return false; }, seconds); }
  // Game time moved on by `seconds` in frames of a sixtieth, the server answering between them.
  void GameSeconds(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      env->Step(1.0 / 60.0);
      socket->WaitForArrival(0.001);
    }
  }
  bool LoggedIn() {
    return Until([&] { return manager->isServerLogged; });
  }
  engine::Json Control(engine::Json c) {
    engine::Json r = server.Control(std::move(c));
    EXPECT_TRUE(r.is_object() && r.value("ok", false)) << r.dump();
    return r;
  }
  int Stat(const char* name) { return Control({{"cmd", "stats"}}).value(name, -1); }
  // The fish count of the first in the standings of the running tournament of `type`; -1 with none.
  int FishCount(const char* type) {
    engine::Json s = Control({{"cmd", "tournament"}, {"type", type}})["standings"];
    return s.is_array() && !s.empty() ? s[0].value("FISH_COUNT", -1) : -1;
  }
  engine::Json Player() { return Control({{"cmd", "player"}, {"playerId", manager->GetPlayerId()}}); }

  enginetest::NodeTestServer server;
  std::unique_ptr<gamecoretest::GameCoreEngine> env;
  engine::SocketIOClient* socket = nullptr;
  GameManager* hub = nullptr;
  PlayerDataManager* records = nullptr;
  std::shared_ptr<PlayerData> profile;
  ServerManager* manager = nullptr;
  std::vector<std::string> logs;
};

}  // namespace onlinetest
