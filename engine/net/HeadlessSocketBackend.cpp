/*
 * Joins the client's session to a scripted server through an in-memory outbox instead of a socket.
 * Each backend call lets the session fill actions_, and Execute then carries those out on the
 * server and queues the notices. The server's answers wait in outbox_ until Pump feeds them back
 * to the session. Time comes from the given clock, so pings and timeouts move only when that clock
 * does.
 */
#include "engine/net/HeadlessSocketBackend.h"

#include "engine/net/SocketIOPacket.h"

namespace engine {

void HeadlessSocketServer::Queue(Item item) {
  // A closed or silent server loses the item for good; nothing is kept for later delivery.
  if (!open_ || silent_) return;
  outbox_.push_back(std::move(item));
}

void HeadlessSocketServer::Emit(std::string_view event) { Queue({Item::Kind::Text, SocketIOPacket::EncodeEvent(event)}); }

void HeadlessSocketServer::Emit(std::string_view event, const Json& argument) {
  Json packet = Json::array({std::string(event), argument});
  Queue({Item::Kind::Text, "42" + SocketIOPacket::Dump(packet)});
}

void HeadlessSocketServer::SendRaw(std::string frame) { Queue({Item::Kind::Text, std::move(frame)}); }

void HeadlessSocketServer::Disconnect() {
  // Must be queued before open_ goes false, since Queue drops everything once the server is
  // closed.
  Queue({Item::Kind::Text, "41"});
  open_ = false;
}

void HeadlessSocketServer::Drop() {
  Queue({Item::Kind::Failed, "transport close"});
  open_ = false;
}

bool HeadlessSocketServer::Accept(double now) {
  // Leftovers from an earlier connection must not reach the new one.
  outbox_.clear();
  if (refuse_ > 0) {
    --refuse_;
    outbox_.push_back({Item::Kind::Failed, "the server refused the WebSocket"});
    return false;
  }
  open_ = true;
  silent_ = false;
  ++connections_;
  // The first ping is due one full interval after the connection opens.
  nextPing_ = now + pingInterval;
  // The intervals are held in seconds but announced in milliseconds: 25.0 becomes 25000.
  Json open = {{"sid", "headless-" + std::to_string(connections_)},
               {"upgrades", Json::array()},
               {"pingInterval", static_cast<int64_t>(pingInterval * 1000)},
               {"pingTimeout", static_cast<int64_t>(pingTimeout * 1000)},
               {"maxPayload", maxPayload}};
  outbox_.push_back({Item::Kind::Opened, {}});
  outbox_.push_back({Item::Kind::Text, "0" + open.dump()});
  return true;
}

void HeadlessSocketServer::FromClient(std::string_view frame) {
  if (!open_) return;
  if (frame == "3") {
    ++pongs_;
    return;
  }
  if (frame == "40") {
    Queue({Item::Kind::Text, "40{\"sid\":\"headless-ns-" + std::to_string(connections_) + "\"}"});
    return;
  }
  if (frame == "41") {
    open_ = false;
    return;
  }
  // Anything left must be a message: the leading 4 is stripped, so 42["move",1] is parsed as
  // 2["move",1]. Malformed frames and other packet types are ignored without an answer.
  if (frame.size() < 2 || frame[0] != '4') return;
  auto packet = SocketIOPacket::ParseSocket(frame.substr(1));
  if (!packet || packet->type != SocketPacket::Type::Event) return;
  Received r;
  r.event = std::string(SocketIOPacket::EventName(*packet));
  // Element 0 is the event name, so only a second element counts as the argument; later ones are
  // not recorded.
  if (packet->data.size() > 1) r.argument = packet->data[1];
  received_.push_back(r);
  if (onEvent) onEvent(received_.back());
}

void HeadlessSocketServer::ClientClosed() {
  open_ = false;
  outbox_.clear();
}

void HeadlessSocketServer::Advance(double now) {
  if (!open_ || silent_) return;
  // Catches up after a clock jump: opened at 0 with interval 25, a call at 60 queues the pings for
  // 25 and 50 and leaves 75 next. The interval has to be positive for the loop to end.
  while (nextPing_ <= now) {
    outbox_.push_back({Item::Kind::Text, "2"});
    nextPing_ += pingInterval;
  }
}

HeadlessSocketBackend::HeadlessSocketBackend(SocketIOSettings settings, HeadlessSocketServer& server, Clock& clock)
    : server_(server), clock_(clock), session_(std::move(settings)) {}

void HeadlessSocketBackend::Connect(std::string url) {
  session_.Connect(url, clock_.Seconds(), actions_);
  Execute();
}

void HeadlessSocketBackend::Emit(std::string frame) {
  session_.Emit(std::move(frame), clock_.Seconds(), actions_);
  Execute();
}

void HeadlessSocketBackend::Close() {
  session_.Close(clock_.Seconds(), actions_);
  Execute();
}

void HeadlessSocketBackend::Execute() {
  // The order matters. Frames go first, while the server is still open to receive a farewell;
  // closing comes before opening, because ClientClosed empties the outbox that Accept fills.
  for (const auto& frame : actions_.send) server_.FromClient(frame);
  if (actions_.closeTransport) server_.ClientClosed();
  if (actions_.openTransport) server_.Accept(clock_.Seconds());
  notices_.Push(actions_.notices);
  actions_.Clear();
}

void HeadlessSocketBackend::Pump() {
  double now = clock_.Seconds();
  server_.Advance(now);
  // What the server sent is taken before the timers run, so a long frame's pings still count; a timer
  // that opens a new connection gets its answers in the same pump. A script that answers every event
  // with another is stopped after a bound, not looped forever.
  for (int round = 0; round < 10000; ++round) {
    // Taken out of the server first, because Execute can append to outbox_ while these items are
    // being walked; such replies wait for the next round.
    auto items = std::move(server_.outbox_);
    server_.outbox_.clear();
    for (auto& item : items) {
      switch (item.kind) {
        case HeadlessSocketServer::Item::Kind::Opened: session_.TransportOpened(now, actions_); break;
        case HeadlessSocketServer::Item::Kind::Text: session_.TextFrame(item.text, now, actions_); break;
        case HeadlessSocketServer::Item::Kind::Failed: session_.TransportFailed(item.text, now, actions_); break;
      }
      Execute();
    }
    session_.Tick(now, actions_);
    Execute();
    if (server_.outbox_.empty()) break;
  }
}

}  // namespace engine
