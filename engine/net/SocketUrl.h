#pragma once
// A game server's address as the deployment writes it: ws:// or wss:// (http:// and https:// are taken
// as the same), a host and an optional port. Socket.IO's request path is fixed; the default namespace is
// the only one, so an address with a path of its own is refused rather than silently connected elsewhere.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct SocketUrl {
  bool secure = false;
  std::string host;        // without brackets for an IPv6 address
  uint16_t port = 0;
  bool hostIsAddress = false;  // an IPv4 or IPv6 literal: certificates are checked against the address

  static constexpr std::string_view kTarget = "/socket.io/?EIO=4&transport=websocket";

  // Nothing (and `error` says why) for an address that is not one of ours.
  static std::optional<SocketUrl> Parse(std::string_view url, std::string* error = nullptr);
  // "host:port" as the Host header wants it.
  std::string HostHeader() const;
};

}  // namespace engine
