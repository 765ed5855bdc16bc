// The client over the network against the Node test game server (tests/server) on 127.0.0.1.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "NodeTestServer.h"
#include "TestCertificate.h"
#include "engine/core/Log.h"
#include "engine/net/SocketIOClient.h"

using namespace engine;
using enginetest::NodeTestServer;
using Wall = std::chrono::steady_clock;

namespace {

// Holds one server process and one client for each test. A test starts the server, makes the
// client, adds its listeners, connects, and then pumps until the state it waits for is reached.
struct Live : ::testing::Test {
  NodeTestServer server;
  std::unique_ptr<SocketIOClient> client;
  std::vector<std::string> log;                         // connection changes and errors, in order
  std::map<std::string, std::vector<std::string>> got;  // event name -> arguments received

  void SetUp() override {
    std::string skip = NodeTestServer::SkipReason();
    // A skip here leaves out the test body but still runs TearDown, which copes with a client and
    // a server that were not made.
    if (!skip.empty()) GTEST_SKIP() << skip;
    Log::SetQuiet(true);
  }
  void TearDown() override {
    // The client goes first, while the server still runs and while the log and the map its
    // handlers write to still exist.
    client.reset();
    server.Stop();
    Log::SetQuiet(false);
  }

  // Comes before Make, which takes its default address from the port reported here.
  void StartServer(const std::vector<std::string>& options = {}) {
    std::string error;
    ASSERT_TRUE(server.Start(options, &error)) << error;
  }
  void Make(SocketIOSettings s = {}) {
    if (s.url.empty()) s.url = server.Url();
    // Without jitter the retry delays are the ones the test sets.
    s.reconnectionJitter = 0;
    client = std::make_unique<SocketIOClient>(s);
    client->OnConnect([this] { log.push_back("connect"); });
    client->OnDisconnect([this](const std::string& r) { log.push_back("disconnect:" + r); });
    client->OnError([this](const std::string& r) { log.push_back("error:" + r); });
  }
  void Listen(const std::string& event) {
    // The name is captured by value because the handler outlives this call.
    client->On(event, [this, event](const std::string& a) { got[event].push_back(a); });
  }
  // Pumps the client as frames would until `done` holds; false when `seconds` pass first.
  template <class F>
  bool PumpUntil(F done, double seconds = 5.0) {
    // The condition is looked at after each pump and before the clock, so something that came in
    // with the last pump still counts. Each wait is at most 0.02 s, which bounds how late the
    // deadline is noticed.
    auto end = Wall::now() + std::chrono::duration<double>(seconds);
    client->Pump();
    while (!done()) {
      if (Wall::now() >= end) return false;
      client->WaitForArrival(0.02);
      client->Pump();
    }
    return true;
  }
  // Pumps for a while, to show that something does not happen.
  void PumpFor(double seconds) {
    // The condition cannot hold, so the full time is used, and the false result is expected.
    PumpUntil([] { return false; }, seconds);
  }
  // False when the client is not connected within the default 5 s, be it through refusal or
  // silence.
  bool Connect() {
    client->Connect();
    return PumpUntil([this] { return client->IsConnected(); });
  }
  Json Control(Json c) {
    Json r = server.Control(std::move(c));
    // A null answer, which means none came in time, fails this check as well as a refusal by the
    // server.
    EXPECT_TRUE(r.is_object() && r.value("ok", false)) << r.dump();
    return r;
  }
  // A missing counter gives -1, which no expected count equals.
  int Stat(const char* name) { return Control({{"cmd", "stats"}}).value(name, -1); }
  bool Has(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }
};

TEST_F(Live, ConnectsOnceTheNamespaceIsAcknowledged) {
  StartServer();
  Make();
  client->Connect();
  client->Connect();  // under way: no second connection
  // The state changes as the main thread pumps, so a quick network thread cannot make this true
  // yet.
  EXPECT_FALSE(client->IsConnected());
  ASSERT_TRUE(PumpUntil([this] { return client->IsConnected(); }));
  client->Connect();  // open: nothing happens
  // Leaves time for an unwanted second connection to reach the server before the count is read.
  PumpFor(0.1);
  EXPECT_EQ(Stat("connections"), 1);
  EXPECT_EQ(log, std::vector<std::string>{"connect"});
}

TEST_F(Live, ArgumentsOfEveryKindBothWays) {
  StartServer();
  Make();
  Listen("DESCRIBE_RESPONSE");
  Listen("FROM_SERVER");
  ASSERT_TRUE(Connect());

  // Client to server: what the server's handler received.
  struct Out {
    // No value means an event without arguments, which the server sees as count 0; an empty string
    // is one argument, count 1. Text holding a JSON object goes out as an object, while "17" and
    // "[1,2]" stay strings.
    std::optional<std::string> argument;
    std::string seen;  // the server's description of its arguments
  } outs[] = {
      {std::nullopt, R"({"count":0,"types":[],"values":[]})"},
      {R"({"playerId":"a","n":1.5})", R"({"count":1,"types":["object"],"values":[{"n":1.5,"playerId":"a"}]})"},
      {"17", R"({"count":1,"types":["string"],"values":["17"]})"},
      {"[1,2]", R"({"count":1,"types":["string"],"values":["[1,2]"]})"},
      {"", R"({"count":1,"types":["string"],"values":[""]})"},
      {"Zażółć \"x\"", R"({"count":1,"types":["string"],"values":["Zażółć \"x\""]})"},
  };
  for (const auto& o : outs) {
    if (o.argument) client->Emit("DESCRIBE", *o.argument);
    else client->Emit("DESCRIBE");
  }
  // The answers are matched with the rows by position, so all of them must be in before the
  // comparison.
  ASSERT_TRUE(PumpUntil([&] { return got["DESCRIBE_RESPONSE"].size() == std::size(outs); }));
  for (size_t i = 0; i < std::size(outs); ++i) {
    // Compared as JSON: the server writes members in its own order.
    EXPECT_EQ(*ParseJson(got["DESCRIBE_RESPONSE"][i]), *ParseJson(outs[i].seen)) << i;
  }

  // Server to client: the text the handler receives for the event's first argument.
  struct In {
    // A string argument reaches the handler bare, other values as JSON text. No argument gives
    // empty text, and of two the first is taken.
    Json args;
    std::string text;
  } ins[] = {
      {Json::array({"text"}), "text"},
      {Json::array({17}), "17"},
      {Json::array({Json{{"ID", 3}}}), R"({"ID":3})"},
      {Json::array({Json::array({1, 2})}), "[1,2]"},
      {Json::array({nullptr}), "null"},
      {Json::array({true}), "true"},
      {Json::array(), ""},
      {Json::array({"first", "second"}), "first"},
  };
  for (const auto& in : ins) Control({{"cmd", "emit"}, {"event", "FROM_SERVER"}, {"args", in.args}});
  ASSERT_TRUE(PumpUntil([&] { return got["FROM_SERVER"].size() == std::size(ins); }));
  for (size_t i = 0; i < std::size(ins); ++i) EXPECT_EQ(got["FROM_SERVER"][i], ins[i].text) << i;
}

TEST_F(Live, EventsArriveInOrderOnTheMainThreadOnly) {
  StartServer();
  Make();
  std::vector<std::string> echoes;
  // Collected with |=, so a single call on another thread is remembered to the end.
  bool offThread = false;
  const auto mainThread = std::this_thread::get_id();
  client->On("ECHO_RESPONSE", [&](const std::string& a) {
    echoes.push_back(a);
    offThread |= std::this_thread::get_id() != mainThread;
  });
  client->OnConnect([&] { offThread |= std::this_thread::get_id() != mainThread; });
  ASSERT_TRUE(Connect());
  // Sent in one burst with no pump in between, so queueing on both sides has to keep the order.
  for (int i = 0; i < 300; ++i) client->Emit("ECHO", std::to_string(i));
  ASSERT_TRUE(PumpUntil([&] { return echoes.size() == 300; }));
  // Stops at the first mismatch; one lost event would otherwise report a failure for each one
  // after it.
  for (int i = 0; i < 300; ++i) ASSERT_EQ(echoes[static_cast<size_t>(i)], std::to_string(i));
  EXPECT_FALSE(offThread);
}

TEST_F(Live, ServerPingsAnsweredOverSeveralIntervals) {
  StartServer({"--ping-interval", "50", "--ping-timeout", "100"});
  Make();
  ASSERT_TRUE(Connect());
  // Pongs go out from the network thread, whether or not the main thread pumps.
  auto end = Wall::now() + std::chrono::seconds(5);
  while (Stat("pongs") < 6 && Wall::now() < end) client->WaitForArrival(0.05);
  // Six pongs at 50 ms take about 300 ms, longer than the 50 + 100 = 150 ms of silence a client
  // allows.
  EXPECT_GE(Stat("pongs"), 6);
  // The first pump since connecting: a loss in the meantime would now show in the log.
  client->Pump();
  EXPECT_TRUE(client->IsConnected());
  EXPECT_EQ(log, std::vector<std::string>{"connect"});
  EXPECT_EQ(Stat("connections"), 1);
}

TEST_F(Live, SilentServerIsLostWithinPingIntervalPlusTimeout) {
  StartServer({"--ping-interval", "150", "--ping-timeout", "100"});
  Make();
  ASSERT_TRUE(Connect());
  Control({{"cmd", "silence"}});
  // Taken after the server has confirmed the command, so the time measured does not include the
  // command's own round trip.
  auto silencedAt = Wall::now();
  ASSERT_TRUE(PumpUntil([this] { return !client->IsConnected(); }, 5.0));
  // The client counts 0.15 + 0.1 = 0.25 s from the last ping, which came before the silence, so
  // the loss may show sooner than that; the check sets just an upper bound.
  double took = std::chrono::duration<double>(Wall::now() - silencedAt).count();
  EXPECT_EQ(log.back(), "disconnect:ping timeout");
  // The last ping came at most one interval before the silence; the margin covers a busy machine.
  EXPECT_LE(took, 0.25 + 0.5);
}

TEST_F(Live, ReconnectionOffLeavesTheConnectionDown) {
  StartServer();
  Make();
  ASSERT_TRUE(Connect());
  Control({{"cmd", "drop"}});
  ASSERT_TRUE(PumpUntil([this] { return !client->IsConnected(); }));
  // Gives an unwanted retry time to show itself.
  PumpFor(0.3);
  EXPECT_FALSE(client->IsConnected());
  EXPECT_EQ(Stat("connections"), 1);
  EXPECT_EQ(log, (std::vector<std::string>{"connect", "disconnect:transport close"}));
}

TEST_F(Live, ReconnectionOnRetriesARefusedAndADroppedConnection) {
  StartServer();
  // Set before the client exists, so its first attempt is the one refused and the retry gets
  // through.
  Control({{"cmd", "refuse"}, {"count", 1}});
  SocketIOSettings s;
  s.reconnection = true;
  s.reconnectionDelay = 0.05;
  s.reconnectionDelayMax = 0.2;
  Make(s);
  ASSERT_TRUE(Connect());
  EXPECT_EQ(Stat("refused"), 1);
  // The error of the refused attempt, then the connect.
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].rfind("error:could not connect: the server refused the WebSocket", 0), 0u) << log[0];
  Control({{"cmd", "drop"}});
  // Waiting for the loss comes first: until it is pumped the client still counts as connected, and
  // the next wait would pass at once on the old connection. The whole log is searched because the
  // new connect may already stand behind the loss.
  ASSERT_TRUE(PumpUntil([this] { return Has("disconnect:transport close"); }));
  ASSERT_TRUE(PumpUntil([this] { return client->IsConnected(); }));
  EXPECT_EQ(Stat("connections"), 2);
}

TEST_F(Live, ConnectErrorOfTheNamespaceIsReportedAndNotRetried) {
  StartServer();
  // Here the WebSocket opens and the refusal comes as the answer to the namespace request, which
  // the client treats as final even with reconnection on.
  Control({{"cmd", "refuse"}, {"count", 1}, {"mode", "namespace"}});
  SocketIOSettings s;
  s.reconnection = true;
  s.reconnectionDelay = 0.05;
  Make(s);
  client->Connect();
  ASSERT_TRUE(PumpUntil([this] { return !log.empty(); }));
  EXPECT_EQ(log[0], "error:could not connect: the server refused the connection: refused by the test");
  // Six times the retry delay of 0.05 s, so a retry would have happened by now.
  PumpFor(0.3);
  EXPECT_FALSE(client->IsConnected());
  EXPECT_EQ(Stat("connections"), 0);
  // The refusal was for one attempt and is used up.
  EXPECT_TRUE(Connect());  // asked again, it connects
}

TEST_F(Live, MegabyteEventsBothWays) {
  // Leaves room for each event, a little over 1048576 bytes, within the server's limit.
  StartServer({"--max-payload", "3000000"});
  Make();
  std::vector<std::string> echoes;
  client->On("ECHO_RESPONSE", [&](const std::string& a) { echoes.push_back(a); });
  ASSERT_TRUE(Connect());
  std::string text(1 << 20, 'x');
  // Marks every 997th character with a letter that depends on its position, 'a' at 0, 'j' at 997
  // and 's' at 1994, so a lost, repeated or swapped piece changes the text.
  for (size_t i = 0; i < text.size(); i += 997) text[i] = static_cast<char>('a' + i % 26);
  // This text is a JSON object and so travels as one. With a single member and no spaces it comes
  // back written the same way, so plain text can be compared.
  std::string object = R"({"Items":")" + text + R"("})";
  client->Emit("ECHO", text);
  client->Emit("ECHO", object);
  ASSERT_TRUE(PumpUntil([&] { return echoes.size() == 2; }, 10.0));
  EXPECT_EQ(echoes[0], text);
  EXPECT_EQ(echoes[1], object);
}

TEST_F(Live, EventsOverTheServersMaximumAreRefusedAndTheConnectionStays) {
  StartServer({"--max-payload", "100000"});
  Make();
  Listen("ECHO_RESPONSE");
  ASSERT_TRUE(Connect());
  // The text alone is one byte over the limit, before any framing is added.
  client->Emit("ECHO", std::string(100001, 'x'));
  client->Emit("ECHO", "small");
  // The small event was sent second, so its echo shows that the refusal neither closed the
  // connection nor held up what followed.
  ASSERT_TRUE(PumpUntil([this] { return got["ECHO_RESPONSE"].size() == 1; }));
  EXPECT_EQ(got["ECHO_RESPONSE"][0], "small");
  ASSERT_EQ(log.size(), 2u);
  EXPECT_NE(log[1].find("over the server's maximum of 100000"), std::string::npos) << log[1];
  EXPECT_TRUE(client->IsConnected());
}

TEST_F(Live, SecureConnectionNeedsATrustedCertificateForItsHost) {
  // The process id keeps test processes that run at the same time out of each other's files.
  std::string dir = (std::filesystem::temp_directory_path() / ("socketio-tls-" + std::to_string(getpid()))).string();
  std::filesystem::create_directories(dir);
  // Trust and a matching name are both needed: the second row lacks the one, the third the other.
  struct Case {
    const char* names;  // what the certificate names
    bool trusted;
    bool connects;
  } cases[] = {
      {"DNS:localhost,IP:127.0.0.1", true, true},
      {"DNS:localhost,IP:127.0.0.1", false, false},  // self-signed and not trusted
      {"DNS:other.example,IP:10.9.8.7", true, false}, // trusted, but for another host
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.names) + (c.trusted ? " trusted" : " untrusted"));
    ASSERT_TRUE(enginetest::MakeSelfSignedCertificate(dir, c.names));
    // The server is started anew for each certificate; in the first round there is nothing to
    // stop.
    server.Stop();
    log.clear();
    StartServer({"--tls-cert", dir + "/cert.pem", "--tls-key", dir + "/key.pem"});
    SocketIOSettings s;
    s.url = server.Url(true);
    if (c.trusted) s.trustedCertificateFile = dir + "/cert.pem";
    Make(s);
    Listen("ECHO_RESPONSE");
    client->Connect();
    ASSERT_TRUE(PumpUntil([this] { return !log.empty(); }));
    EXPECT_EQ(client->IsConnected(), c.connects) << log[0];
    if (c.connects) {
      client->Emit("ECHO", "over tls");
      ASSERT_TRUE(PumpUntil([this] { return !got["ECHO_RESPONSE"].empty(); }));
      EXPECT_EQ(got["ECHO_RESPONSE"][0], "over tls");
    } else {
      EXPECT_EQ(log[0].rfind("error:could not connect: the secure connection was refused", 0), 0u) << log[0];
    }
    // The old client goes before the next round stops its server, and the echoes are cleared so
    // that an old one cannot satisfy the next wait.
    client.reset();
    got.clear();
  }
  std::filesystem::remove_all(dir);
}

// A deployment's trusted certificate that is not on this machine is said once, and every attempt still
// verifies the server (against the system's certificates, which do not know a self-signed one); a file that
// is there but holds no certificate fails each attempt as before.
TEST_F(Live, AMissingTrustedCertificateIsOneWarningAndTheServerIsStillVerified) {
  std::string dir = (std::filesystem::temp_directory_path() / ("socketio-trust-" + std::to_string(getpid()))).string();
  std::filesystem::create_directories(dir);
  ASSERT_TRUE(enginetest::MakeSelfSignedCertificate(dir, "DNS:localhost,IP:127.0.0.1"));
  StartServer({"--tls-cert", dir + "/cert.pem", "--tls-key", dir + "/key.pem"});
  {
    // A file that exists and can be opened but holds no certificate, unlike missing.pem, which is
    // not created.
    std::FILE* f = std::fopen((dir + "/garbage.pem").c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("not a certificate\n", f);
    std::fclose(f);
  }
  struct Case {
    const char* file;
    const char* error;  // how each attempt fails
    size_t warnings;    // lines about the trusted file, over all the attempts
  } cases[] = {
      {"missing.pem", "error:could not connect: the secure connection was refused", 1},
      {"garbage.pem", "error:could not connect: the trusted certificate file could not be read", 0},
  };
  // Static because the capture function has no captures of its own and can reach nothing on the
  // stack.
  static std::vector<std::string> lines;
  Log::SetCapture([](void*, std::string_view, std::string_view line) {
    if (line.find("trusted certificate file") != std::string_view::npos && line.find("is not there") != std::string_view::npos)
      lines.emplace_back(line);
  }, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    lines.clear();
    log.clear();
    SocketIOSettings s;
    s.url = server.Url(true);
    s.trustedCertificateFile = dir + "/" + c.file;
    s.reconnection = true;
    // Short delays let three failed attempts go by quickly.
    s.reconnectionDelay = 0.02;
    s.reconnectionDelayMax = 0.05;
    Make(s);
    client->Connect();
    ASSERT_TRUE(PumpUntil([this] { return log.size() >= 3; })) << "three attempts";
    // Every entry must be the expected error, so a connect or another kind of failure among the
    // attempts is caught too.
    for (const auto& line : log) EXPECT_EQ(line.rfind(c.error, 0), 0u) << line;
    EXPECT_FALSE(client->IsConnected());
    // With the client gone no further attempt can add a line, so the count below is final.
    client.reset();
    EXPECT_EQ(lines.size(), c.warnings);
  }
  // Ends the capture, so the log lines of later tests are not collected.
  Log::SetCapture(nullptr, nullptr);
  std::filesystem::remove_all(dir);
}

TEST_F(Live, MalformedAndUnexpectedFramesFromTheServerAreSurvived) {
  StartServer();
  Make();
  Listen("GOOD");
  ASSERT_TRUE(Connect());
  // The one good event comes last, so its arrival shows that the text frames before it were taken
  // in. Several of those also name GOOD, one for another namespace, one with a binary placeholder
  // and one with an overlong number; "ok" as the sole entry shows that none of them reached the
  // handler.
  Json frames = Json::array({
      "", "9", "x", "4", "4x", "47", "42", "42[", "42{}", "42[]", "42[1]", R"(42["unterminated)", R"(42/other,["GOOD","nsp"])",
      "43[]", R"(451-["GOOD",{"_placeholder":true,"num":0}])", "42123456789012345678901[\"GOOD\"]", "40{\"sid\":\"again\"}",
      "44{\"message\":\"late\"}", "0{\"sid\":\"again\"}", "3", "5", "6", "2probe-with-junk-\x01",
      std::string(5000, '4'), "42[\"GOOD\",\"ok\"]"});
  Control({{"cmd", "raw"}, {"frames", frames}, {"binary", Json::array({"\x04\x05", "451-"})}});
  ASSERT_TRUE(PumpUntil([this] { return !got["GOOD"].empty(); }));
  EXPECT_EQ(got["GOOD"], std::vector<std::string>{"ok"});
  EXPECT_TRUE(client->IsConnected());
  // None of the frames was reported as an error or cost the connection.
  EXPECT_EQ(log, std::vector<std::string>{"connect"});
  // Invalid UTF-8 in a frame: the server refuses to send it as text, so the fuzz tests cover it.
}

TEST_F(Live, GameLoginAndAnswersWithScriptedFaults) {
  StartServer({"--first-player-id", "17"});
  Make();
  for (const char* e : {"LOGIN_RESPONSE", "ON_GET_TOURNAMENT", "ON_GET_FISH_RECORDS", "SERVER_PLAYER_MESSAGES"}) Listen(e);
  ASSERT_TRUE(Connect());
  const std::string login =
      R"({"playerId":"dev-1","playerName":"-1","countryCode":"pl","version":"1.0","systemType":"pc","playerToken":"engine-test-token-0001"})";
  client->Emit("PLAYER_CONNECT", login);
  client->Emit("PLAYER_GET_TOURNAMENT_DATA", R"({"tournamentType":"QUICK","tournamentId":-1,"playerId":"dev-1","goalIndex":0})");
  client->Emit("GET_FISH_RECORDS");
  // The command is confirmed before the next line runs, so the message is stored by the time the
  // client asks for it.
  Control({{"cmd", "addPlayerMessage"}, {"playerId", "dev-1"}, {"type", "TOURNAMENT_PRIZE"}, {"params1", "150.5"}});
  client->Emit("PLAYER_GET_PLAYER_MESSAGES", "dev-1");
  // Waits for the answer to the last request; the checks below rely on the earlier ones having
  // come before it.
  ASSERT_TRUE(PumpUntil([this] { return got["SERVER_PLAYER_MESSAGES"].size() == 1; }));
  EXPECT_EQ(got["LOGIN_RESPONSE"], std::vector<std::string>{"17"});
  auto tournament = ParseJson(got["ON_GET_TOURNAMENT"].at(0));
  ASSERT_TRUE(tournament && tournament->is_object());
  EXPECT_EQ(tournament->at("TYPE"), "QUICK");
  EXPECT_EQ(got["ON_GET_FISH_RECORDS"], std::vector<std::string>{"[]"});
  auto messages = ParseJson(got["SERVER_PLAYER_MESSAGES"][0]);
  ASSERT_TRUE(messages && messages->is_array() && messages->size() == 1);
  EXPECT_EQ(messages->at(0).at("PARAMS1"), "150.5");

  // Wrong-typed answers reach the handler as the JSON text they are.
  Control({{"cmd", "wrongTypes"}});
  client->Emit("PLAYER_CONNECT", login);
  // Counts all login answers so far, so 2 means that this one has come.
  ASSERT_TRUE(PumpUntil([this] { return got["LOGIN_RESPONSE"].size() == 2; }));
  EXPECT_EQ(got["LOGIN_RESPONSE"][1], R"({"id":17})");
  // Switched off again, as is each later fault that would upset the next login.
  Control({{"cmd", "wrongTypes"}, {"on", false}});

  // Dropped on the login request, without an answer.
  Control({{"cmd", "dropOnPlayerConnect"}});
  client->Emit("PLAYER_CONNECT", login);
  ASSERT_TRUE(PumpUntil([this] { return !client->IsConnected(); }));
  // Still the two earlier answers: the drop came in place of a third.
  EXPECT_EQ(got["LOGIN_RESPONSE"].size(), 2u);
  Control({{"cmd", "dropOnPlayerConnect"}, {"on", false}});

  // Answered slowly, then dropped after the login.
  ASSERT_TRUE(Connect());
  Control({{"cmd", "slow"}, {"ms", 150}});
  Control({{"cmd", "dropAfterLogin"}});
  // Started before the request is sent, so the time measured covers the whole delay.
  auto sent = Wall::now();
  client->Emit("PLAYER_CONNECT", login);
  ASSERT_TRUE(PumpUntil([this] { return got["LOGIN_RESPONSE"].size() == 3; }));
  // A little under the 150 ms asked for, which leaves room for timer rounding.
  EXPECT_GE(std::chrono::duration<double>(Wall::now() - sent).count(), 0.14);
  ASSERT_TRUE(PumpUntil([this] { return !client->IsConnected(); }));

  // Logins are counted per player: four on this client.
  Json stats = Control({{"cmd", "stats"}});
  // The normal login, the wrong-typed one, the one dropped without an answer and the slow one: a
  // login counts even when it is not answered.
  EXPECT_EQ(stats["perPlayer"].value("dev-1", 0), 4);
  // The first connection and the one made after the first drop; nothing reconnects after the
  // second.
  EXPECT_EQ(stats.value("connections", 0), 2);
}

}  // namespace
