#pragma once
// The socket client without a network: an in-memory game server that tests script, on the engine's clock.
// The client runs the same session as over the network, so what game code sees (connection changes,
// events in order, heartbeats, reconnection) is the same; only the server is a stand-in.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Time.h"
#include "engine/net/SocketBackend.h"

namespace engine {

class HeadlessSocketServer {
 public:
  struct Received {
    std::string event;
    std::optional<Json> argument;  // nothing when the event came bare
  };

  // What the server announces in its open packet.
  double pingInterval = 25.0;
  double pingTimeout = 20.0;
  size_t maxPayload = 1000000;
  // Answers events as they arrive (a scripted game server); may call Emit.
  std::function<void(const Received&)> onEvent;

  void RefuseConnections(int count) { refuse_ = count; }
  void Emit(std::string_view event);
  void Emit(std::string_view event, const Json& argument);
  void SendRaw(std::string frame);
  void Disconnect();               // the server ends the session ("io server disconnect")
  void Drop();                     // the link breaks
  void SetSilent(bool silent) { silent_ = silent; }  // nothing more reaches the client, not even pings

  bool connected() const { return open_; }
  int connections() const { return connections_; }
  int pongs() const { return pongs_; }
  const std::vector<Received>& received() const { return received_; }
  void ClearReceived() { received_.clear(); }

 private:
  friend class HeadlessSocketBackend;
  struct Item {
    enum class Kind { Opened, Text, Failed } kind;
    std::string text;
  };
  bool Accept(double now);
  void FromClient(std::string_view frame);
  void ClientClosed();
  void Advance(double now);
  void Queue(Item item);

  std::vector<Item> outbox_;
  std::vector<Received> received_;
  int refuse_ = 0;
  int connections_ = 0;
  int pongs_ = 0;
  bool open_ = false;
  bool silent_ = false;
  double nextPing_ = 0;
};

class HeadlessSocketBackend final : public SocketBackend {
 public:
  HeadlessSocketBackend(SocketIOSettings settings, HeadlessSocketServer& server, Clock& clock);

  void Connect(std::string url) override;
  void Emit(std::string frame) override;
  void Close() override;
  void Pump() override;

  const SocketIOSession& session() const { return session_; }

 private:
  void Execute();

  HeadlessSocketServer& server_;
  Clock& clock_;
  SocketIOSession session_;
  SocketIOSession::Actions actions_;
};

}  // namespace engine
