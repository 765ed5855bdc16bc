// The client against the in-memory server on a manual clock: the protocol's timing (heartbeat, connect
// timeout, back-off) checked to the step, without waiting.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../core/TestSupport.h"
#include "engine/net/HeadlessSocketBackend.h"
#include "engine/net/SocketIOClient.h"

using namespace engine;

namespace {

struct Headless : ::testing::Test {
  ManualClock clock;
  HeadlessSocketServer server;
  std::unique_ptr<SocketIOClient> client;
  std::vector<std::string> log;  // what reached the main thread, in order

  void SetUp() override { Log::SetQuiet(true); }
  void TearDown() override { Log::SetQuiet(false); }

  void Make(SocketIOSettings s = {}) {
    if (s.url.empty()) s.url = "ws://127.0.0.1:3000";
    s.reconnectionJitter = 0;
    s.seed = 7;
    client = SocketIOClient::Headless(s, server, clock);
    client->OnConnect([this] { log.push_back("connect"); });
    client->OnDisconnect([this](const std::string& r) { log.push_back("disconnect:" + r); });
    client->OnError([this](const std::string& r) { log.push_back("error:" + r); });
  }
  void Advance(double seconds) {
    clock.Advance(seconds);
    client->Pump();
  }
  // Runs the clock forward in small steps, as frames would.
  void Run(double seconds, double step = 0.0625) {
    for (double t = 0; t < seconds - 1e-9; t += step) Advance(step);
  }
};

TEST_F(Headless, ConnectsOnceTheNamespaceIsAcknowledged) {
  Make();
  client->Connect();
  EXPECT_FALSE(client->IsConnected());  // nothing is known before the frame pumps
  client->Connect();                    // under way: nothing more happens
  client->Pump();
  EXPECT_TRUE(client->IsConnected());
  EXPECT_EQ(server.connections(), 1);
  client->Connect();  // open: nothing happens
  client->Pump();
  EXPECT_EQ(server.connections(), 1);
  EXPECT_EQ(log, std::vector<std::string>{"connect"});
}

TEST_F(Headless, PingsAnsweredAndSilenceLostAfterIntervalPlusTimeout) {
  server.pingInterval = 1.0;
  server.pingTimeout = 0.5;
  Make();
  client->Connect();
  client->Pump();
  Run(5.0);
  EXPECT_EQ(server.pongs(), 5);
  EXPECT_TRUE(client->IsConnected());

  // The last ping came at 5.0; silence from then on is a loss at 5.0 + 1.0 + 0.5, not before.
  server.SetSilent(true);
  Run(1.4375);
  EXPECT_TRUE(client->IsConnected());
  Run(0.125);
  EXPECT_FALSE(client->IsConnected());
  EXPECT_EQ(log.back(), "disconnect:ping timeout");
}

TEST_F(Headless, ReconnectionOffStaysDown) {
  Make();
  client->Connect();
  client->Pump();
  server.Drop();
  Run(60.0, 1.0);
  EXPECT_FALSE(client->IsConnected());
  EXPECT_EQ(server.connections(), 1);
  EXPECT_EQ(log, (std::vector<std::string>{"connect", "disconnect:transport close"}));
  client->Connect();  // down, so a new connection may be asked for
  client->Pump();
  EXPECT_TRUE(client->IsConnected());
}

TEST_F(Headless, ReconnectionBacksOffDoublingToItsMaximum) {
  SocketIOSettings s;
  s.reconnection = true;
  s.reconnectionDelay = 1.0;
  s.reconnectionDelayMax = 4.0;
  Make(s);
  server.RefuseConnections(5);
  client->Connect();
  client->Pump();  // the first attempt is refused at once
  // Waits of 1, 2, 4, 4, 4 s: each refused attempt lands at these times, the sixth connects.
  std::vector<double> attempts;
  int refusedSoFar = 1;
  for (int step = 1; step <= 200 && !client->IsConnected(); ++step) {
    Advance(0.125);
    int refused = static_cast<int>(std::count(log.begin(), log.end(), "error:could not connect: the server refused the WebSocket"));
    if (refused > refusedSoFar || client->IsConnected()) attempts.push_back(step * 0.125);
    refusedSoFar = refused;
  }
  ASSERT_TRUE(client->IsConnected());
  ASSERT_EQ(attempts.size(), 5u);
  const double expected[] = {1.0, 3.0, 7.0, 11.0, 15.0};
  for (size_t i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(attempts[i], expected[i]) << i;

  // After a connection the back-off starts again from its first delay.
  server.Drop();
  client->Pump();
  Run(0.875, 0.125);
  EXPECT_FALSE(client->IsConnected());
  Run(0.125, 0.125);
  EXPECT_TRUE(client->IsConnected());
}

TEST_F(Headless, ServerDisconnectAndConnectTimeoutAreNotRetriedTheSameWay) {
  SocketIOSettings s;
  s.reconnection = true;
  s.reconnectionDelay = 1.0;
  Make(s);
  client->Connect();
  client->Pump();
  server.Disconnect();  // the server's own decision: not reconnected
  Run(10.0, 0.5);
  EXPECT_FALSE(client->IsConnected());
  EXPECT_EQ(server.connections(), 1);
  EXPECT_EQ(log.back(), "disconnect:io server disconnect");
}

TEST_F(Headless, SendsWaitForTheConnectionAndAreDroppedWithout) {
  Make();
  client->Emit("DROPPED");  // no connection and none under way
  client->Connect();
  client->Emit("PLAYER_CONNECT", R"({"playerId":"p"})");
  client->Emit("PLAYER_GET_PLAYER_MESSAGES", "p");
  client->Pump();
  ASSERT_EQ(server.received().size(), 2u);
  EXPECT_EQ(server.received()[0].event, "PLAYER_CONNECT");
  EXPECT_EQ(server.received()[0].argument->at("playerId"), "p");
  EXPECT_EQ(*server.received()[1].argument, "p");
}

TEST_F(Headless, EventsOverTheServersMaximumAreRefused) {
  server.maxPayload = 100;
  Make();
  client->Connect();
  client->Pump();
  client->Emit("BIG", std::string(200, 'x'));
  client->Emit("SMALL", "y");
  client->Pump();
  ASSERT_EQ(server.received().size(), 1u);
  EXPECT_EQ(server.received()[0].event, "SMALL");
  EXPECT_TRUE(client->IsConnected());
  EXPECT_NE(log.back().find("over the server's maximum of 100"), std::string::npos) << log.back();
}

TEST_F(Headless, ConnectTimesOutWhenTheServerNeverAnswers) {
  SocketIOSettings s;
  s.connectTimeout = 2.0;
  Make(s);
  client->Connect();
  server.SetSilent(true);  // the transport opens, but no open packet ever comes
  Run(1.875, 0.125);
  EXPECT_EQ(log.size(), 0u);
  Run(0.25, 0.125);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0], "error:could not connect: connect timeout");
}

TEST_F(Headless, CloseEndsTheConnectionOnTheClientsSide) {
  Make();
  client->Connect();
  client->Pump();
  client->Close();
  EXPECT_FALSE(client->IsConnected());
  client->Pump();
  EXPECT_FALSE(server.connected());
  EXPECT_EQ(log.back(), "disconnect:io client disconnect");
}

TEST_F(Headless, BadServerAddressIsAnError) {
  SocketIOSettings s;
  s.url = "ftp://server";
  Make(s);
  client->Connect();
  client->Pump();
  EXPECT_EQ(server.connections(), 0);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].rfind("error:the server address is not usable", 0), 0u) << log[0];
}

TEST_F(Headless, HandlersRunInArrivalOrderAndSurviveEachOthersFaults) {
  Make();
  std::vector<std::string> seen;
  client->On("A", [&](const std::string& a) { seen.push_back("A" + a); });
  client->On("A", [&](const std::string&) { throw std::runtime_error("handler fault"); });
  client->On("B", [&](const std::string& a) {
    seen.push_back("B" + a);
    client->Off("B");  // a handler may take itself off
  });
  client->Connect();
  client->Pump();
  server.Emit("A", "1");
  server.Emit("B", 2);
  server.Emit("UNHANDLED");
  server.Emit("A", Json{{"k", 3}});
  server.Emit("B", "again");
  client->Pump();
  EXPECT_EQ(seen, (std::vector<std::string>{"A1", "B2", R"(A{"k":3})"}));
}

// As an engine service the client pumps at the frame's input step, before Update.
TEST(SocketIOClientService, PumpsInTheFrame) {
  enginetest::TestEngine engine;
  HeadlessSocketServer server;
  SocketIOSettings s;
  s.url = "ws://127.0.0.1:3000";
  auto* client = engine->AddService(SocketIOClient::Headless(s, server, engine.clock));
  std::string login;
  client->On("LOGIN_RESPONSE", [&](const std::string& id) { login = id; });
  server.onEvent = [&](const HeadlessSocketServer::Received& r) {
    if (r.event == "PLAYER_CONNECT") server.Emit("LOGIN_RESPONSE", "17");
  };
  client->Connect();
  engine.Step();
  ASSERT_TRUE(client->IsConnected());
  client->Emit("PLAYER_CONNECT", R"({"playerId":"p"})");
  EXPECT_EQ(login, "");
  engine.Step();
  EXPECT_EQ(login, "17");
}

}  // namespace
