#include "game/core/ServerDataStructures.h"

#include "engine/core/Json.h"

using engine::Field;

ServerDataStructures::ServerMessage ServerDataStructures::ServerMessage::FromJsonText(std::string_view text) {
  ServerMessage read;
  engine::FromJsonOverwrite(text, read);
  ServerMessage m;
  m.messageType = std::move(read.messageType);
  m.param1 = std::move(read.param1);
  m.param2 = std::move(read.param2);
  m.param3 = std::move(read.param3);
  m.param4 = std::move(read.param4);
  return m;
}

void ServerDataStructures::ServerMessage::Visit(engine::FieldVisitor& v) {
  Field(v, "messageType", messageType);
  Field(v, "param1", param1);
  Field(v, "param2", param2);
  Field(v, "param3", param3);
  Field(v, "param4", param4);
  Field(v, "collectMessageId", collectMessageId);
}

void ServerDataStructures::TournamentData::Visit(engine::FieldVisitor& v) {
  Field(v, "ID", ID);
  Field(v, "TYPE", TYPE);
  Field(v, "GOAL_INDEX", GOAL_INDEX);
  Field(v, "ENTRY_FEE", ENTRY_FEE);
  Field(v, "TIME_END", TIME_END);
  Field(v, "COUNTRY_NAME", COUNTRY_NAME);
  Field(v, "LOCATION_INDEX", LOCATION_INDEX);
  Field(v, "PARTICIPANTS_COUNT", PARTICIPANTS_COUNT);
}
