/*
 * Keeps one logged-in socket connection to the game server and carries requests out and answers
 * back. Update drives ConnectionCycle, which connects, logs in and recovers from a drop. Requests
 * go through Send, which holds them in outbox_ until the login is answered and notes an expected
 * answer in pending_. Answers to those requests are parsed, matched by TakePending, and then fill
 * the active screen, become a message for GameManager or pay coins. Catches also stay in
 * unconfirmed_ until a later answer shows they were read, and AfterLogin sends them again.
 */
#include "game/online/ServerManager.h"

#include <filesystem>
#include <random>

#include "engine/core/EngineAccess.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/net/SocketIOClient.h"
#include "engine/platform/Device.h"
#include "engine/platform/Localization.h"
#include "engine/platform/SettingsStore.h"
#include "game/core/GameManager.h"
#include "game/core/JsonHelper.h"
#include "game/core/PlayerData.h"
#include "game/online/RankingsManager.h"
#include "game/online/PlayGames.h"
#include "game/online/TournamentInGamePanel.h"
#include "game/online/TournamentPanel.h"

using SDS = ServerDataStructures;
using Ostrel::tournaments::TournamentInGamePanel;
using Ostrel::tournaments::TournamentPanel;

namespace {

// A log line shows enough of a payload to recognise it, never the whole of a large one.
std::string Preview(std::string_view payload) {
  constexpr size_t kMax = 200;
  std::string s(payload.substr(0, kMax));
  if (payload.size() > kMax) s += "... (" + std::to_string(payload.size()) + " bytes)";
  return s;
}

// The cast is needed because std::isspace is undefined for a negative char, which a byte of UTF-8
// text can be. Text of nothing but spaces comes out empty.
std::string Trimmed(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return std::string(text);
}

// An empty payload, null and the quoted word "null" count as no record, so a handler can tell
// "nothing found" from an answer it cannot read.
bool IsNoRecord(std::string_view payload) {
  std::string t = Trimmed(payload);
  return t.empty() || t == "null" || t == "\"null\"";
}

// A bare JSON array of records; nothing when the text is not an array.
template <class T>
std::optional<std::vector<T>> ReadList(const std::string& payload, std::string_view event) {
  // The array test comes first so that an unusable answer gives nullopt while [] still counts as a
  // list. Callers treat the two differently: nullopt goes to DropAnswer, an empty list is a real
  // answer.
  auto json = engine::ParseJson(payload);
  if (!json || !json->is_array()) {
    engine::Log::Warn("{}: the answer is not a list; dropped: {}", event, Preview(payload));
    return std::nullopt;
  }
  return JsonHelper::FromJson<T>(JsonHelper::fixJson(payload));
}

template <class T>
std::optional<T> ReadRecord(const std::string& payload, std::string_view event) {
  auto record = engine::FromJson<T>(payload);
  if (!record) engine::Log::Warn("{}: the answer is not a record; dropped: {}", event, Preview(payload));
  return record;
}

// Returns the first match that is active and enabled, or null. Handlers take null to mean that no
// screen is waiting and let the answer go.
template <class T, class Match>
T* FindActive(Match match) {
  for (T* c : engine::FindObjectsOfType<T>())
    if (c->isActiveAndEnabled() && match(*c)) return c;
  return nullptr;
}

}  // namespace

void ServerManager::Awake() {
  engine::DontDestroyOnLoad(gameObject());
  if (!RegisterInstance()) return;
  if (!socket_) socket_ = engine::Service<engine::SocketIOClient>();
}

std::shared_ptr<PlayerData> ServerManager::Profile() const {
  if (playerData) return playerData;
  PlayerDataManager* records = PlayerDataManager::instance();
  return records ? records->GetPlayerData() : nullptr;
}

void ServerManager::Start() {
  if (started_) return;
  started_ = true;
  engine::Log::Info("Server manager Start");
  if (!playerData) playerData = Profile();
  if (GameManager* hub = GameManager::Instance()) hub->SetServerLink(this);
  if (!socket_) {
    engine::Log::Error("no socket client: the game plays offline");
    return;
  }
  // Registered whatever the socket's state: a connection that is already up must still be heard.
  RegisterHandlers();
  if (!socket_->IsConnected()) socket_->Connect();
}

void ServerManager::RegisterHandlers() {
  if (handlersRegistered_) return;
  handlersRegistered_ = true;
  using Handler = void (ServerManager::*)(const std::string&);
  // Paired with kEvents by position: entry i handles event i, so a new event must be added to both
  // at the same place. The loop runs to the length of kEvents, and a shorter table here would be
  // read past its end.
  const Handler handlers[] = {
      &ServerManager::OnLoginPlayerResponse,
      &ServerManager::OnServerMessagesConnectedResponse,
      &ServerManager::OnServerFishRecordsResponse,
      &ServerManager::OnServerGlobalRankingResponse,
      &ServerManager::OnServerGetTournamentResponse,
      &ServerManager::OnServerGetTournamentParticipantsResponse,
      &ServerManager::OnServerGetTournamentPlayerParticipantResponse,
      &ServerManager::OnServerGetTournamentJoinMessageResponse,
      &ServerManager::OnServerGetPlayerMessagesSystemResponse,
      &ServerManager::OnServerCollectPlayerMessageSystemResponse,
  };
  // The callbacks go through a Ref and test it on each call, so an event that comes after this
  // manager is gone does nothing.
  engine::Ref<ServerManager> self(this);
  for (size_t i = 0; i < std::size(kEvents); ++i) {
    Handler h = handlers[i];
    socket_->On(kEvents[i], [self, h](const std::string& payload) {
      if (ServerManager* m = self.get()) (m->*h)(payload);
    });
  }
}

void ServerManager::OnDestroy() {
  // Ownership is read before the base OnDestroy runs, since that call may give up the instance. A
  // manager that is not the owner returns early: taking the handlers off or closing the socket
  // would cut off the one that is.
  bool owner = instance() == this;
  engine::SingleInstance<ServerManager>::OnDestroy();
  if (!owner || !socket_) return;
  if (handlersRegistered_)
    for (const char* e : kEvents) socket_->Off(e);
  if (socket_->IsConnected()) socket_->Close();
}

// ---------------------------------------------------------------------------------------------------------
// Identity

std::string ServerManager::GetPlayerId() const {
  engine::SignIn* signIn = Ostrel::GooglePlay::PlayGames::Service();
  if (signIn && signIn->isAuthenticated()) return signIn->playerId();
  auto* device = engine::Service<engine::Device>();
  return device ? device->uniqueId() : std::string();
}

// Without a signed-in account the server's number makes the name: 57 gives "Angler-57". The number
// -1 gives "-1" instead.
std::string ServerManager::GetPlayerName() const {
  engine::SignIn* signIn = Ostrel::GooglePlay::PlayGames::Service();
  if (signIn && signIn->isAuthenticated()) return signIn->displayName();
  if (playerInsertID == -1) return std::to_string(-1);
  return "Angler-" + std::to_string(playerInsertID);
}

std::string ServerManager::GetCountryCode() {
  auto* table = engine::Service<engine::Localization>();
  return table ? table->deviceLanguageCode() : std::string();
}

// Looks in memory, then in the settings store, and makes a token only when both are empty;
// StoreToken then saves it so that later runs send the same one.
std::string ServerManager::Token() {
  if (!token_.empty()) return token_;
  auto* store = engine::Service<engine::SettingsStore>();
  if (store) token_ = store->GetString(kTokenKey);
  if (token_.empty()) {
    if (tokenSource) {
      token_ = tokenSource();
    } else {
      // A secret: from the system's own random source, never the game's seeded one.
      std::random_device device;
      static constexpr char kHex[] = "0123456789abcdef";
      for (int i = 0; i < 32; ++i) {
        // The 32 random bytes become 64 hex digits, high half first: 0xa7 adds "a7".
        unsigned byte = device() & 0xffu;
        token_ += kHex[byte >> 4];
        token_ += kHex[byte & 0xf];
      }
    }
    StoreToken();
  }
  return token_;
}

void ServerManager::StoreToken() {
  auto* store = engine::Service<engine::SettingsStore>();
  // Update calls this every frame while a token is held, so an equal stored value returns before
  // anything is written.
  if (!store || token_.empty() || store->GetString(kTokenKey) == token_) return;
  store->SetString(kTokenKey, token_);
  store->Save();
  // The token proves who the player is: the store's file is the player's alone.
  std::error_code ec;
  std::filesystem::permissions(store->path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::replace, ec);
}

// ---------------------------------------------------------------------------------------------------------
// The connection

void ServerManager::Update() {
  // The hub comes with the first location, after the start scene that brings this manager.
  if (GameManager* hub = GameManager::Instance(); hub && hub->GetServer() != this) hub->SetServerLink(this);
  // A game reset deletes every stored key; the install keeps its token all the same.
  if (!token_.empty()) StoreToken();
  ConnectionCycle();
}

// Runs one step of the connection each frame. From a cold start, Connect is called once and
// isServerConnecting bars further calls; once connected, LoginPlayer sets isServerStartLogging;
// the answer sets isServerLogged, after which the method just watches for a drop. Nothing happens
// until the profile has a login type.
void ServerManager::ConnectionCycle() {
  std::shared_ptr<PlayerData> profile = Profile();
  if (!socket_ || !profile || profile->loginType == PlayerData::LoginType::None) return;
  bool connected = socket_->IsConnected();
  if (isServerLogged) {
    if (connected) return;
    ConnectionLost();
  } else if (isServerStartLogging && !connected) {
    // Dropped between the login and its answer: that login is lost, and the next connection logs in again.
    ++unansweredLogins_;
    ConnectionLost();
    if (unansweredLogins_ >= kMaxUnansweredLogins) {
      engine::Log::Error("{} logins went unanswered; no more are tried in this run", unansweredLogins_);
      isServerStartLogging = true;
    }
  }
  if (!isServerLogged) {
    if (!connected && !isServerConnecting) {
      isServerConnecting = true;
      socket_->Connect();
    }
    if (connected && !isServerStartLogging) {
      isServerConnecting = false;
      LoginPlayer();
    }
  }
}

// Resets the login state and forgets requests whose answers are lost. outbox_ and unconfirmed_ are
// kept, because AfterLogin sends both on the next connection.
void ServerManager::ConnectionLost() {
  isServerLogged = false;
  isServerStartLogging = false;
  // Answers to what was asked on that connection will not come; the screens ask again. A prize whose
  // collection went unanswered may be collected again: the server lists it while it is unpaid.
  pending_.clear();
  // Ids already paid stay in the set: asked {4, 7} with {4} paid leaves {4}, so 7 can be collected
  // again and 4 cannot.
  for (auto it = collectAsked_.begin(); it != collectAsked_.end();)
    it = collectPaid_.count(*it) ? std::next(it) : collectAsked_.erase(it);
}

void ServerManager::LoginPlayer() {
  isServerStartLogging = true;
  SDS::PlayerConnectData data;
  data.playerId = GetPlayerId();
  data.playerName = GetPlayerName();
  data.countryCode = GetCountryCode();
  if (auto* device = engine::Service<engine::Device>()) {
    data.version = device->applicationVersion();
    data.systemType = device->model();
  }
  data.playerToken = Token();
  auto text = engine::ToJson(data);
  if (!text) return;
  // The record carries the token: it is sent, never logged.
  engine::Log::Info("login to the server as {}", data.playerId);
  // Goes straight to the socket: Send would hold it in outbox_, which is not emptied until this
  // very login is answered. It is therefore not counted in sequence_.
  socket_->Emit("PLAYER_CONNECT", *text);
}

void ServerManager::OnLoginPlayerResponse(const std::string& payload) {
  engine::Log::Info("Login ID: {}", Preview(payload));
  // A second answer would change the player's number and run AfterLogin again, so one answer is
  // taken per login.
  if (!isServerStartLogging || isServerLogged) {
    engine::Log::Warn("a login answer that no login asked for; dropped");
    return;
  }
  int id = 0;
  std::string text = Trimmed(payload);
  // The number may come in quotes: both 57 and "57" give 57. Text that is no number gives 0, and
  // the login still counts as made.
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
  if (!OnlineLinks::ParseInteger(text, id)) id = 0;
  playerInsertID = id;
  if (std::shared_ptr<PlayerData> profile = Profile()) profile->playerName = GetPlayerName();
  // Must precede AfterLogin: Send would otherwise put each waiting request back into outbox_.
  isServerLogged = true;
  unansweredLogins_ = 0;
  AfterLogin();
}

void ServerManager::AfterLogin() {
  // Catches of a connection that dropped before the server showed it had read them go first, as they came.
  std::deque<SentCatch> again;
  // Swapped out first because Emit appends to unconfirmed_ again. The text goes out as it was
  // first built, so a repeated catch has the same catchId.
  again.swap(unconfirmed_);
  for (SentCatch& c : again) Emit(c.event, c.argument, true);
  std::deque<Outgoing> waiting;
  // Swapped for the same reason: if the socket drops midway, Send pushes the rest into outbox_
  // while this loop runs over its own list.
  waiting.swap(outbox_);
  for (Outgoing& o : waiting) Send(std::move(o));
}

// ---------------------------------------------------------------------------------------------------------
// Sending

void ServerManager::Send(Outgoing out) {
  if (!socket_) return;
  // While logged out or disconnected, a request waits unbuilt in outbox_; when the queue is full,
  // the oldest gives way to the newest.
  if (!isServerLogged || !socket_->IsConnected()) {
    if (outbox_.size() >= kMaxWaitingSends) {
      engine::Log::Warn("{} sends are waiting for the server; the oldest, \"{}\", is dropped", outbox_.size(),
                        outbox_.front().event);
      outbox_.pop_front();
    }
    outbox_.push_back(std::move(out));
    return;
  }
  std::optional<std::string> argument;
  // The payload is built at the moment of sending, so a request that waited carries the identity
  // and profile of now. A null build sends the event without an argument; a builder that returns
  // nullopt cancels the request.
  if (out.build) {
    argument = out.build();
    if (!argument) return;
  }
  Emit(out.event, argument, out.isCatch);
  if (!out.answer.empty()) {
    // Emit has just raised sequence_, so the entry holds this request's own number; TakePending
    // uses it to confirm the catches sent before it.
    pending_.push_back({out.answer, out.key, sequence_});
    // A server that never answers must not make the list grow without end.
    if (pending_.size() > 64) pending_.pop_front();
  }
}

// Numbers each event and keeps a copy of a catch until the answer to a later request confirms it.
// Past kMaxWaitingSends the oldest copy is given up and will not be sent again.
void ServerManager::Emit(const std::string& event, const std::optional<std::string>& argument, bool isCatch) {
  ++sequence_;
  if (argument) socket_->Emit(event, *argument);
  else socket_->Emit(event);
  if (isCatch && argument) {
    unconfirmed_.push_back({event, *argument, sequence_});
    if (unconfirmed_.size() > kMaxWaitingSends) unconfirmed_.pop_front();
  }
}

// Claims the oldest request waiting for this answer, with the same key if one is given, and
// returns that request's key. nullopt means nothing matched, and callers then ignore the answer.
std::optional<std::string> ServerManager::TakePending(const std::string& answer, const std::optional<std::string>& key) {
  for (auto it = pending_.begin(); it != pending_.end(); ++it) {
    if (it->answer != answer || (key && it->key != *key)) continue;
    // Key and number are copied out because erase invalidates the iterator. With catches sent as 5
    // and 8 and this request as 7, its answer confirms 5 and leaves 8 waiting.
    std::string found = it->key;
    uint64_t upTo = it->sentUpTo;
    pending_.erase(it);
    // The server answers in the order it reads: whatever went before this request has reached it.
    while (!unconfirmed_.empty() && unconfirmed_.front().sequence <= upTo) unconfirmed_.pop_front();
    return found;
  }
  engine::Log::Warn("{}: an answer that no request of this connection asked for{}; dropped", answer,
                    key ? " (\"" + Preview(*key) + "\")" : std::string());
  return std::nullopt;
}

// Frees the slot of an unusable answer; left in place, it would be matched to the next answer of
// that kind. Catches are not confirmed here, unlike in TakePending.
void ServerManager::DropAnswer(const std::string& answer) {
  // Answers come in the order of their requests: an unusable one still answers the oldest.
  for (auto it = pending_.begin(); it != pending_.end(); ++it)
    if (it->answer == answer) {
      pending_.erase(it);
      return;
    }
}

// Wraps a finished record for Send. The lambda owns a copy, since the request may wait in outbox_
// after the caller returns; mutable hands that copy to ToJson as non-const.
template <class R>
static std::function<std::optional<std::string>()> Json(R record) {
  return [record]() mutable { return engine::ToJson(record); };
}

// Two 64-bit draws give 32 hex digits, lowest digit first: a draw of 0x2a adds "a2" and then
// fourteen zeros.
std::string ServerManager::NewCatchId() const {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id;
  for (int part = 0; part < 2; ++part) {
    uint64_t bits = engine::Random::NextBits();
    for (int i = 0; i < 16; ++i, bits >>= 4) id += kHex[bits & 0xf];
  }
  return id;
}

// Copies the facts of the catch and gives it an id once, when it is reported. The player's
// identity is left for the request's builder to fill in.
SDS::PlayerFishData ServerManager::FishData(const PlayerDataManager::CatchFish& fish) const {
  SDS::PlayerFishData d;
  d.fishId = fish.gameFishIndex;
  d.fishWeight = fish.weight;
  d.country = fish.country;
  d.location = fish.location;
  d.baitUniqueid = fish.baitOrLureUniqueId;
  d.catchId = NewCatchId();
  return d;
}

void ServerManager::SendPlayerDataServer() {
  engine::Ref<ServerManager> self(this);
  // The profile is read when the request is sent, so one that waited reports the newest totals. It
  // expects no answer and is not marked as a catch, so a copy lost with the connection is not
  // repeated.
  Send({"PLAYER_DATA", [self]() -> std::optional<std::string> {
          ServerManager* m = self.get();
          std::shared_ptr<PlayerData> p = m ? m->Profile() : nullptr;
          if (!p) return std::nullopt;
          SDS::PlayerDataData d;
          d.playerId = m->GetPlayerId();
          d.playerName = m->GetPlayerName();
          d.silverCoins = p->playerSilverCoins;
          d.goldCoins = static_cast<int32_t>(p->playerGoldCoins);
          d.vipAccount = p->isVipAccount;
          d.playerLevel = p->playerLevel;
          d.totalFish = p->totalFish;
          d.totalFishWeight = p->totalFishWeight;
          return engine::ToJson(d);
        }});
}

void ServerManager::SendFishToServer(const PlayerDataManager::CatchFish& fish) {
  GameManager* hub = GameManager::Instance();
  if (hub && hub->tutorialManager.get()) return;
  engine::Ref<ServerManager> self(this);
  // The catch is copied now because `fish` may be gone by the time a waiting request is built.
  SDS::PlayerFishData d = FishData(fish);
  Send({"PLAYER_CAUGHT_FISH",
        [self, d]() mutable -> std::optional<std::string> {
          ServerManager* m = self.get();
          if (!m) return std::nullopt;
          d.playerId = m->GetPlayerId();
          d.playerName = m->GetPlayerName();
          d.countryCode = GetCountryCode();
          return engine::ToJson(d);
        },
        "", "", true});
}

// Place and bait are not part of this record, unlike in SendFishToServer. Tournament and goal are
// fixed at the call, so a catch that waits still counts for the goal it was made under.
void ServerManager::SendTournamentFishToServer(const PlayerDataManager::CatchFish& fish, int tournamentId, int goalIndex) {
  engine::Ref<ServerManager> self(this);
  SDS::PlayerTournamentFishData d;
  d.tournamentId = tournamentId;
  d.fishId = fish.gameFishIndex;
  d.fishWeight = fish.weight;
  d.goalIndex = goalIndex;
  d.catchId = NewCatchId();
  Send({"PLAYER_CAUGHT_TOURNAMENT_FISH",
        [self, d]() mutable -> std::optional<std::string> {
          ServerManager* m = self.get();
          if (!m) return std::nullopt;
          d.playerId = m->GetPlayerId();
          d.playerName = m->GetPlayerName();
          d.countryCode = GetCountryCode();
          return engine::ToJson(d);
        },
        "", "", true});
}

void ServerManager::GetFishRecords() { Send({"GET_FISH_RECORDS", nullptr, "ON_GET_FISH_RECORDS"}); }

void ServerManager::GetGlobalRanking(int startRow, int limit) {
  SDS::GlobalRanking r;
  r.startRow = startRow;
  r.limit = limit;
  Send({"PLAYER_GET_GLOBAL_RANKING", Json(r), "ON_GET_GLOBAL_RANKING"});
}

namespace {
std::function<std::optional<std::string>()> TournamentRequest(engine::Ref<ServerManager> self, std::string type, int id,
                                                              int goal) {
  return [self, type, id, goal]() -> std::optional<std::string> {
    ServerManager* m = self.get();
    if (!m) return std::nullopt;
    SDS::GetTournamentData d;
    d.tournamentType = type;
    d.tournamentId = id;
    d.playerId = m->GetPlayerId();
    d.goalIndex = goal;
    return engine::ToJson(d);
  };
}
}  // namespace

// No tournament id is given, so -1 goes out and the type serves as the key; the answer is matched
// by its TYPE.
void ServerManager::GetTournament(const std::string& tournamentType) {
  Send({"PLAYER_GET_TOURNAMENT_DATA", TournamentRequest(this, tournamentType, -1, 0), "ON_GET_TOURNAMENT", tournamentType});
}

void ServerManager::GetTournamentParticipants(const std::string& tournamentType, int tournamentId, int goalIndex) {
  Send({"PLAYER_GET_TOURNAMENT_PARTICIPANTS_DATA", TournamentRequest(this, tournamentType, tournamentId, goalIndex),
        "ON_GET_TOURNAMENT_PARTICIPANTS", std::to_string(tournamentId)});
}

void ServerManager::GetTournamentPlayerParticipant(const std::string& tournamentType, int tournamentId, int goalIndex) {
  Send({"PLAYER_GET_TOURNAMENT_PLAYER_PARTICIPANT_DATA", TournamentRequest(this, tournamentType, tournamentId, goalIndex),
        "ON_GET_TOURNAMENT_PLAYER_PARTICIPANT", std::to_string(tournamentId)});
}

void ServerManager::JoinTournament(int tournamentId, int coinsType, int joinPrize) {
  engine::Ref<ServerManager> self(this);
  auto build = [self, tournamentId, coinsType, joinPrize]() -> std::optional<std::string> {
    ServerManager* m = self.get();
    if (!m) return std::nullopt;
    SDS::JoinTournamentData d;
    d.tournamentId = tournamentId;
    d.playerId = m->GetPlayerId();
    d.playerName = m->GetPlayerName();
    d.countryCode = GetCountryCode();
    d.coinTypeIndex = coinsType;
    d.joinPrize = joinPrize;
    return engine::ToJson(d);
  };
  // The answer's fee must be the one asked for: the key holds the coin kind and the fee.
  Send({"PLAYER_JOIN_TOURNAMENT_DATA", build, "ON_JOIN_TOURNAMENT_MESSAGE",
        std::to_string(coinsType) + ":" + std::to_string(joinPrize)});
}

void ServerManager::GetPlayerMessagesSystem() {
  engine::Ref<ServerManager> self(this);
  Send({"PLAYER_GET_PLAYER_MESSAGES",
        [self]() -> std::optional<std::string> {
          ServerManager* m = self.get();
          if (!m) return std::nullopt;
          return m->GetPlayerId();
        },
        "SERVER_PLAYER_MESSAGES"});
}

// Two sets guard the prize. offeredMessages_ holds ids the server has listed for this player, and
// collectAsked_ holds ids whose collection was requested; insert reports a repeat, so a double
// press sends one request. ConnectionLost takes unpaid ids out again.
void ServerManager::CollectPlayerMessagesSystem(int messageId) {
  if (!offeredMessages_.count(messageId)) {
    engine::Log::Warn("message {} was never offered to this player; not collected", messageId);
    return;
  }
  if (!collectAsked_.insert(messageId).second) {
    engine::Log::Info("message {} is already being collected", messageId);
    return;
  }
  std::string id = std::to_string(messageId);
  Send({"PLAYER_COLLECT_PLAYER_MESSAGES", [id]() -> std::optional<std::string> { return id; },
        "SERVER_COLLECT_PLAYER_MESSAGES", id});
}

// ---------------------------------------------------------------------------------------------------------
// Answers

void ServerManager::OnServerMessagesConnectedResponse(const std::string& payload) {
  engine::Log::Info("Server message: {}", Preview(payload));
  GameManager* hub = GameManager::Instance();
  if (!hub) return;
  auto record = ReadRecord<SDS::ServerMessage>(payload, "SERVER_MESSAGES");
  if (!record) return;
  SDS::ServerMessage m = SDS::ServerMessage::FromJsonText(payload);
  // Join results and prizes answer the player's own requests; pushed unasked they would move coins.
  if (m.messageType != "PLAYER_SET_FISH_RECORD_POPUP" && m.messageType != "PLAYER_CAUGHT_FISH") {
    engine::Log::Warn("SERVER_MESSAGES: a message of type \"{}\" is not one the server may push; dropped",
                      Preview(m.messageType));
    return;
  }
  hub->AddServerMessage(m);
}

void ServerManager::OnServerGetTournamentJoinMessageResponse(const std::string& payload) {
  engine::Log::Info("Server message: {}", Preview(payload));
  GameManager* hub = GameManager::Instance();
  auto record = ReadRecord<SDS::ServerMessage>(payload, "ON_JOIN_TOURNAMENT_MESSAGE");
  if (!record) return DropAnswer("ON_JOIN_TOURNAMENT_MESSAGE");
  if (!hub) return;
  SDS::ServerMessage m = SDS::ServerMessage::FromJsonText(payload);
  if (m.messageType == "PLAYER_IS_SUCCESS_TOURNAMENT_JOIN") {
    // A success must echo the request: coin kind 1 with a fee of 200 waits under "1:200", so an
    // answer with "1" and "150" finds no match and is dropped.
    if (!TakePending("ON_JOIN_TOURNAMENT_MESSAGE", m.param1 + ":" + m.param2)) return;
  } else if (m.messageType == "PLAYER_IS_OVERSIZE_PARTICIPANTS_TOURNAMENT_JOIN" ||
             m.messageType == "PLAYER_IS_ALLREADY_EXIST_ON_TOURNAMENT_JOIN") {
    if (!TakePending("ON_JOIN_TOURNAMENT_MESSAGE", std::nullopt)) return;
  } else {
    engine::Log::Warn("ON_JOIN_TOURNAMENT_MESSAGE: \"{}\" is not a join result; dropped", Preview(m.messageType));
    return DropAnswer("ON_JOIN_TOURNAMENT_MESSAGE");
  }
  hub->AddServerMessage(m);
}

void ServerManager::OnServerFishRecordsResponse(const std::string& payload) {
  engine::Log::Info("Server message: {}", Preview(payload));
  auto list = ReadList<SDS::FishRecordData>(payload, "ON_GET_FISH_RECORDS");
  if (!list) return DropAnswer("ON_GET_FISH_RECORDS");
  if (!TakePending("ON_GET_FISH_RECORDS", std::nullopt)) return;
  using Ostrel::rankings::GlobalRecords;
  if (GlobalRecords* screen = FindActive<GlobalRecords>([](GlobalRecords&) { return true; }))
    screen->FillGlobalRecords(*list);
}

void ServerManager::OnServerGlobalRankingResponse(const std::string& payload) {
  engine::Log::Info("Server message: {}", Preview(payload));
  auto list = ReadList<SDS::GlobalRankingData>(payload, "ON_GET_GLOBAL_RANKING");
  if (!list) return DropAnswer("ON_GET_GLOBAL_RANKING");
  if (!TakePending("ON_GET_GLOBAL_RANKING", std::nullopt)) return;
  using Ostrel::rankings::GlobalRanking;
  if (GlobalRanking* screen = FindActive<GlobalRanking>([](GlobalRanking&) { return true; }))
    screen->FillGlobalRanking(*list);
}

void ServerManager::OnServerGetTournamentResponse(const std::string& payload) {
  engine::Log::Info("Server message: {}", Preview(payload));
  GameManager* hub = GameManager::Instance();
  bool none = IsNoRecord(payload);
  if (none) engine::Log::Info("Nie znaleziono turnieju!");
  SDS::TournamentData record;
  if (!none) {
    auto read = ReadRecord<SDS::TournamentData>(payload, "ON_GET_TOURNAMENT");
    if (!read) return DropAnswer("ON_GET_TOURNAMENT");
    record = *read;
    // Type, id and coin kind must be usable or the answer is dropped; a negative fee or count is
    // raised to 0 and the record kept.
    if (record.TYPE != "DAILY" && record.TYPE != "QUICK") {
      engine::Log::Warn("ON_GET_TOURNAMENT: a tournament of type \"{}\"; dropped", Preview(record.TYPE));
      return DropAnswer("ON_GET_TOURNAMENT");
    }
    if (record.ID <= 0) {
      engine::Log::Warn("ON_GET_TOURNAMENT: a tournament without an id; dropped");
      return DropAnswer("ON_GET_TOURNAMENT");
    }
    // What a tournament adds up must never run below nothing.
    if (record.ENTRY_FEE < 0 || record.PARTICIPANTS_COUNT < 0) {
      engine::Log::Warn("ON_GET_TOURNAMENT: a fee of {} and {} participants; read as 0", record.ENTRY_FEE,
                        record.PARTICIPANTS_COUNT);
      record.ENTRY_FEE = std::max(0, record.ENTRY_FEE);
      record.PARTICIPANTS_COUNT = std::max(0, record.PARTICIPANTS_COUNT);
    }
    if (record.COIN_TYPE != 0 && record.COIN_TYPE != 1) {
      engine::Log::Warn("ON_GET_TOURNAMENT: coin kind {} is neither silver nor gold; dropped", record.COIN_TYPE);
      return DropAnswer("ON_GET_TOURNAMENT");
    }
  }
  // With no record there is no TYPE to match, so the oldest request is taken and its key tells
  // which card or panel the result belongs to.
  auto asked = TakePending("ON_GET_TOURNAMENT", none ? std::nullopt : std::optional<std::string>(record.TYPE));
  if (!asked || !hub) return;
  // With a screen open the result goes to the card of that type. Otherwise it goes to the in-game
  // panel, and currentTournament changes just when such a panel is active.
  if (hub->IsScreenOpen()) {
    TournamentPanel* card =
        FindActive<TournamentPanel>([&](TournamentPanel& c) { return c.TypeName() == *asked; });
    if (!card) return;
    if (none) card->ClearPanel();
    else card->Setup(record);
    return;
  }
  TournamentInGamePanel* panel =
      FindActive<TournamentInGamePanel>([&](TournamentInGamePanel& p) { return p.tournamentData.TYPE == *asked; });
  if (!panel) return;
  if (none) hub->currentTournament.Reset();
  else hub->currentTournament = record;
  panel->Setup();
}

void ServerManager::OnServerGetTournamentParticipantsResponse(const std::string& payload) {
  engine::Log::Info("Server message: {}", Preview(payload));
  auto list = ReadList<SDS::TournamentParticipantData>(payload, "ON_GET_TOURNAMENT_PARTICIPANTS");
  if (!list) return DropAnswer("ON_GET_TOURNAMENT_PARTICIPANTS");
  // The first row decides the tournament and rows with another id are removed: ids 12, 12, 15
  // leave two rows. An empty list names no tournament, so it gets no key and matches the oldest
  // request.
  std::optional<std::string> key;
  if (!list->empty()) {
    int id = list->front().TOURNAMENT_ID;
    key = std::to_string(id);
    size_t before = list->size();
    std::erase_if(*list, [id](const SDS::TournamentParticipantData& p) { return p.TOURNAMENT_ID != id; });
    if (list->size() != before)
      engine::Log::Warn("ON_GET_TOURNAMENT_PARTICIPANTS: {} rows of other tournaments dropped", before - list->size());
  }
  auto asked = TakePending("ON_GET_TOURNAMENT_PARTICIPANTS", key);
  if (!asked) return;
  // The id comes from the request's key rather than the rows, so an empty list still reaches its
  // panel.
  int id = 0;
  OnlineLinks::ParseInteger(*asked, id);
  if (TournamentPanel* card = FindActive<TournamentPanel>(
          [id](TournamentPanel& c) { return c.currentTournamentData && c.currentTournamentData->ID == id; })) {
    card->FillParticipantsList(*list);
    return;
  }
  if (TournamentInGamePanel* panel =
          FindActive<TournamentInGamePanel>([id](TournamentInGamePanel& p) { return p.tournamentData.ID == id; }))
    panel->FillParticipantsList(*list);
}

void ServerManager::OnServerGetTournamentPlayerParticipantResponse(const std::string& payload) {
  engine::Log::Info("Server message: {}", Preview(payload));
  if (IsNoRecord(payload)) {
    // Not taking part: the panels stay as they are.
    TakePending("ON_GET_TOURNAMENT_PLAYER_PARTICIPANT", std::nullopt);
    return;
  }
  auto record = ReadRecord<SDS::TournamentParticipantData>(payload, "ON_GET_TOURNAMENT_PLAYER_PARTICIPANT");
  if (!record) return DropAnswer("ON_GET_TOURNAMENT_PLAYER_PARTICIPANT");
  if (!TakePending("ON_GET_TOURNAMENT_PLAYER_PARTICIPANT", std::to_string(record->TOURNAMENT_ID))) return;
  if (record->PLAYER_ID != GetPlayerId()) {
    engine::Log::Warn("ON_GET_TOURNAMENT_PLAYER_PARTICIPANT: the standing of another player; dropped");
    return;
  }
  int id = record->TOURNAMENT_ID;
  if (TournamentPanel* card = FindActive<TournamentPanel>(
          [id](TournamentPanel& c) { return c.currentTournamentData && c.currentTournamentData->ID == id; })) {
    card->AddPlayerOverParticipantsList(*record);
    return;
  }
  if (TournamentInGamePanel* panel =
          FindActive<TournamentInGamePanel>([id](TournamentInGamePanel& p) { return p.tournamentData.ID == id; }))
    panel->AddPlayerOverParticipantsList(*record);
}

void ServerManager::OnServerGetPlayerMessagesSystemResponse(const std::string& payload) {
  engine::Log::Info("Server message: {}", Preview(payload));
  auto list = ReadList<SDS::PlayerMessageSystemData>(payload, "SERVER_PLAYER_MESSAGES");
  if (!list) return DropAnswer("SERVER_PLAYER_MESSAGES");
  if (!TakePending("SERVER_PLAYER_MESSAGES", std::nullopt)) return;
  GameManager* hub = GameManager::Instance();
  if (!hub) return;
  std::string me = GetPlayerId();
  for (const SDS::PlayerMessageSystemData& stored : *list) {
    // An empty PLAYER_ID is accepted; a filled one must be this player's. An unsuitable message is
    // skipped and the rest of the list still goes through.
    if (stored.TYPE != "TOURNAMENT_PRIZE" || stored.ID <= 0 || (!stored.PLAYER_ID.empty() && stored.PLAYER_ID != me)) {
      engine::Log::Warn("SERVER_PLAYER_MESSAGES: message {} (\"{}\") is not a prize of this player; dropped", stored.ID,
                        Preview(stored.TYPE));
      continue;
    }
    if (collectPaid_.count(stored.ID)) continue;
    offeredMessages_.insert(stored.ID);
    hub->AddServerMessage(SDS::ServerMessage::FromPlayerMessage(stored));
  }
}

void ServerManager::OnServerCollectPlayerMessageSystemResponse(const std::string& payload) {
  auto record = ReadRecord<SDS::PlayerMessageSystemData>(payload, "SERVER_COLLECT_PLAYER_MESSAGES");
  if (!record) return DropAnswer("SERVER_COLLECT_PLAYER_MESSAGES");
  // Coins are paid just against a collection asked for on this connection, matched by message id.
  if (!TakePending("SERVER_COLLECT_PLAYER_MESSAGES", std::to_string(record->ID))) return;
  if (record->TYPE != "TOURNAMENT_PRIZE") return;
  // Recorded before the coins are added: insert fails for an id seen before, so a repeated answer
  // pays nothing more.
  if (!collectPaid_.insert(record->ID).second) {
    engine::Log::Warn("prize {} is already paid; not paid again", record->ID);
    return;
  }
  double amount = 0;
  if (!OnlineLinks::ParseFloat(record->PARAMS1, amount) || amount < 0) {
    engine::Log::Warn("prize {}: the amount \"{}\" is not a number of coins; nothing paid", record->ID,
                      Preview(record->PARAMS1));
    return;
  }
  int kind = 0;
  if (!record->PARAMS2.empty() && (!OnlineLinks::ParseInteger(record->PARAMS2, kind) || (kind != 0 && kind != 1))) {
    engine::Log::Warn("prize {}: the coin kind \"{}\" is neither silver nor gold; nothing paid", record->ID,
                      Preview(record->PARAMS2));
    return;
  }
  // The kind is cast straight to CoinsType, so that enum must keep the numbers 0 and 1 the server
  // sends. An empty PARAMS2 has left it at 0.
  if (std::shared_ptr<PlayerData> profile = Profile())
    profile->AddSubPlayerCoins(static_cast<GameManager::CoinsType>(kind), static_cast<float>(amount));
}
