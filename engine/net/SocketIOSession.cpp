/*
 * Turns transport events, incoming messages and the passing of time into state changes, and writes
 * what must be done about them into the caller's Actions. The open packet and then the namespace
 * acknowledgement carry a connection from Handshaking to Connected. Failures, timeouts and
 * refusals meet in Lose, which picks between Waiting for another try and Idle. Deadlines that do
 * not apply are kNever; the others drive Tick, and NextDeadline tells the caller when to run it.
 * Sends made too early wait in a buffer that the acknowledgement empties.
 */
#include "engine/net/SocketIOSession.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Enough of a bad frame to recognise it in the log, never the whole of a large one.
std::string Preview(std::string_view frame) {
  // A frame of 100 bytes comes out as its first 64 and "..."; one of exactly 64 gets no dots.
  constexpr size_t kMax = 64;
  std::string s(frame.substr(0, kMax));
  for (char& c : s) {
    if (static_cast<unsigned char>(c) < 0x20) c = '?';
  }
  if (frame.size() > kMax) s += "...";
  return s;
}

SocketNotice Notice(SocketNotice::Kind kind, std::string name, std::string text) {
  SocketNotice n;
  n.kind = kind;
  n.name = std::move(name);
  n.text = std::move(text);
  return n;
}

// Zero draws two words from the machine, the first as the upper half; any other seed is used as it
// is, so the jitter repeats from run to run.
uint64_t SeedOf(uint64_t seed) {
  if (seed != 0) return seed;
  std::random_device device;
  return (static_cast<uint64_t>(device()) << 32) ^ device();
}

}  // namespace

// The seed is read from settings_ because the parameter has been moved from by then; settings_
// must stay declared before random_.
SocketIOSession::SocketIOSession(SocketIOSettings settings)
    : settings_(std::move(settings)), random_(SeedOf(settings_.seed)) {}

void SocketIOSession::Connect(std::string_view url, double now, Actions& out) {
  if (state_ != State::Idle) {
    Log::Dev("socket: connect asked while a connection is open or under way; nothing to do");
    return;
  }
  std::string why;
  auto parsed = SocketUrl::Parse(url, &why);
  if (!parsed) {
    Log::Error("socket: the server address '{}' is not usable: {}", Preview(url), why);
    out.notices.push_back(Notice(SocketNotice::Kind::Error, {}, "the server address is not usable: " + why));
    return;
  }
  url_ = std::move(*parsed);
  attempt_ = 0;
  gotOpen_ = false;
  state_ = State::Opening;
  // One deadline covers the transport, the open packet and the acknowledgement together. With a
  // timeout of 20, a call at time 100 times out at 120, however far it has got.
  connectDeadline_ = now + settings_.connectTimeout;
  out.openTransport = true;
}

void SocketIOSession::Close(double now, Actions& out) {
  (void)now;
  switch (state_) {
    case State::Idle: return;
    case State::Connected:
      // An Engine.IO message (4) holding a Socket.IO disconnect (1). Frames are sent before the
      // transport is closed, so it still goes out.
      out.send.push_back("41");
      out.closeTransport = true;
      out.notices.push_back(Notice(SocketNotice::Kind::Disconnected, {}, "io client disconnect"));
      break;
    // No Connected notice was given for this attempt, so none is given for its end. In Waiting the
    // transport is already gone.
    case State::Opening:
    case State::Handshaking: out.closeTransport = true; break;
    case State::Waiting: break;
  }
  state_ = State::Idle;
  gotOpen_ = false;
  connectDeadline_ = heartbeatDeadline_ = retryAt_ = kNever;
  buffer_.clear();
}

void SocketIOSession::Emit(std::string frame, double now, Actions& out) {
  (void)now;
  switch (state_) {
    case State::Connected: SendChecked(std::move(frame), out); return;
    case State::Opening:
    case State::Handshaking:
    case State::Waiting:
      // A full buffer refuses the newest send and keeps the older ones in order. Size is checked
      // on flushing, since the server's limit may not be known yet.
      if (buffer_.size() >= settings_.maxBufferedEmits) {
        Log::Warn("socket: {} sends are waiting for the connection; this one is dropped", buffer_.size());
        out.notices.push_back(Notice(SocketNotice::Kind::Error, {}, "send buffer full; an event was dropped"));
        return;
      }
      buffer_.push_back(std::move(frame));
      return;
    case State::Idle: Log::Dev("socket: not connected; an event was dropped"); return;
  }
}

void SocketIOSession::SendChecked(std::string frame, Actions& out) {
  // The whole frame counts, and one of exactly maxPayload bytes passes. Too large a frame costs
  // that event, not the connection.
  if (frame.size() > open_.maxPayload) {
    Log::Warn("socket: an event of {} bytes is over the server's maximum of {}; not sent", frame.size(),
              open_.maxPayload);
    out.notices.push_back(Notice(SocketNotice::Kind::Error, {},
                                 "an event of " + std::to_string(frame.size()) + " bytes is over the server's maximum of " +
                                     std::to_string(open_.maxPayload) + "; not sent"));
    return;
  }
  out.send.push_back(std::move(frame));
}

void SocketIOSession::TransportOpened(double now, Actions& out) {
  (void)now;
  (void)out;
  // The connect deadline keeps running: an open transport is not yet a connection.
  if (state_ != State::Opening) return;
  state_ = State::Handshaking;
}

void SocketIOSession::TransportFailed(std::string_view reason, double now, Actions& out) {
  // Once Lose has moved on to Waiting or Idle, a late failure must not count as a second loss,
  // which would use up an attempt and move the retry time.
  if (state_ != State::Opening && state_ != State::Handshaking && state_ != State::Connected) return;
  Lose(reason, true, now, out);
}

void SocketIOSession::BinaryFrame(size_t bytes, double now, Actions& out) {
  (void)now;
  (void)out;
  Log::Warn("socket: a binary message of {} bytes was dropped; the game speaks text only", bytes);
}

void SocketIOSession::TextFrame(std::string_view frame, double now, Actions& out) {
  if (state_ != State::Handshaking && state_ != State::Connected) {
    Log::Dev("socket: a message after the connection ended was dropped");
    return;
  }
  auto p = SocketIOPacket::ParseEngine(frame);
  if (!p) {
    Log::Warn("socket: a malformed message was dropped: '{}'", Preview(frame));
    return;
  }
  // Until the open packet comes, open_ holds defaults or the previous connection's values, so
  // nothing else is handled before it.
  if (p->type != EnginePacket::Type::Open && !gotOpen_) {
    Log::Warn("socket: a message before the open packet was dropped: '{}'", Preview(frame));
    return;
  }
  switch (p->type) {
    case EnginePacket::Type::Open:
      if (gotOpen_) {
        Log::Warn("socket: a second open packet was dropped");
        return;
      }
      OnOpenPacket(p->data, now, out);
      return;
    case EnginePacket::Type::Close: Lose("transport close", true, now, out); return;
    case EnginePacket::Type::Ping: {
      // The ping's data is echoed: "2probe" is answered with "3probe".
      std::string pong = "3";
      pong.append(p->data);
      out.send.push_back(std::move(pong));
      // Pings move this deadline, events do not. With an interval of 25 and a timeout of 20, a
      // ping at time 100 sets it to 145.
      heartbeatDeadline_ = now + open_.pingInterval + open_.pingTimeout;
      return;
    }
    case EnginePacket::Type::Message: OnSocketPacket(p->data, now, out); return;
    case EnginePacket::Type::Noop: return;
    case EnginePacket::Type::Pong:
    case EnginePacket::Type::Upgrade:
      Log::Warn("socket: an unexpected packet was dropped: '{}'", Preview(frame));
      return;
  }
}

void SocketIOSession::OnOpenPacket(std::string_view data, double now, Actions& out) {
  auto open = SocketIOPacket::ParseOpen(data);
  if (!open) {
    Log::Warn("socket: the open packet is malformed: '{}'", Preview(data));
    Lose("malformed open packet", true, now, out);
    return;
  }
  open_ = std::move(*open);
  // From here Tick watches the heartbeat too. The state stays Handshaking until the server
  // acknowledges the connect sent below.
  gotOpen_ = true;
  heartbeatDeadline_ = now + open_.pingInterval + open_.pingTimeout;
  out.send.push_back(SocketIOPacket::EncodeConnect());
}

void SocketIOSession::OnSocketPacket(std::string_view data, double now, Actions& out) {
  std::string why;
  auto p = SocketIOPacket::ParseSocket(data, &why);
  if (!p) {
    Log::Warn("socket: a malformed packet was dropped ({}): '{}'", why, Preview(data));
    return;
  }
  if (p->nsp != "/") {
    Log::Warn("socket: a packet for namespace '{}' was dropped", Preview(p->nsp));
    return;
  }
  switch (p->type) {
    case SocketPacket::Type::Connect: {
      if (state_ != State::Handshaking) {
        Log::Warn("socket: a second namespace acknowledgement was dropped");
        return;
      }
      state_ = State::Connected;
      connectDeadline_ = kNever;
      // The next loss starts again from the shortest wait and the full number of attempts.
      attempt_ = 0;
      std::string sid;
      if (p->data.is_object()) {
        auto it = p->data.find("sid");
        if (it != p->data.end() && it->is_string()) sid = it->get<std::string>();
      }
      // Goes ahead of the flush, because SendChecked may add Error notices for oversized sends and
      // those must follow Connected.
      out.notices.push_back(Notice(SocketNotice::Kind::Connected, std::move(sid), {}));
      while (!buffer_.empty()) {
        SendChecked(std::move(buffer_.front()), out);
        buffer_.pop_front();
      }
      return;
    }
    case SocketPacket::Type::ConnectError: {
      // The reason may be a bare string or an object's "message"; any other shape leaves it empty.
      std::string message = p->data.is_string() ? p->data.get<std::string>() : std::string();
      if (p->data.is_object()) {
        auto it = p->data.find("message");
        if (it != p->data.end() && it->is_string()) message = it->get<std::string>();
      }
      if (state_ != State::Handshaking) {
        Log::Warn("socket: a connect error on an open connection was dropped");
        return;
      }
      // A refusal by the server is its answer, not a fault of the link: trying again would only repeat it.
      Lose("the server refused the connection: " + Preview(message), false, now, out);
      return;
    }
    // Not retried. During the handshake Lose reports it as a failed connection, not as
    // Disconnected.
    case SocketPacket::Type::Disconnect: Lose("io server disconnect", false, now, out); return;
    case SocketPacket::Type::Event: {
      if (state_ != State::Connected) {
        Log::Warn("socket: an event before the namespace acknowledgement was dropped");
        return;
      }
      if (p->id) Log::Dev("socket: the server asked for an acknowledgement, which the game does not give");
      out.notices.push_back(Notice(SocketNotice::Kind::Event, std::string(SocketIOPacket::EventName(*p)),
                                   SocketIOPacket::ArgumentText(*p)));
      return;
    }
    case SocketPacket::Type::Ack:
    case SocketPacket::Type::BinaryEvent:
    case SocketPacket::Type::BinaryAck:
      Log::Warn("socket: an unexpected packet was dropped: '{}'", Preview(data));
      return;
  }
}

void SocketIOSession::Tick(double now, Actions& out) {
  switch (state_) {
    case State::Idle: return;
    case State::Waiting:
      if (now < retryAt_) return;
      // Lose has already raised attempt_, so the first retry is logged as 1.
      Log::Info("socket: reconnecting (attempt {})", attempt_);
      retryAt_ = kNever;
      gotOpen_ = false;
      state_ = State::Opening;
      connectDeadline_ = now + settings_.connectTimeout;
      out.openTransport = true;
      return;
    case State::Opening:
    case State::Handshaking:
    case State::Connected:
      // The acknowledgement set this deadline to kNever, so it cannot fire once Connected.
      // Reaching a deadline exactly counts, so a Tick at NextDeadline's time has work to do.
      if (now >= connectDeadline_) {
        Lose("connect timeout", true, now, out);
      } else if (gotOpen_ && now >= heartbeatDeadline_) {
        Lose("ping timeout", true, now, out);
      }
      return;
  }
}

// Must cover the same deadlines Tick tests; one left out would pass without the caller waking up
// for it.
double SocketIOSession::NextDeadline() const {
  switch (state_) {
    case State::Idle: return kNever;
    case State::Waiting: return retryAt_;
    default: return std::min(connectDeadline_, gotOpen_ ? heartbeatDeadline_ : kNever);
  }
}

void SocketIOSession::Lose(std::string_view reason, bool mayReconnect, double now, Actions& out) {
  // Read before the state changes: it decides whether the loss is told as Disconnected or as a
  // failed attempt.
  bool wasConnected = state_ == State::Connected;
  out.closeTransport = true;
  if (wasConnected) {
    Log::Warn("socket: the connection was lost: {}", reason);
    out.notices.push_back(Notice(SocketNotice::Kind::Disconnected, {}, std::string(reason)));
  } else {
    Log::Warn("socket: could not connect to the server: {}", reason);
    out.notices.push_back(Notice(SocketNotice::Kind::Error, {}, "could not connect: " + std::string(reason)));
  }
  gotOpen_ = false;
  connectDeadline_ = heartbeatDeadline_ = retryAt_ = kNever;
  bool retry = mayReconnect && settings_.reconnection;
  // With a limit of 3, losses at attempt_ 0, 1 and 2 each schedule a retry; the next finds 3 and
  // gives up.
  if (retry && settings_.reconnectionAttempts > 0 && attempt_ >= settings_.reconnectionAttempts) {
    Log::Warn("socket: no more reconnection attempts after {}", attempt_);
    out.notices.push_back(Notice(SocketNotice::Kind::Error, {},
                                 "gave up reconnecting after " + std::to_string(attempt_) + " attempts"));
    retry = false;
  }
  if (retry) {
    state_ = State::Waiting;
    // The delay is worked out from attempt_ before it is raised, or the first wait would already
    // be doubled. Buffered sends are kept for the retry.
    retryAt_ = now + BackoffDelay();
    ++attempt_;
    return;
  }
  state_ = State::Idle;
  if (!buffer_.empty()) Log::Warn("socket: {} waiting sends were dropped with the connection", buffer_.size());
  buffer_.clear();
}

double SocketIOSession::BackoffDelay() {
  double delay = settings_.reconnectionDelay * std::pow(2.0, std::min(attempt_, 30));
  delay = std::min(delay, settings_.reconnectionDelayMax);
  if (settings_.reconnectionJitter > 0) {
    std::uniform_real_distribution<double> spread(-settings_.reconnectionJitter, settings_.reconnectionJitter);
    delay *= 1.0 + spread(random_);
  }
  // Jitter can push a wait of 5 up to 7.5, which is cut back to 5; a jitter above 1 could make it
  // negative, which becomes 0.
  return std::clamp(delay, 0.0, settings_.reconnectionDelayMax);
}

}  // namespace engine
