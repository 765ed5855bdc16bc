// Fuzz target for what a Socket.IO server can send: the input is split at newlines into WebSocket text
// messages, each parsed on its own and then fed, in order, to a client session that is already connected.
// Build with clang: -fsanitize=fuzzer (the optional target socketio_packet_fuzz); the unit tests run a
// short seeded loop through the same entry point.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/net/SocketIOPacket.h"
#include "engine/net/SocketIOSession.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace engine;
  // Every dropped frame is logged; a fuzzer makes millions of them.
  static const bool quiet = (Log::SetQuiet(true), true);
  (void)quiet;
  std::string_view input(reinterpret_cast<const char*>(data), size);

  SocketIOSettings settings;
  settings.reconnection = (size & 1) != 0;
  settings.reconnectionJitter = 0;
  settings.seed = 1;
  SocketIOSession session(settings);
  SocketIOSession::Actions actions;
  double now = 0;
  session.Connect("ws://127.0.0.1:1", now, actions);
  session.TransportOpened(now, actions);
  session.TextFrame(R"(0{"sid":"f","pingInterval":1000,"pingTimeout":1000,"maxPayload":100000})", now, actions);
  session.TextFrame("40", now, actions);
  actions.Clear();

  size_t start = 0;
  while (start <= input.size()) {
    size_t end = input.find('\n', start);
    std::string_view frame = input.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (auto engine = SocketIOPacket::ParseEngine(frame)) {
      if (engine->type == EnginePacket::Type::Open) (void)SocketIOPacket::ParseOpen(engine->data);
      if (auto p = SocketIOPacket::ParseSocket(engine->data)) {
        (void)SocketIOPacket::EventName(*p);
        (void)SocketIOPacket::ArgumentText(*p);
      }
    }
    now += 0.25;
    session.TextFrame(frame, now, actions);
    session.Tick(now, actions);
    if (actions.openTransport) session.TransportOpened(now, actions);
    actions.Clear();
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return 0;
}
