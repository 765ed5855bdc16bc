#pragma once
// The game's Socket.IO client, an engine service. Connect, listen, emit and close from the main thread; the
// connection runs elsewhere (its own network thread, or the headless server), and everything it brings,
// events, connection changes and errors, is handed to the main thread in arrival order when the frame
// pumps the client at its input step. No handler ever runs anywhere else.
//
// It pumps at the input step (frame step 1) so that the game's per-frame code in Update already sees this
// frame's answers and connection state, and so that the server connection goes on at time scale 0.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Time.h"
#include "engine/net/SocketBackend.h"

namespace engine {

class HeadlessSocketServer;

class SocketIOClient final : public EngineSystem {
 public:
  Slot slot() const override { return Slot::Network; }
  using EventHandler = std::function<void(const std::string& argument)>;
  using ReasonHandler = std::function<void(const std::string& reason)>;

  // Over the network.
  explicit SocketIOClient(SocketIOSettings settings);
  // On a backend of the caller's choice (tests: a HeadlessSocketBackend).
  SocketIOClient(SocketIOSettings settings, std::unique_ptr<SocketBackend> backend);
  // Headless, against an in-memory server on the given clock.
  static std::unique_ptr<SocketIOClient> Headless(SocketIOSettings settings, HeadlessSocketServer& server, Clock& clock);
  ~SocketIOClient() override;

  // Connects to the settings' address, or to `url`. Does nothing while a connection is open or under way.
  void Connect();
  void Connect(std::string url);
  // True once the server has acknowledged the namespace connect, until the connection ends.
  bool IsConnected() const { return connected_; }

  // Handlers for a named event; several may listen to one name and run in the order they were added.
  void On(std::string event, EventHandler handler);
  void Off(const std::string& event);
  void OnConnect(std::function<void()> handler) { connectHandlers_.push_back(std::move(handler)); }
  void OnDisconnect(ReasonHandler handler) { disconnectHandlers_.push_back(std::move(handler)); }
  void OnError(ReasonHandler handler) { errorHandlers_.push_back(std::move(handler)); }

  // Sends an event bare, or with one argument: a JSON object when the text parses as one, else a JSON
  // string. Sends made while a connection is under way go out once it is up; with none, they are dropped.
  void Emit(std::string_view event);
  void Emit(std::string_view event, std::string_view argument);

  // Ends the connection and any reconnection; disconnect handlers hear "io client disconnect".
  void Close();

  // Runs the handlers of everything that has arrived; the frame calls it. Returns how many notices ran.
  size_t Pump();
  // Blocks the calling (main) thread until something arrives or `seconds` pass (tools, benchmarks, tests
  // that wait on a real server). True when something has arrived.
  bool WaitForArrival(double seconds) { return backend_->notices().Wait(seconds); }

  const SocketIOSettings& settings() const { return settings_; }
  void PollInput() override { Pump(); }

 private:
  void Dispatch(SocketNotice& notice);

  SocketIOSettings settings_;
  std::unique_ptr<SocketBackend> backend_;
  std::unordered_map<std::string, std::vector<EventHandler>> handlers_;
  std::vector<std::function<void()>> connectHandlers_;
  std::vector<ReasonHandler> disconnectHandlers_;
  std::vector<ReasonHandler> errorHandlers_;
  std::deque<SocketNotice> arrived_;
  bool connected_ = false;
};

}  // namespace engine
