// The socket client's costs: packet parsing and encoding on the network thread, and whole echo round
// trips against the Node test server (skipped without Node).
#include <benchmark/benchmark.h>

#include <string>

#include "EchoRoundTrips.h"
#include "NodeTestServer.h"
#include "engine/core/Log.h"
#include "engine/net/SocketIOPacket.h"
#include "engine/net/SocketIOSession.h"

using namespace engine;

namespace {

// One flat object serves three benchmarks: as the single argument of BM_ParseEvent, a hundred
// times over in BM_ParseLargeList, and as the payload that BM_EncodeObject wraps.
const std::string kRecord =
    R"({"ID":12,"TOURNAMENT_ID":3,"PLAYER_ID":"a1b2c3","PLAYER_NAME":"Angler-17","COUNTRY_CODE":"pl","FISH_COUNT":4,"FISH_WEIGHT":3.25,"FISH_ID":7,"PLAYER_POSITION":0})";

// Parses one whole event message, as the network thread does, up to the text its handler gets.
void ParseEachIteration(benchmark::State& state, const std::string& frame) {
  for (auto _ : state) {
    // Two layers come off in turn: of "42[...]" the leading 4 marks an Engine.IO message, and the
    // 2 behind it a Socket.IO event. Both results are dereferenced unchecked, so a frame passed in
    // here must be well formed.
    auto e = SocketIOPacket::ParseEngine(frame);
    auto p = SocketIOPacket::ParseSocket(e->data);
    std::string text = SocketIOPacket::ArgumentText(*p);
    benchmark::DoNotOptimize(text);
  }
  // Counting bytes lets the short event and the list of a hundred records be compared as
  // throughput, though their times per iteration lie far apart.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * frame.size()));
}

void BM_ParseEvent(benchmark::State& state) {
  ParseEachIteration(state, R"(42["ON_GET_TOURNAMENT_PLAYER_PARTICIPANT",)" + kRecord + "]");
}
BENCHMARK(BM_ParseEvent);

void BM_ParseLargeList(benchmark::State& state) {
  std::string list = "[";
  for (int i = 0; i < 100; ++i) list += (i ? "," : "") + kRecord;
  list += "]";
  ParseEachIteration(state, R"(42["ON_GET_GLOBAL_RANKING",)" + list + "]");
}
BENCHMARK(BM_ParseLargeList);

void BM_EncodeObject(benchmark::State& state) {
  for (auto _ : state) {
    std::string frame = SocketIOPacket::EncodeEvent("PLAYER_CAUGHT_TOURNAMENT_FISH", kRecord);
    benchmark::DoNotOptimize(frame);
  }
}
BENCHMARK(BM_EncodeObject);

void BM_SessionEventFrame(benchmark::State& state) {
  SocketIOSettings settings;
  settings.seed = 1;
  SocketIOSession session(settings);
  SocketIOSession::Actions actions;
  // The session is fed by hand up to the connected state: the transport opens, the server's
  // "0{...}" packet brings the ping settings, and "40" confirms the namespace. An event frame
  // belongs after these, so the order matters.
  session.Connect("ws://127.0.0.1:1", 0, actions);
  session.TransportOpened(0, actions);
  session.TextFrame(R"(0{"sid":"b","pingInterval":25000,"pingTimeout":20000,"maxPayload":1000000})", 0, actions);
  session.TextFrame("40", 0, actions);
  std::string frame = R"(42["SERVER_MESSAGES",{"messageType":"PLAYER_CAUGHT_FISH","param1":"Angler-3"}])";
  for (auto _ : state) {
    // Each iteration starts from emptied actions, so nothing left by the handshake or an earlier
    // frame is carried into the timing.
    actions.Clear();
    session.TextFrame(frame, 1, actions);
    benchmark::DoNotOptimize(actions.notices);
  }
}
BENCHMARK(BM_SessionEventFrame);

// Whole round trips: emit, the server answers, the main thread runs the handler.
void BM_EchoRoundTrips(benchmark::State& state) {
  std::string skip = enginetest::NodeTestServer::SkipReason();
  if (!skip.empty()) {
    state.SkipWithError(skip.c_str());
    return;
  }
  enginetest::NodeTestServer server;
  std::string error;
  if (!server.Start({}, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  Log::SetQuiet(true);
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    auto seconds = benchnet::EchoRoundTrips(server.Url(), count, R"({"playerId":"bench","n":1})");
    if (!seconds) {
      state.SkipWithError("the server did not answer in time");
      return;
    }
    // The time reported is the one EchoRoundTrips took itself, which starts after the connection
    // is up; connecting and closing stay out of it.
    state.SetIterationTime(*seconds);
  }
  // With 2000 trips per iteration and three iterations this counts 6000 items, so the rate reads
  // as round trips per second.
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_EchoRoundTrips)->Arg(2000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
