/*
 * Splits a server address into security, host and port, and refuses what does not fit with a
 * reason for the log. Parse cuts off the scheme, then the path, then separates host from port,
 * with a branch of its own for bracketed IPv6. HostHeader puts the parts together again.
 */
#include "engine/net/SocketUrl.h"

#include <charconv>

namespace engine {

namespace {

// The result serves as the left side of a comma expression, so a caller can set the reason and
// return nullopt in one statement.
bool Fail(std::string* error, std::string_view why) {
  if (error) error->assign(why);
  return false;
}

// Folds the case of `a` alone, so `b` must be given in lower case.
bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
    if (x != b[i]) return false;
  }
  return true;
}

bool IsHostChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_';
}

bool IsIPv4(std::string_view h) {
  int parts = 0;
  size_t i = 0;
  while (i <= h.size()) {
    size_t dot = h.find('.', i);
    std::string_view part = h.substr(i, dot == std::string_view::npos ? std::string_view::npos : dot - i);
    unsigned value = 0;
    auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
    if (part.empty() || part.size() > 3 || ec != std::errc() || end != part.data() + part.size() || value > 255)
      return false;
    ++parts;
    if (dot == std::string_view::npos) break;
    i = dot + 1;
  }
  return parts == 4;
}

}  // namespace

std::optional<SocketUrl> SocketUrl::Parse(std::string_view url, std::string* error) {
  SocketUrl u;
  size_t schemeEnd = url.find("://");
  if (schemeEnd == std::string_view::npos) return Fail(error, "the address has no scheme"), std::nullopt;
  std::string_view scheme = url.substr(0, schemeEnd);
  if (EqualsNoCase(scheme, "wss") || EqualsNoCase(scheme, "https")) {
    u.secure = true;
  } else if (!EqualsNoCase(scheme, "ws") && !EqualsNoCase(scheme, "http")) {
    return Fail(error, "the scheme is not ws, wss, http or https"), std::nullopt;
  }
  std::string_view rest = url.substr(schemeEnd + 3);
  size_t pathStart = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, pathStart);
  std::string_view path = pathStart == std::string_view::npos ? std::string_view() : rest.substr(pathStart);
  // A lone "/" passes; "/game" or "?x=1" does not.
  if (!path.empty() && path != "/") return Fail(error, "the address has a path or query of its own"), std::nullopt;
  if (authority.find('@') != std::string_view::npos) return Fail(error, "the address carries a user name"), std::nullopt;

  std::string_view portText;
  if (!authority.empty() && authority[0] == '[') {
    size_t close = authority.find(']');
    if (close == std::string_view::npos) return Fail(error, "an IPv6 address lacks its ']'"), std::nullopt;
    // For "[::1]:8080" the bracket closes at 4, the host is "::1" and the rest ":8080", which
    // leaves "8080" as the port.
    std::string_view h = authority.substr(1, close - 1);
    for (char c : h) {
      bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
      if (!hex && c != ':' && c != '.') return Fail(error, "the IPv6 address is not one"), std::nullopt;
    }
    if (h.find(':') == std::string_view::npos) return Fail(error, "the IPv6 address is not one"), std::nullopt;
    u.host.assign(h);
    u.hostIsAddress = true;
    std::string_view after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after[0] != ':') return Fail(error, "junk after the IPv6 address"), std::nullopt;
      portText = after.substr(1);
      if (portText.empty()) return Fail(error, "the port is empty"), std::nullopt;
    }
  } else {
    // Splits at the first colon, so in "host:1:2" the port text is "1:2", which fails the number
    // check below.
    size_t colon = authority.find(':');
    std::string_view h = authority.substr(0, colon);
    if (colon != std::string_view::npos) {
      portText = authority.substr(colon + 1);
      if (portText.empty()) return Fail(error, "the port is empty"), std::nullopt;
    }
    for (char c : h) {
      if (!IsHostChar(c)) return Fail(error, "the host name has characters a host name cannot have"), std::nullopt;
    }
    u.host.assign(h);
    u.hostIsAddress = IsIPv4(h);
  }
  if (u.host.empty() || u.host.size() > 253) return Fail(error, "the host is missing or too long"), std::nullopt;

  u.port = u.secure ? 443 : 80;
  if (!portText.empty()) {
    unsigned port = 0;
    auto [end, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
    // The whole text must be digits: "80x" stops early and is refused. The range check makes the
    // narrowing below lossless.
    if (ec != std::errc() || end != portText.data() + portText.size() || port == 0 || port > 65535)
      return Fail(error, "the port is not a number from 1 to 65535"), std::nullopt;
    u.port = static_cast<uint16_t>(port);
  }
  return u;
}

std::string SocketUrl::HostHeader() const {
  // The host is stored without brackets, so a colon in it marks IPv6: "::1" with port 8080 gives
  // "[::1]:8080". The port is written even when it is the scheme's default.
  bool v6 = host.find(':') != std::string::npos;
  std::string h = v6 ? "[" + host + "]" : host;
  return h + ":" + std::to_string(port);
}

}  // namespace engine
