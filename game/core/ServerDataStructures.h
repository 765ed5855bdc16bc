#pragma once
// Server records that reach the hub. The server client adds the rest of the protocol's records.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Fields.h"

struct ServerDataStructures {
  struct ServerMessage {
    std::string messageType;
    std::string param1, param2, param3, param4;
    int32_t collectMessageId = 0;

    ServerMessage() = default;
    // Reads the type and the four parameters from the server's JSON; the collection id stays 0.
    static ServerMessage FromJsonText(std::string_view text);
    void Visit(engine::FieldVisitor& v);
  };

  struct TournamentData {
    int32_t ID = 0;
    std::string TYPE;
    int32_t GOAL_INDEX = 0;
    int32_t ENTRY_FEE = 0;
    int64_t TIME_END = 0;  // seconds still left
    std::string COUNTRY_NAME;
    int32_t LOCATION_INDEX = 0;
    int32_t PARTICIPANTS_COUNT = 0;

    void Visit(engine::FieldVisitor& v);
    void Reset() { *this = TournamentData{}; }
    bool IsNone() const { return ID == 0 && TYPE.empty(); }
  };
};
