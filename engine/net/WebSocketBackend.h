#pragma once
// The socket client's network backend: a WebSocket (plain or TLS, with the certificate and the host name
// checked) on Boost.Beast, run on a thread of its own. Nothing of Boost or OpenSSL shows here.
#include <memory>
#include <string>

#include "engine/net/SocketBackend.h"

namespace engine {

class WebSocketBackend final : public SocketBackend {
 public:
  explicit WebSocketBackend(SocketIOSettings settings);
  ~WebSocketBackend() override;
  WebSocketBackend(const WebSocketBackend&) = delete;
  WebSocketBackend& operator=(const WebSocketBackend&) = delete;

  void Connect(std::string url) override;
  void Emit(std::string frame) override;
  void Close() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
