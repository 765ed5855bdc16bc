/*
 * Translates between wire text and packets for the two layered protocols: an outer engine digit,
 * then a socket packet with its own type digit. Receiving goes through ParseEngine first, and the
 * data of a message packet then goes to ParseSocket; ParseOpen reads the handshake. The encoders
 * write both digits at once, so an event starts with 42. Parsers return nullopt for malformed
 * input rather than throwing, and nothing here keeps state between calls.
 */
#include "engine/net/SocketIOPacket.h"

#include <cmath>

namespace engine {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

void SetError(std::string* error, std::string_view what) {
  // Callers may pass null when they do not need the reason.
  if (error) error->assign(what);
}

// Seconds from a member given in milliseconds; the fallback when it is absent or not a usable number.
double Milliseconds(const Json& object, const char* name, double fallbackSeconds) {
  // Example: 25000 gives 25.0 seconds, while "25000" as a string, -1 or a missing member gives the
  // fallback.
  auto it = object.find(name);
  if (it == object.end() || !it->is_number()) return fallbackSeconds;
  double ms = it->get<double>();
  // A day bounds both: past that a server's number is a fault, and a heartbeat that long is no heartbeat.
  if (!std::isfinite(ms) || ms < 0 || ms > 86400000.0) return fallbackSeconds;
  return ms / 1000.0;
}

// Whether the text is one JSON object, checked without building it.
bool IsJsonObject(std::string_view text) {
  size_t first = text.find_first_not_of(" \t\r\n");
  // The first character is checked before the full parse, so plain text and arrays are turned away
  // cheaply. Json::accept then validates the rest without throwing.
  if (first == std::string_view::npos || text[first] != '{') return false;
  return Json::accept(text.begin(), text.end());
}

void AppendEventHead(std::string& out, std::string_view event) {
  // The 4 is the engine's message type and the 2 the socket event type. The array is left open for
  // the caller to add an argument and the closing bracket.
  out += "42[";
  JsonTextWriter::AppendQuoted(out, event);
}

}  // namespace

std::optional<EnginePacket> SocketIOPacket::ParseEngine(std::string_view frame) {
  // The range check has to precede the cast, so that only digits 0 to 6 become a type.
  if (frame.empty() || frame[0] < '0' || frame[0] > '6') return std::nullopt;
  EnginePacket p;
  p.type = static_cast<EnginePacket::Type>(frame[0] - '0');
  p.data = frame.substr(1);
  return p;
}

std::optional<EngineOpen> SocketIOPacket::ParseOpen(std::string_view data) {
  auto j = ParseJson(data);
  if (!j || !j->is_object()) return std::nullopt;
  auto sid = j->find("sid");
  // The session id is the one member that must be present; the others fall back to the defaults in
  // EngineOpen.
  if (sid == j->end() || !sid->is_string() || sid->get_ref<const std::string&>().empty()) return std::nullopt;
  EngineOpen open;
  open.sid = sid->get<std::string>();
  open.pingInterval = Milliseconds(*j, "pingInterval", open.pingInterval);
  open.pingTimeout = Milliseconds(*j, "pingTimeout", open.pingTimeout);
  // Milliseconds lets 0 through, but an interval of 0 gives no usable heartbeat, so the whole
  // handshake is refused.
  if (open.pingInterval <= 0) return std::nullopt;
  auto max = j->find("maxPayload");
  if (max != j->end() && max->is_number()) {
    double bytes = max->get<double>();
    // Bounds are checked before the cast because converting an out-of-range double to an integer
    // is undefined. A fraction is cut off, and an unusable value leaves the default.
    if (std::isfinite(bytes) && bytes >= 1 && bytes < 1e15) open.maxPayload = static_cast<size_t>(bytes);
  }
  return open;
}

// Reads left to right with i as the cursor: type, attachment count, namespace, acknowledgement id,
// payload. For 2/chat,17["move",1] that is an event, namespace /chat, id 17 and the array. All
// parts after the type are optional here, and the check at the end decides which payload each type
// needs.
std::optional<SocketPacket> SocketIOPacket::ParseSocket(std::string_view data, std::string* error) {
  if (data.empty() || data[0] < '0' || data[0] > '6') {
    SetError(error, "unknown packet type");
    return std::nullopt;
  }
  SocketPacket p;
  p.type = static_cast<SocketPacket::Type>(data[0] - '0');
  size_t i = 1;
  if (p.type == SocketPacket::Type::BinaryEvent || p.type == SocketPacket::Type::BinaryAck) {
    size_t start = i;
    while (i < data.size() && IsDigit(data[i])) ++i;
    // Binary types need at least one digit and then a dash, as in 51-["img"]. The count is checked
    // for form but not stored.
    if (i == start || i >= data.size() || data[i] != '-') {
      SetError(error, "bad attachment count");
      return std::nullopt;
    }
    ++i;
  }
  if (i < data.size() && data[i] == '/') {
    // The namespace runs to the comma, which is skipped. Without a comma the rest of the text is
    // the namespace, and no id or payload follows.
    size_t comma = data.find(',', i);
    p.nsp.assign(data.substr(i, comma == std::string_view::npos ? std::string_view::npos : comma - i));
    i = comma == std::string_view::npos ? data.size() : comma + 1;
  }
  if (i < data.size() && IsDigit(data[i])) {
    uint64_t id = 0;
    size_t digits = 0;
    while (i < data.size() && IsDigit(data[i])) {
      // 19 digits always fit in 64 bits; a longer id is no id a server of ours sends.
      if (++digits > 19) {
        SetError(error, "acknowledgement id too long");
        return std::nullopt;
      }
      id = id * 10 + static_cast<uint64_t>(data[i] - '0');
      ++i;
    }
    p.id = id;
  }
  if (i < data.size()) {
    auto j = ParseJson(data.substr(i));
    if (!j) {
      SetError(error, "payload is not JSON");
      return std::nullopt;
    }
    p.data = std::move(*j);
  }
  bool valid = false;
  // Later code relies on this check: an accepted event is a non-empty array whose first element is
  // the name as a string. Acknowledgements need an array but may be empty.
  switch (p.type) {
    case SocketPacket::Type::Connect: valid = p.data.is_null() || p.data.is_object(); break;
    case SocketPacket::Type::Disconnect: valid = p.data.is_null(); break;
    case SocketPacket::Type::ConnectError: valid = p.data.is_string() || p.data.is_object(); break;
    case SocketPacket::Type::Event:
    case SocketPacket::Type::BinaryEvent:
      valid = p.data.is_array() && !p.data.empty() && p.data[0].is_string();
      break;
    case SocketPacket::Type::Ack:
    case SocketPacket::Type::BinaryAck: valid = p.data.is_array(); break;
  }
  if (!valid) {
    SetError(error, "payload does not fit the packet type");
    return std::nullopt;
  }
  return p;
}

std::string SocketIOPacket::EncodeEvent(std::string_view event) {
  std::string out;
  // Room for the 42[ prefix, the quotes and the bracket; escaped characters may still make the
  // string grow.
  out.reserve(event.size() + 8);
  AppendEventHead(out, event);
  out += ']';
  return out;
}

std::string SocketIOPacket::EncodeEvent(std::string_view event, std::string_view argument) {
  std::string out;
  out.reserve(event.size() + argument.size() + 16);
  AppendEventHead(out, event);
  out += ',';
  // An object goes as it was written (it parsed, so it is valid JSON); anything else as a string.
  if (IsJsonObject(argument)) {
    out.append(argument);
  } else {
    JsonTextWriter::AppendQuoted(out, argument);
  }
  out += ']';
  return out;
}

std::string SocketIOPacket::EncodeConnect(std::string_view nsp) {
  std::string out = "40";
  // The root namespace is implied by leaving it out: "/" gives 40, while /chat gives 40/chat, with
  // the trailing comma.
  if (nsp != "/") {
    out.append(nsp);
    out += ',';
  }
  return out;
}

// Returns strings without their quotes and everything else as JSON text, so "hi" arrives as hi and
// {"x":1} unchanged in content. A bare event gives an empty string, the same as an empty string
// argument; arguments after the first are ignored.
std::string SocketIOPacket::ArgumentText(const SocketPacket& event) {
  if (!event.data.is_array() || event.data.size() < 2) return {};
  const Json& first = event.data[1];
  if (first.is_string()) return first.get<std::string>();
  return Dump(first);
}

// The view points into the packet's own string, so it must not outlive the packet or a change to
// its data. An empty view means there is no name.
std::string_view SocketIOPacket::EventName(const SocketPacket& event) {
  if (!event.data.is_array() || event.data.empty() || !event.data[0].is_string()) return {};
  return event.data[0].get_ref<const std::string&>();
}

std::string SocketIOPacket::Dump(const Json& value) {
  // An indent of -1 writes everything on one line. The replace handler substitutes invalid UTF-8,
  // where the default handler would throw.
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace engine
