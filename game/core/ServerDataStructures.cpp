/*
 * Ties the members of the server records to the names they travel under, and builds a
 * ServerMessage from either of two sources. Each Visit pairs a quoted name with a member, so a
 * member can be renamed in C++ while its string has to stay as the server knows it. Message text
 * goes through FromJsonText and a stored message through FromPlayerMessage; only the second yields
 * an id to collect by. QuickMessagePopup later shows param1 of a tournament prize and sends that
 * id back when the button is pressed.
 */
#include "game/core/ServerDataStructures.h"

#include <limits>

#include "engine/core/Json.h"

using engine::Field;
using SDS = ServerDataStructures;

// playerToken is visited like the other members, so printing this record through its visitor would
// put the token in the output.
void SDS::PlayerConnectData::Visit(engine::FieldVisitor& v) {
  Field(v, "playerId", playerId);
  Field(v, "playerName", playerName);
  Field(v, "countryCode", countryCode);
  Field(v, "version", version);
  Field(v, "systemType", systemType);
  Field(v, "playerToken", playerToken);
}

void SDS::PlayerDataData::Visit(engine::FieldVisitor& v) {
  Field(v, "playerId", playerId);
  Field(v, "playerName", playerName);
  Field(v, "silverCoins", silverCoins);
  Field(v, "goldCoins", goldCoins);
  Field(v, "vipAccount", vipAccount);
  Field(v, "playerLevel", playerLevel);
  Field(v, "totalFish", totalFish);
  Field(v, "totalFishWeight", totalFishWeight);
}

void SDS::PlayerFishData::Visit(engine::FieldVisitor& v) {
  Field(v, "playerId", playerId);
  Field(v, "playerName", playerName);
  Field(v, "countryCode", countryCode);
  Field(v, "fishId", fishId);
  Field(v, "fishWeight", fishWeight);
  Field(v, "country", country);
  Field(v, "location", location);
  Field(v, "baitUniqueid", baitUniqueid);
  Field(v, "catchId", catchId);
}

void SDS::GlobalRanking::Visit(engine::FieldVisitor& v) {
  Field(v, "startRow", startRow);
  Field(v, "limit", limit);
}

// An unset tournamentId is -1 here but 0 in JoinTournamentData, so the two records do not share
// one mark for "no tournament".
void SDS::GetTournamentData::Visit(engine::FieldVisitor& v) {
  Field(v, "tournamentType", tournamentType);
  Field(v, "tournamentId", tournamentId);
  Field(v, "playerId", playerId);
  Field(v, "goalIndex", goalIndex);
}

void SDS::JoinTournamentData::Visit(engine::FieldVisitor& v) {
  Field(v, "tournamentId", tournamentId);
  Field(v, "playerId", playerId);
  Field(v, "playerName", playerName);
  Field(v, "countryCode", countryCode);
  Field(v, "coinTypeIndex", coinTypeIndex);
  Field(v, "joinPrize", joinPrize);
}

void SDS::PlayerTournamentFishData::Visit(engine::FieldVisitor& v) {
  Field(v, "tournamentId", tournamentId);
  Field(v, "playerId", playerId);
  Field(v, "playerName", playerName);
  Field(v, "countryCode", countryCode);
  Field(v, "fishId", fishId);
  Field(v, "fishWeight", fishWeight);
  Field(v, "goalIndex", goalIndex);
  Field(v, "catchId", catchId);
}

// Visit also lists collectMessageId, so reading straight into the result would let the text set
// it. The text is read into a scratch record and just the five strings are moved on: with param1
// "50" and collectMessageId 7 in the text, the result has param1 "50" and id 0.
SDS::ServerMessage SDS::ServerMessage::FromJsonText(std::string_view text) {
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

// ID becomes collectMessageId, the value CollectButton passes to the server. PLAYER_ID is not
// carried over, and param3 and param4 stay empty.
SDS::ServerMessage SDS::ServerMessage::FromPlayerMessage(const PlayerMessageSystemData& stored) {
  ServerMessage m;
  m.messageType = stored.TYPE;
  m.param1 = stored.PARAMS1;
  m.param2 = stored.PARAMS2;
  m.collectMessageId = stored.ID;
  return m;
}

void SDS::ServerMessage::Visit(engine::FieldVisitor& v) {
  Field(v, "messageType", messageType);
  Field(v, "param1", param1);
  Field(v, "param2", param2);
  Field(v, "param3", param3);
  Field(v, "param4", param4);
  Field(v, "collectMessageId", collectMessageId);
}

void SDS::FishRecordData::Visit(engine::FieldVisitor& v) {
  Field(v, "PLAYER_ID", PLAYER_ID);
  Field(v, "PLAYER_NAME", PLAYER_NAME);
  Field(v, "COUNTRY_CODE", COUNTRY_CODE);
  Field(v, "FISH_ID", FISH_ID);
  Field(v, "FISH_WEIGHT", FISH_WEIGHT);
  Field(v, "COUNTRY_NAME", COUNTRY_NAME);
  Field(v, "LOCATION_NAME", LOCATION_NAME);
  Field(v, "BAIT_UNIQUEID", BAIT_UNIQUEID);
  Field(v, "TIME", TIME);
}

void SDS::GlobalRankingData::Visit(engine::FieldVisitor& v) {
  Field(v, "PLAYER_ID", PLAYER_ID);
  Field(v, "PLAYER_NAME", PLAYER_NAME);
  Field(v, "PLAYER_COUNTRY_CODE", PLAYER_COUNTRY_CODE);
  Field(v, "TOTAL_FISH", TOTAL_FISH);
  Field(v, "TOTAL_FISH_WEIGHT", TOTAL_FISH_WEIGHT);
}

// IsNone looks at ID and TYPE alone, so a fresh record that receives neither still counts as no
// tournament, whatever else was filled in.
void SDS::TournamentData::Visit(engine::FieldVisitor& v) {
  Field(v, "ID", ID);
  Field(v, "TYPE", TYPE);
  Field(v, "GOAL_INDEX", GOAL_INDEX);
  Field(v, "ENTRY_FEE", ENTRY_FEE);
  Field(v, "TIME_END", TIME_END);
  Field(v, "COUNTRY_NAME", COUNTRY_NAME);
  Field(v, "LOCATION_INDEX", LOCATION_INDEX);
  Field(v, "PARTICIPANTS_COUNT", PARTICIPANTS_COUNT);
  Field(v, "COIN_TYPE", COIN_TYPE);
}

// Both limits are tested on the 64-bit value before the cast, which would otherwise change a
// number that does not fit. 3000000000 gives 2147483647, while 3600 and -5 come back unchanged, so
// a caller can still get a negative count.
int32_t SDS::TournamentData::SecondsLeft() const {
  if (TIME_END > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (TIME_END < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(TIME_END);
}

void SDS::TournamentParticipantData::Visit(engine::FieldVisitor& v) {
  Field(v, "ID", ID);
  Field(v, "TOURNAMENT_ID", TOURNAMENT_ID);
  Field(v, "PLAYER_ID", PLAYER_ID);
  Field(v, "PLAYER_NAME", PLAYER_NAME);
  Field(v, "COUNTRY_CODE", COUNTRY_CODE);
  Field(v, "FISH_COUNT", FISH_COUNT);
  Field(v, "FISH_WEIGHT", FISH_WEIGHT);
  Field(v, "FISH_ID", FISH_ID);
  Field(v, "PLAYER_POSITION", PLAYER_POSITION);
}

// PARAMS1 and PARAMS2 are text even when they hold a number or a coin kind; FromPlayerMessage
// copies them as they are, without parsing.
void SDS::PlayerMessageSystemData::Visit(engine::FieldVisitor& v) {
  Field(v, "ID", ID);
  Field(v, "PLAYER_ID", PLAYER_ID);
  Field(v, "TYPE", TYPE);
  Field(v, "PARAMS1", PARAMS1);
  Field(v, "PARAMS2", PARAMS2);
}
