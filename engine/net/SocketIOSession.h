#pragma once
// The client's side of Engine.IO revision 4 and Socket.IO on the default namespace, as a state machine with
// no sockets and no clock of its own: the backend that owns the connection feeds it what happens with the
// time it happened, and carries out the actions it asks for. So one piece of code serves the network and
// the headless backend, and its timing can be tested without waiting.
#include <cstdint>
#include <deque>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/net/SocketIOPacket.h"
#include "engine/net/SocketUrl.h"

namespace engine {

struct SocketIOSettings {
  std::string url;                      // ws://host:port or wss://host:port
  // The client's own reconnection: after a lost connection (or a failed attempt) it tries again, waiting
  // `reconnectionDelay` seconds, doubled on each failure up to `reconnectionDelayMax`.
  bool reconnection = false;
  double reconnectionDelay = 1.0;
  double reconnectionDelayMax = 5.0;
  double reconnectionJitter = 0.5;     // each wait varies by up to this fraction, so clients spread out
  int reconnectionAttempts = 0;        // 0: no limit
  double connectTimeout = 20.0;        // seconds from asking to the namespace acknowledgement
  // A PEM file of certificates trusted on top of the system's (a test server's self-signed one).
  std::string trustedCertificateFile;
  size_t maxReceiveBytes = 16u << 20;  // a larger message from the server fails the connection
  size_t maxBufferedEmits = 1000;      // sends kept while a connection is under way
  uint64_t seed = 0;                   // the jitter's random source; 0: from the machine
};

// What reaches the main thread, in arrival order.
struct SocketNotice {
  enum class Kind : uint8_t { Connected, Disconnected, Error, Event };
  Kind kind = Kind::Event;
  std::string name;  // the event's name; the session id for Connected
  std::string text;  // the event's first argument as text; the reason for Disconnected and Error
};

class SocketIOSession {
 public:
  enum class State : uint8_t {
    Idle,        // no connection and none under way
    Opening,     // the transport is being set up
    Handshaking, // the transport is up; waiting for the open packet and the namespace acknowledgement
    Connected,   // the namespace connect was acknowledged
    Waiting,     // a reconnection attempt is due at the deadline
  };

  // What the backend must do after each call, in this order: send the frames on the current transport,
  // close it, open a new one, hand the notices to the main thread.
  struct Actions {
    std::vector<std::string> send;
    bool closeTransport = false;
    bool openTransport = false;
    std::vector<SocketNotice> notices;
    void Clear() {
      send.clear();
      closeTransport = openTransport = false;
      notices.clear();
    }
  };

  explicit SocketIOSession(SocketIOSettings settings);

  // Asks for a connection; does nothing while one is open or under way.
  void Connect(std::string_view url, double now, Actions& out);
  // Ends the connection (and any reconnection) on the client's wish.
  void Close(double now, Actions& out);
  // A whole WebSocket message made by SocketIOPacket::EncodeEvent.
  void Emit(std::string frame, double now, Actions& out);

  void TransportOpened(double now, Actions& out);
  // The transport could not be set up, or broke.
  void TransportFailed(std::string_view reason, double now, Actions& out);
  void TextFrame(std::string_view frame, double now, Actions& out);
  void BinaryFrame(size_t bytes, double now, Actions& out);
  // Runs the timers: the connect timeout, the heartbeat and the reconnection wait.
  void Tick(double now, Actions& out);

  // When Tick next has work; infinity when nothing waits.
  double NextDeadline() const;
  State state() const { return state_; }
  const SocketUrl& url() const { return url_; }
  const EngineOpen& open() const { return open_; }
  int reconnectAttempt() const { return attempt_; }
  size_t buffered() const { return buffer_.size(); }

  static constexpr double kNever = std::numeric_limits<double>::infinity();

 private:
  void Lose(std::string_view reason, bool mayReconnect, double now, Actions& out);
  void OnOpenPacket(std::string_view data, double now, Actions& out);
  void OnSocketPacket(std::string_view data, double now, Actions& out);
  void SendChecked(std::string frame, Actions& out);
  double BackoffDelay();

  SocketIOSettings settings_;
  State state_ = State::Idle;
  SocketUrl url_;
  EngineOpen open_;
  bool gotOpen_ = false;
  double connectDeadline_ = kNever;
  double heartbeatDeadline_ = kNever;
  double retryAt_ = kNever;
  int attempt_ = 0;
  std::deque<std::string> buffer_;
  std::mt19937_64 random_;
};

}  // namespace engine
