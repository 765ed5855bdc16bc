#pragma once
// Every record that travels to or from the game server, member by member in the order and under the names
// the server knows. Received records are read leniently: a missing member or one of the wrong type keeps
// the record's default.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Fields.h"

struct ServerDataStructures {
  // ---- Sent by the game ----

  struct PlayerConnectData {
    std::string playerId, playerName, countryCode, version, systemType;
    // The install's own secret: the server binds a player id to the first token it sees with it, so no
    // one else can log in as that player. Never logged or shown.
    std::string playerToken;
    void Visit(engine::FieldVisitor& v);
  };

  struct PlayerDataData {
    std::string playerId, playerName;
    float silverCoins = 0;
    int32_t goldCoins = 0;
    bool vipAccount = false;
    int32_t playerLevel = 0;
    int32_t totalFish = 0;
    float totalFishWeight = 0;
    void Visit(engine::FieldVisitor& v);
  };

  struct PlayerFishData {
    std::string playerId, playerName, countryCode;
    int32_t fishId = -1;
    float fishWeight = 0;
    std::string country, location, baitUniqueid;
    // The catch's own id: a report sent again after a lost connection is counted once.
    std::string catchId;
    void Visit(engine::FieldVisitor& v);
  };

  struct GlobalRanking {
    int32_t startRow = 0, limit = 0;
    void Visit(engine::FieldVisitor& v);
  };

  struct GetTournamentData {
    std::string tournamentType;
    int32_t tournamentId = -1;
    std::string playerId;
    int32_t goalIndex = 0;
    void Visit(engine::FieldVisitor& v);
  };

  struct JoinTournamentData {
    int32_t tournamentId = 0;
    std::string playerId, playerName, countryCode;
    int32_t coinTypeIndex = 0;
    int32_t joinPrize = 0;
    void Visit(engine::FieldVisitor& v);
  };

  struct PlayerTournamentFishData {
    int32_t tournamentId = 0;
    std::string playerId, playerName, countryCode;
    int32_t fishId = -1;
    float fishWeight = 0;
    int32_t goalIndex = 0;
    std::string catchId;  // as in PlayerFishData
    void Visit(engine::FieldVisitor& v);
  };

  // ---- Received by the game ----

  struct PlayerMessageSystemData;

  struct ServerMessage {
    std::string messageType;
    std::string param1, param2, param3, param4;
    int32_t collectMessageId = 0;

    ServerMessage() = default;
    // Reads the type and the four parameters from the server's JSON; the collection id stays 0.
    static ServerMessage FromJsonText(std::string_view text);
    // A stored message: its type, first parameter, coin kind (param2) and its id to collect it by.
    static ServerMessage FromPlayerMessage(const PlayerMessageSystemData& stored);
    void Visit(engine::FieldVisitor& v);
  };

  struct FishRecordData {
    std::string PLAYER_ID, PLAYER_NAME, COUNTRY_CODE;
    int32_t FISH_ID = -1;
    float FISH_WEIGHT = 0;
    std::string COUNTRY_NAME, LOCATION_NAME, BAIT_UNIQUEID;
    double TIME = 0;
    void Visit(engine::FieldVisitor& v);
  };

  struct GlobalRankingData {
    std::string PLAYER_ID, PLAYER_NAME, PLAYER_COUNTRY_CODE;
    int32_t TOTAL_FISH = 0;
    float TOTAL_FISH_WEIGHT = 0;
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
    // The coin kind of the entry fee and of the prize pool (GameManager::CoinsType); a server that does
    // not send it runs silver tournaments.
    int32_t COIN_TYPE = 0;

    void Visit(engine::FieldVisitor& v);
    void Reset() { *this = TournamentData{}; }
    bool IsNone() const { return ID == 0 && TYPE.empty(); }
    // TIME_END as a count of seconds that fits 32 bits: a larger or negative value is held at the edge.
    int32_t SecondsLeft() const;
  };

  struct TournamentParticipantData {
    int32_t ID = 0;
    int32_t TOURNAMENT_ID = 0;
    std::string PLAYER_ID, PLAYER_NAME, COUNTRY_CODE;
    int32_t FISH_COUNT = 0;
    float FISH_WEIGHT = 0;
    int32_t FISH_ID = -1;
    int32_t PLAYER_POSITION = 0;
    void Visit(engine::FieldVisitor& v);
  };

  struct PlayerMessageSystemData {
    int32_t ID = 0;
    std::string PLAYER_ID, TYPE, PARAMS1;
    // The coin kind of a prize ("0" silver, "1" gold); a server that does not send it pays silver.
    std::string PARAMS2;
    void Visit(engine::FieldVisitor& v);
  };
};
