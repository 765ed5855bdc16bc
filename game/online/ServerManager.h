#pragma once
// The game's one client of the game server. It keeps the Socket.IO connection through the engine's socket
// client, logs the player in with the install's secret token, sends the totals, catches, record, ranking,
// tournament and message requests, and hands each answer to the screen or panel that asked for it.
//
// What reaches the server, and in what order: the login goes first on every connection; anything sent
// while the player is not logged in waits in order and follows the login. A catch stays on hand until an
// answer to a later request shows that the server has read past it; after a lost connection such catches
// go again, with their catch id, so the server counts each once.
//
// Every value the server sends is checked before use: an answer nobody asked for, or one for another
// tournament, type or player, is dropped with a log line.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/SingleInstance.h"
#include "game/core/HubLinks.h"
#include "game/core/OnlineLinks.h"
#include "game/core/PlayerDataManager.h"
#include "game/core/ServerDataStructures.h"

class PlayerData;
namespace engine {
class SocketIOClient;
class SettingsStore;
}  // namespace engine

class ServerManager : public engine::SingleInstance<ServerManager>, public ServerLink, public CatchReportLink {
 public:
  using SDS = ServerDataStructures;

  static ServerManager* Instance() { return instance(); }

  ENGINE_TYPE_NAME("ServerManager")
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // The profile the login names and prizes are paid into: the records' own.
  std::shared_ptr<PlayerData> playerData;
  bool isServerConnecting = false;
  bool isServerLogged = false;
  bool isServerStartLogging = false;
  int32_t playerInsertID = -1;

  bool GetIsLogged() const { return isServerLogged; }
  // The Play Games id while signed in, else the device's id.
  std::string GetPlayerId() const;
  // The Play Games name while signed in, else "-1" before the first login answer and "Angler-<n>" after it.
  std::string GetPlayerName() const;
  // The device's language code, as the player's country.
  static std::string GetCountryCode();

  // The stored settings' key of the install's token.
  static constexpr std::string_view kTokenKey = "ServerPlayerToken";
  // Logins sent on connections that dropped before their answer, after which no more are tried this run.
  static constexpr int kMaxUnansweredLogins = 3;
  static constexpr size_t kMaxWaitingSends = 500;

  // Sending. Each builds its record when it goes out.
  void SendPlayerDataServer() override;
  void SendFishToServer(const PlayerDataManager::CatchFish& fish) override;
  void GetFishRecords();
  void GetGlobalRanking(int startRow, int limit);
  void GetTournament(const std::string& tournamentType);
  void GetTournamentParticipants(const std::string& tournamentType, int tournamentId, int tournamentGoalIndex);
  void GetTournamentPlayerParticipant(const std::string& tournamentType, int tournamentId, int tournamentGoalIndex);
  void JoinTournament(int tournamentId, int coinsType, int joinPrize);
  void SendTournamentFishToServer(const PlayerDataManager::CatchFish& fish, int tournamentId, int goalIndex);
  void GetPlayerMessagesSystem() override;
  // Asks once per message id; a second press, or an id the player was never offered, sends nothing.
  void CollectPlayerMessagesSystem(int messageId) override;

  // The answers, as the socket client hands them over (public for tests).
  void OnLoginPlayerResponse(const std::string& payload);
  void OnServerMessagesConnectedResponse(const std::string& payload);
  void OnServerFishRecordsResponse(const std::string& payload);
  void OnServerGlobalRankingResponse(const std::string& payload);
  void OnServerGetTournamentResponse(const std::string& payload);
  void OnServerGetTournamentParticipantsResponse(const std::string& payload);
  void OnServerGetTournamentPlayerParticipantResponse(const std::string& payload);
  void OnServerGetTournamentJoinMessageResponse(const std::string& payload);
  void OnServerGetPlayerMessagesSystemResponse(const std::string& payload);
  void OnServerCollectPlayerMessageSystemResponse(const std::string& payload);

  // The socket client in use: the engine's, unless a test gave its own before the manager started.
  engine::SocketIOClient* socket() const { return socket_; }
  void UseSocket(engine::SocketIOClient* socket) { socket_ = socket; }
  // Where the token comes from when the install has none yet (tests give a fixed one).
  std::function<std::string()> tokenSource;
  // Sends waiting for the login, and catches not yet known to have reached the server.
  size_t waitingSends() const { return outbox_.size(); }
  size_t unconfirmedCatches() const { return unconfirmed_.size(); }

  static constexpr const char* kEvents[] = {
      "LOGIN_RESPONSE",
      "SERVER_MESSAGES",
      "ON_GET_FISH_RECORDS",
      "ON_GET_GLOBAL_RANKING",
      "ON_GET_TOURNAMENT",
      "ON_GET_TOURNAMENT_PARTICIPANTS",
      "ON_GET_TOURNAMENT_PLAYER_PARTICIPANT",
      "ON_JOIN_TOURNAMENT_MESSAGE",
      "SERVER_PLAYER_MESSAGES",
      "SERVER_COLLECT_PLAYER_MESSAGES",
  };

 private:
  // A send that goes out once the player is logged in.
  struct Outgoing {
    std::string event;
    std::function<std::optional<std::string>()> build;  // the argument; nothing: sent bare
    std::string answer;                                 // the answer it asks for, "" for none
    std::string key;                                    // what the answer must match (a type, an id)
    bool isCatch = false;
  };
  struct Pending {
    std::string answer;
    std::string key;
    uint64_t sentUpTo = 0;  // every send up to this one was read by the server once this answer comes
  };
  struct SentCatch {
    std::string event;
    std::string argument;
    uint64_t sequence = 0;
  };

  void RegisterHandlers();
  void ConnectionCycle();
  void LoginPlayer();
  void ConnectionLost();
  void Send(Outgoing out);
  void Emit(const std::string& event, const std::optional<std::string>& argument, bool isCatch);
  void AfterLogin();
  // The oldest request waiting for `answer` whose key is `key` (the oldest of all with `key` empty); its
  // key, or nothing when no such request was made.
  std::optional<std::string> TakePending(const std::string& answer, const std::optional<std::string>& key);
  void DropAnswer(const std::string& answer);
  std::string Token();
  void StoreToken();
  std::string NewCatchId() const;
  SDS::PlayerFishData FishData(const PlayerDataManager::CatchFish& fish) const;
  std::shared_ptr<PlayerData> Profile() const;

  engine::SocketIOClient* socket_ = nullptr;
  bool handlersRegistered_ = false;
  bool started_ = false;
  int unansweredLogins_ = 0;
  std::string token_;
  std::deque<Outgoing> outbox_;
  std::deque<Pending> pending_;
  std::deque<SentCatch> unconfirmed_;
  uint64_t sequence_ = 0;
  std::set<int> offeredMessages_;   // stored messages the server listed for this player
  std::set<int> collectAsked_;
  std::set<int> collectPaid_;
};
