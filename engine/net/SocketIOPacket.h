#pragma once
// The two packet layers a Socket.IO server speaks over one WebSocket text message: the Engine.IO packet
// (open, close, ping, pong, message, ...) and, inside a message, the Socket.IO packet (namespace connect,
// event, connect error, ...). Parsing never throws: text a server sends is never trusted.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Json.h"

namespace engine {

struct EnginePacket {
  enum class Type : uint8_t { Open = 0, Close = 1, Ping = 2, Pong = 3, Message = 4, Upgrade = 5, Noop = 6 };
  Type type = Type::Noop;
  std::string_view data;  // points into the parsed frame
};

// What the server's open packet announces about the session.
struct EngineOpen {
  std::string sid;
  double pingInterval = 25.0;  // seconds
  double pingTimeout = 20.0;   // seconds
  size_t maxPayload = 1000000; // bytes the server takes in one packet
};

struct SocketPacket {
  enum class Type : uint8_t {
    Connect = 0, Disconnect = 1, Event = 2, Ack = 3, ConnectError = 4, BinaryEvent = 5, BinaryAck = 6
  };
  Type type = Type::Event;
  std::string nsp = "/";
  std::optional<uint64_t> id;  // an acknowledgement id
  Json data;                   // null when the packet carries none
};

class SocketIOPacket {
 public:
  // An Engine.IO packet from one WebSocket text message; nothing when the text is not one.
  static std::optional<EnginePacket> ParseEngine(std::string_view frame);
  // The open packet's JSON; nothing when it lacks a session id or its numbers are out of range.
  static std::optional<EngineOpen> ParseOpen(std::string_view data);
  // A Socket.IO packet from an Engine.IO message's data; nothing (and `error` says why) when malformed.
  static std::optional<SocketPacket> ParseSocket(std::string_view data, std::string* error = nullptr);

  // A whole WebSocket text message carrying an event, ready to send. With an argument the text goes as a
  // JSON object when it parses as one, else as a JSON string.
  static std::string EncodeEvent(std::string_view event);
  static std::string EncodeEvent(std::string_view event, std::string_view argument);
  static std::string EncodeConnect(std::string_view nsp = "/");

  // The text a handler receives for an event's first argument: a string's content, any other value's JSON
  // text, and an empty text when there is none.
  static std::string ArgumentText(const SocketPacket& event);
  // An event's name; empty when the packet is not a well-formed event.
  static std::string_view EventName(const SocketPacket& event);

  // JSON text that never throws on text that is not valid UTF-8 (bad bytes become U+FFFD).
  static std::string Dump(const Json& value);
};

}  // namespace engine
