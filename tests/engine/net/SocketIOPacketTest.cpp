/*
 * Checks the text formats of Socket.IO packets and server URLs against tables of input and
 * expected result, then sends mutated frames through a whole session. The table tests call the
 * static parsers directly: ParseEngine takes off the outer Engine.IO digit, ParseSocket reads the
 * rest, and EventName and ArgumentText read the parsed packet. The fuzz test builds a new
 * ConnectedSession for each frame, so a broken session never carries over to the next one. Time is
 * a plain number that the tests advance themselves, and the session reports back through an
 * Actions object passed into its calls.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/net/SocketIOPacket.h"
#include "engine/net/SocketIOSession.h"
#include "engine/net/SocketUrl.h"

using namespace engine;

// libFuzzer's entry point has no header, so it is declared by hand. The definition must be linked
// into this test program, and with C linkage, or the names do not match.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

TEST(SocketIOPacket, EmitArgumentsGoAsObjectOrString) {
  struct Case {
    std::string argument;
    // The whole text frame: 4 is an Engine.IO message, 2 a Socket.IO event, then a JSON array with
    // the event's name first.
    std::string frame;
  } cases[] = {
      {R"({"playerId":"a","n":1})", R"(42["E",{"playerId":"a","n":1}])"},
      {R"( { "x" : [1, 2] } )", R"(42["E", { "x" : [1, 2] } ])"},  // an object goes as written
      {"17", R"(42["E","17"])"},                  // a number's text stays text: message ids go as strings
      {"[1,2]", R"(42["E","[1,2]"])"},            // only an object is sent as JSON
      {"null", R"(42["E","null"])"},
      {"", R"(42["E",""])"},
      {"{not json", R"(42["E","{not json"])"},
      {"say \"hi\"\n", R"(42["E","say \"hi\"\n"])"},
      {"Zażółć", "42[\"E\",\"Zażółć\"]"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SocketIOPacket::EncodeEvent("E", c.argument), c.frame) << c.argument;
  }
  // Leaving the argument out gives an array with the name alone, while the empty string in the
  // table still sends "" as a second element.
  EXPECT_EQ(SocketIOPacket::EncodeEvent("GET_FISH_RECORDS"), R"(42["GET_FISH_RECORDS"])");
}

// A JSON string loses its quotes and any other value keeps its JSON text, so "17" and 17 both read
// as 17. Arguments after the first are ignored, and a missing one reads as empty text.
TEST(SocketIOPacket, ReceivedFirstArgumentAsText) {
  struct Case {
    std::string packet;  // Socket.IO packet text (after the Engine.IO "4")
    std::string name;
    std::string text;
  } cases[] = {
      {R"(2["LOGIN_RESPONSE","17"])", "LOGIN_RESPONSE", "17"},
      {R"(2["E",17])", "E", "17"},
      {R"(2["E",{"a":1,"b":"x"}])", "E", R"({"a":1,"b":"x"})"},
      {R"(2["E",[{"ID":1}]])", "E", R"([{"ID":1}])"},
      {R"(2["E",null])", "E", "null"},
      {R"(2["E",true])", "E", "true"},
      {R"(2["E"])", "E", ""},
      {R"(2["E","first","second"])", "E", "first"},
      {R"(21["E","acked"])", "E", "acked"},
  };
  for (const auto& c : cases) {
    auto p = SocketIOPacket::ParseSocket(c.packet);
    ASSERT_TRUE(p) << c.packet;
    EXPECT_EQ(SocketIOPacket::EventName(*p), c.name) << c.packet;
    EXPECT_EQ(SocketIOPacket::ArgumentText(*p), c.text) << c.packet;
  }
}

TEST(SocketIOPacket, SocketPacketsParsedOrRefused) {
  struct Case {
    std::string text;
    bool ok;
    SocketPacket::Type type = SocketPacket::Type::Event;
    // A packet that names no namespace belongs to "/", so only the rows with another one spell it
    // out.
    std::string nsp = "/";
  } cases[] = {
      {"0", true, SocketPacket::Type::Connect},
      {R"(0{"sid":"abc"})", true, SocketPacket::Type::Connect},
      {"1", true, SocketPacket::Type::Disconnect},
      {R"(4{"message":"no"})", true, SocketPacket::Type::ConnectError},
      {R"(4"no")", true, SocketPacket::Type::ConnectError},
      {R"(2/chat,["e"])", true, SocketPacket::Type::Event, "/chat"},
      {"3[]", true, SocketPacket::Type::Ack},
      {R"(51-["e",{"_placeholder":true,"num":0}])", true, SocketPacket::Type::BinaryEvent},
      {"", false},
      {"7", false},
      {"x", false},
      {"2", false},                 // an event needs a name
      {"2[]", false},
      {"2[1]", false},
      {R"(2{"e":1})", false},
      {R"(2["e")", false},
      {"0[1]", false},
      {"1{}", false},
      {"4[]", false},
      {"5-[\"e\"]", false},
      {"5x[\"e\"]", false},
      {"212345678901234567890[\"e\"]", false},  // an id past 64 bits
      {"2[\"\xff\"]", false},                   // not UTF-8
  };
  for (const auto& c : cases) {
    std::string why;
    auto p = SocketIOPacket::ParseSocket(c.text, &why);
    // Stops the test at the first mismatch, so below this line a missing packet is one that was
    // meant to be refused.
    ASSERT_EQ(p.has_value(), c.ok) << c.text;
    if (!p) {
      EXPECT_FALSE(why.empty()) << c.text;
      continue;
    }
    EXPECT_EQ(p->type, c.type) << c.text;
    EXPECT_EQ(p->nsp, c.nsp) << c.text;
  }
  // Namespace and acknowledgement id together: the comma ends "/x", and the digits between it and
  // the bracket are the id, 42.
  auto acked = SocketIOPacket::ParseSocket(R"(2/x,42["e"])");
  ASSERT_TRUE(acked && acked->id);
  EXPECT_EQ(*acked->id, 42u);
}

TEST(SocketIOPacket, OpenPacket) {
  // The server sends milliseconds and the parsed packet holds seconds, so 300 becomes 0.3.
  auto open = SocketIOPacket::ParseOpen(
      R"({"sid":"s1","upgrades":[],"pingInterval":300,"pingTimeout":200,"maxPayload":5000})");
  ASSERT_TRUE(open);
  EXPECT_EQ(open->sid, "s1");
  EXPECT_DOUBLE_EQ(open->pingInterval, 0.3);
  EXPECT_DOUBLE_EQ(open->pingTimeout, 0.2);
  EXPECT_EQ(open->maxPayload, 5000u);
  // Values of the wrong type or out of range fall back to the protocol's defaults; no session id, no session.
  auto fallback = SocketIOPacket::ParseOpen(R"({"sid":"s","pingInterval":"x","pingTimeout":-5,"maxPayload":1e300})");
  ASSERT_TRUE(fallback);
  EXPECT_DOUBLE_EQ(fallback->pingInterval, 25.0);
  EXPECT_DOUBLE_EQ(fallback->pingTimeout, 20.0);
  EXPECT_EQ(fallback->maxPayload, 1000000u);
  // A pingInterval of zero refuses the whole packet, whereas the text value above only falls back
  // to 25 seconds.
  for (const char* bad : {"", "[]", "{}", R"({"sid":""})", R"({"sid":5})", R"({"sid":"s","pingInterval":0})"}) {
    EXPECT_FALSE(SocketIOPacket::ParseOpen(bad)) << bad;
  }
}

TEST(SocketIOPacket, EnginePackets) {
  EXPECT_FALSE(SocketIOPacket::ParseEngine(""));
  EXPECT_FALSE(SocketIOPacket::ParseEngine("7"));
  EXPECT_FALSE(SocketIOPacket::ParseEngine("a"));
  // Only the first character is the type; what follows it is handed on untouched as data.
  auto ping = SocketIOPacket::ParseEngine("2probe");
  ASSERT_TRUE(ping);
  EXPECT_EQ(ping->type, EnginePacket::Type::Ping);
  EXPECT_EQ(ping->data, "probe");
}

// Without a port, ws and http take 80, wss and https 443. The scheme may be in capitals and the
// host keeps its case. Ports run from 1 to 65535, and a path other than a lone slash is refused,
// as are a query and a user name.
TEST(SocketUrl, ParsedOrRefused) {
  struct Case {
    std::string url;
    bool ok;
    bool secure = false;
    std::string host;
    int port = 0;
    // True when the host is a literal IPv4 or IPv6 address rather than a name.
    bool address = false;
  } cases[] = {
      {"ws://127.0.0.1:3000", true, false, "127.0.0.1", 3000, true},
      {"wss://game.example.org", true, true, "game.example.org", 443},
      {"http://localhost:8080/", true, false, "localhost", 8080},
      {"HTTPS://Server:1", true, true, "Server", 1},
      {"ws://[::1]:9000", true, false, "::1", 9000, true},
      {"ws://server", true, false, "server", 80},
      {"ftp://server", false},
      {"server:3000", false},
      {"ws://:3000", false},
      {"ws://server:0", false},
      {"ws://server:65536", false},
      {"ws://server:12ab", false},
      {"ws://server:", false},
      {"ws://server/chat", false},
      {"ws://server/?token=1", false},
      {"ws://user@server", false},
      {"ws://ser ver", false},
      {"ws://[::1", false},
      {"ws://[zz]:1", false},
  };
  for (const auto& c : cases) {
    std::string why;
    auto u = SocketUrl::Parse(c.url, &why);
    ASSERT_EQ(u.has_value(), c.ok) << c.url;
    if (!u) {
      EXPECT_FALSE(why.empty());
      continue;
    }
    EXPECT_EQ(u->secure, c.secure) << c.url;
    EXPECT_EQ(u->host, c.host) << c.url;
    EXPECT_EQ(u->port, c.port) << c.url;
    EXPECT_EQ(u->hostIsAddress, c.address) << c.url;
  }
  // The host is stored without its brackets, so the header must put them back, or the port could
  // not be told from the address's own colons.
  EXPECT_EQ(SocketUrl::Parse("ws://[::1]:9000")->HostHeader(), "[::1]:9000");
}

// A session connected to a server, fed one frame at a time.
struct ConnectedSession {
  SocketIOSession session{Settings()};
  SocketIOSession::Actions actions;
  double now = 0;
  static SocketIOSettings Settings() {
    SocketIOSettings s;
    s.seed = 1;
    return s;
  }
  ConnectedSession() { Connect(); }
  // Follows the handshake in order: transport open, Engine.IO open packet, then "40" for the
  // namespace. Also used to connect again after a session has gone idle.
  void Connect() {
    session.Connect("ws://127.0.0.1:1", now, actions);
    session.TransportOpened(now, actions);
    // Both times are 1 second. Feed moves the clock by 0.25, so the two frames fed after
    // connecting take 0.5 seconds and stay within them.
    session.TextFrame(R"(0{"sid":"f","pingInterval":1000,"pingTimeout":1000,"maxPayload":100000})", now, actions);
    session.TextFrame("40", now, actions);
    // Drops the notices of connecting, so that Heard finds only what later frames cause.
    actions.Clear();
  }
  void Feed(std::string_view frame) {
    now += 0.25;
    session.TextFrame(frame, now, actions);
    session.Tick(now, actions);
  }
  // An empty name matches any notice of the kind, and the text is then not compared either.
  bool Heard(SocketNotice::Kind kind, std::string_view name = {}, std::string_view text = {}) const {
    for (const SocketNotice& n : actions.notices)
      if (n.kind == kind && (name.empty() || (n.name == name && n.text == text))) return true;
    return false;
  }
  // A well-formed event reaches the main thread.
  bool Delivers() {
    // A mutated frame may itself have delivered this same event, and its notice must not count.
    actions.Clear();
    Feed(R"(42["E","ok"])");
    return Heard(SocketNotice::Kind::Event, "E", "ok");
  }
};

// A short, seeded run over frames made by mutating well-formed ones (the fuzz target's entry point runs
// them too): each frame's packet parses or is refused with a reason, and the session that received it still
// delivers the next good event, after connecting again when the frame ended the connection, which the game
// is told about.
TEST(SocketIOPacketFuzz, ShortMutationRun) {
  Log::SetQuiet(true);
  std::vector<std::string> seeds = {
      R"(0{"sid":"a","pingInterval":100,"pingTimeout":100,"maxPayload":1000})",
      R"(40{"sid":"b"})", R"(42["LOGIN_RESPONSE","17"])", R"(42["E",{"a":[1,2,{"b":null}]}])", "2", "3", "41",
      R"(44{"message":"x"})", R"(451-["e",{"_placeholder":true,"num":0}])", R"(42/n,7["e"])", "1", "6",
  };
  // The fixed seed and the plain remainders below give the same frames with every standard
  // library, which the standard distributions would not promise.
  std::mt19937 random(12345);
  // JSON punctuation, a control character, a byte that is never valid UTF-8, and the two bytes of
  // one accented letter, drawn singly so that half a character can occur.
  const std::string alphabet = "0123456789[]{}\",:/-\\ \x01\xff\xc3\xa9nulltruefalse";
  for (int i = 0; i < 20000; ++i) {
    std::string s = seeds[random() % seeds.size()];
    int edits = 1 + static_cast<int>(random() % 4);
    for (int e = 0; e < edits; ++e) {
      // The position may be one past the end, so that an insertion can append. Erasing and
      // overwriting have nothing there and skip it.
      size_t at = s.empty() ? 0 : random() % (s.size() + 1);
      switch (random() % 3) {
        case 0: s.insert(at, 1, alphabet[random() % alphabet.size()]); break;
        case 1: if (at < s.size()) s.erase(at, 1); break;
        default: if (at < s.size()) s[at] = alphabet[random() % alphabet.size()]; break;
      }
    }
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(s.data()), s.size());

    if (auto engine = SocketIOPacket::ParseEngine(s); engine && engine->type == EnginePacket::Type::Message) {
      std::string why;
      auto packet = SocketIOPacket::ParseSocket(engine->data, &why);
      // Passes when exactly one holds: a packet came back, or a reason was given.
      ASSERT_NE(packet.has_value(), !why.empty()) << "parsed and refused at once, or neither: " << s;
    }

    ConnectedSession c;
    c.Feed(s);
    if (c.session.state() != SocketIOSession::State::Connected) {
      // Must come before connecting again, because Connect clears the notices.
      ASSERT_TRUE(c.Heard(SocketNotice::Kind::Disconnected) || c.Heard(SocketNotice::Kind::Error))
          << "the connection ended unheard: " << s;
      ASSERT_EQ(c.session.state(), SocketIOSession::State::Idle) << s;
      c.Connect();
    }
    ASSERT_TRUE(c.Delivers()) << "the session no longer delivers events after: " << s;
  }
  Log::SetQuiet(false);
}

}  // namespace
