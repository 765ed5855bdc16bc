/*
 * Gives game code named events and connection callbacks on top of a SocketBackend. Calls such as
 * Connect and Emit go straight to the backend, while results come back as notices that Pump takes
 * and Dispatch hands to the registered handlers one by one. Handlers therefore run only inside
 * Pump. connected_ follows the dispatched notices, except that Close clears it at once.
 */
#include "engine/net/SocketIOClient.h"

#include "engine/core/Log.h"
#include "engine/net/HeadlessSocketBackend.h"
#include "engine/net/SocketIOPacket.h"
#include "engine/net/WebSocketBackend.h"

namespace engine {

namespace {

// A handler's fault stays its own: the frame and the other handlers go on.
template <class F, class... A>
void RunGuarded(std::string_view what, const F& handler, A&&... args) {
  // Catches everything, including exceptions not derived from std::exception, so a throwing
  // handler cannot break out of Pump and leave later notices waiting.
  try {
    handler(std::forward<A>(args)...);
  } catch (const std::exception& e) {
    Log::Error("socket: a handler of {} failed: {}", what, e.what());
  } catch (...) {
    Log::Error("socket: a handler of {} failed", what);
  }
}

}  // namespace

SocketIOClient::SocketIOClient(SocketIOSettings settings)
    : SocketIOClient(settings, std::make_unique<WebSocketBackend>(settings)) {}

SocketIOClient::SocketIOClient(SocketIOSettings settings, std::unique_ptr<SocketBackend> backend)
    : settings_(std::move(settings)), backend_(std::move(backend)) {}

std::unique_ptr<SocketIOClient> SocketIOClient::Headless(SocketIOSettings settings, HeadlessSocketServer& server,
                                                         Clock& clock) {
  // Settings are copied here because the client constructor below takes them as well.
  auto backend = std::make_unique<HeadlessSocketBackend>(settings, server, clock);
  return std::make_unique<SocketIOClient>(std::move(settings), std::move(backend));
}

SocketIOClient::~SocketIOClient() {
  // Closes the backend while the handlers and other members still exist. Nothing is pumped
  // afterwards, so disconnect handlers do not hear of this close.
  backend_->Close();
  backend_.reset();
}

void SocketIOClient::Connect() { Connect(settings_.url); }

void SocketIOClient::Connect(std::string url) { backend_->Connect(std::move(url)); }

void SocketIOClient::On(std::string event, EventHandler handler) {
  // Calling an empty std::function throws, so one is never stored.
  if (!handler) return;
  handlers_[std::move(event)].push_back(std::move(handler));
}

// Removes every handler of that name; there is no way to take off a single one.
void SocketIOClient::Off(const std::string& event) { handlers_.erase(event); }

void SocketIOClient::Emit(std::string_view event) { backend_->Emit(SocketIOPacket::EncodeEvent(event)); }

void SocketIOClient::Emit(std::string_view event, std::string_view argument) {
  backend_->Emit(SocketIOPacket::EncodeEvent(event, argument));
}

void SocketIOClient::Close() {
  // IsConnected turns false immediately, but the disconnect handlers wait for a later Pump to
  // deliver the notice.
  connected_ = false;
  backend_->Close();
}

size_t SocketIOClient::Pump() {
  backend_->Pump();
  backend_->notices().TakeAll(arrived_);
  // Counts the notices dispatched by this call; those handled by a nested Pump are in that call's
  // own result.
  size_t count = 0;
  // Handlers may emit, close or pump again; each notice is taken off the queue before its handlers run.
  while (!arrived_.empty()) {
    SocketNotice notice = std::move(arrived_.front());
    arrived_.pop_front();
    Dispatch(notice);
    ++count;
  }
  return count;
}

void SocketIOClient::Dispatch(SocketNotice& notice) {
  switch (notice.kind) {
    case SocketNotice::Kind::Connected:
      // Set before the handlers run, so IsConnected already gives the new state inside them.
      connected_ = true;
      Log::Info("socket: connected");
      // Iterates over a copy, since a handler may register another and reallocate the list. A
      // handler added this way first runs at the next such notice.
      for (const auto& h : std::vector(connectHandlers_)) RunGuarded("connect", h);
      return;
    case SocketNotice::Kind::Disconnected:
      connected_ = false;
      for (const auto& h : std::vector(disconnectHandlers_)) RunGuarded("disconnect", h, notice.text);
      return;
    case SocketNotice::Kind::Error:
      for (const auto& h : std::vector(errorHandlers_)) RunGuarded("error", h, notice.text);
      return;
    case SocketNotice::Kind::Event: {
      auto it = handlers_.find(notice.name);
      if (it == handlers_.end()) {
        // The key contains the event name, so that one unhandled event does not hide the report of
        // another.
        Log::DevOnce("socket-unhandled:" + notice.name, "socket: no handler for the event '" + notice.name + "'");
        return;
      }
      if (it->second.size() == 1) {
        EventHandler h = it->second.front();  // a copy: the handler may take itself off
        RunGuarded(notice.name, h, notice.text);
        return;
      }
      // The copy also keeps this round intact when a handler calls Off for its own event: the
      // remaining handlers still run this time.
      for (const auto& h : std::vector(it->second)) RunGuarded(notice.name, h, notice.text);
      return;
    }
  }
}

}  // namespace engine
