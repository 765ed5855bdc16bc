// The hub's dispatch of the server's short messages: notices, the entry fee of a confirmed join, and other
// participants' catches for the in-game tournament panel.
#include "engine/core/Log.h"
#include "game/core/Fish.h"
#include "game/core/GameManager.h"
#include "game/core/OnlineLinks.h"
#include "game/core/PlayerData.h"

namespace {

// These three numbers choose a style in AddQuickMessage. The refused and successful joins share
// style 6, so the red tag around a refusal is what sets it apart.
constexpr int kRecordBeatenStyle = 5;
constexpr int kJoinResultStyle = 6;
constexpr int kPrizeStyle = 7;

// The text goes between the tags as it is: Coloured("red", "Full") gives <color=red>Full</color>.
std::string Coloured(std::string_view colour, std::string_view text) {
  return "<color=" + std::string(colour) + ">" + std::string(text) + "</color>";
}

}  // namespace

// The type is compared as an exact string, so the spellings below, "ALLREADY" included, must stay
// as the sender writes them. One message takes at most one branch; a type that matches none is
// ignored without a log line.
void GameManager::AddServerMessage(const ServerDataStructures::ServerMessage& serverMessage) {
  const std::string& type = serverMessage.messageType;
  if (type == "PLAYER_SET_FISH_RECORD_POPUP") {
    AddRecordBeatenMessage(serverMessage);
  } else if (type == "PLAYER_IS_OVERSIZE_PARTICIPANTS_TOURNAMENT_JOIN") {
    AddQuickMessage(kJoinResultStyle, Coloured("red", GetTranslateText("Tournaments/TOURNAMENT_OVERSIZE_PARTICIPANTS_MESSAGE")));
  } else if (type == "PLAYER_IS_ALLREADY_EXIST_ON_TOURNAMENT_JOIN") {
    AddQuickMessage(kJoinResultStyle,
                    Coloured("red", GetTranslateText("Tournaments/TOURNAMENT_IS_ALLREADY_JOINED_PARTICIPANTS_MESSAGE")));
  } else if (type == "PLAYER_IS_SUCCESS_TOURNAMENT_JOIN") {
    // The notice goes out before the fee is read, so a join with an unusable fee still shows as
    // successful while the debit is skipped.
    AddQuickMessage(kJoinResultStyle, GetTranslateText("Tournaments/TOURNAMENT_SUCCESSFULLY_JOINED_PARTICIPANTS_MESSAGE"));
    // param1 holds the coin kind and param2 the amount.
    int kind = 0, fee = 0;
    bool parsed = OnlineLinks::ParseInteger(serverMessage.param1, kind) && OnlineLinks::ParseInteger(serverMessage.param2, fee);
    // A fee below 0 would pay the player for joining; a kind outside the two coins has no balance.
    if (!parsed || fee < 0 || (kind != static_cast<int>(CoinsType::Silver) && kind != static_cast<int>(CoinsType::Gold))) {
      // At most 16 characters of each parameter are logged, so a long text cannot swell the log.
      engine::Log::Warn("tournament join confirmed without a usable fee (\"{}\", \"{}\"): nothing debited",
                        serverMessage.param1.substr(0, 16), serverMessage.param2.substr(0, 16));
      return;
    }
    // The amount is signed, so a fee of 50 goes in as -50. Without player data nothing is debited.
    if (playerData) playerData->AddSubPlayerCoins(static_cast<CoinsType>(kind), -static_cast<float>(fee));
  } else if (type == "TOURNAMENT_PRIZE") {
    // The notice gets its own shared copy of the message, because the reference passed in need not
    // outlive this call.
    AddQuickMessage(kPrizeStyle, GetTranslateText("Tournaments/TOURNAMENT_GET_PRIZE_MESSAGE"), {},
                    std::make_shared<ServerDataStructures::ServerMessage>(serverMessage));
  } else if (type == "PLAYER_CAUGHT_FISH") {
    // The cast gives null both when there is no panel and when the component is not a
    // TournamentPanelLink; the catch is then dropped.
    if (auto* panel = dynamic_cast<TournamentPanelLink*>(tournamentInGamePanel.get())) panel->AddPlayerFishCaught(serverMessage);
  }
}

// param1 is the species, param2 the new weight, param3 the name of the other player and param4 the
// old weight. All three numbers must parse before any text is built.
void GameManager::AddRecordBeatenMessage(const ServerDataStructures::ServerMessage& m) {
  int speciesId = 0;
  double newWeight = 0, oldWeight = 0;
  if (!OnlineLinks::ParseWhole(m.param1, speciesId) || !OnlineLinks::ParseFloat(m.param4, oldWeight) ||
      !OnlineLinks::ParseFloat(m.param2, newWeight)) {
    engine::Log::Error("Error parse message from server");
    return;
  }
  // The null test stands last because it indexes the list, which is valid only once both range
  // tests have passed.
  if (speciesId < 0 || static_cast<size_t>(speciesId) >= GameFish.size() || !GameFish[static_cast<size_t>(speciesId)]) {
    // No species to name or show: the notice would say nothing true.
    engine::Log::Warn("a beaten-record message names species {}, which the game does not have; dropped", speciesId);
    return;
  }
  const Fish& fish = *GameFish[static_cast<size_t>(speciesId)];
  std::string name = fish.GetTranslateName();
  std::string text = GetTranslateText("Messages/GLOBAL_BEATED_FISH_MESSAGE");
  // Each call works on the text the previous one returned; a placeholder that the translation
  // lacks changes nothing.
  text = ReplacePlaceholder(std::move(text), "<species>", Coloured("#00ff00", name));
  text = ReplacePlaceholder(std::move(text), "<fishWeight>", Coloured("#00ff00", ConvertWeight(static_cast<float>(newWeight), "F2")));
  text = ReplacePlaceholder(std::move(text), "<oponentName>", Coloured("#FF7500", OnlineLinks::ShownPlayerName(m.param3)));
  text = ReplacePlaceholder(std::move(text), "<oldFishWeight>",
                            Coloured("#FF7500", ConvertWeight(static_cast<float>(oldWeight), "F2")));
  AddQuickMessage(kRecordBeatenStyle, text, fish.icon);
  engine::Log::Info("Add message from serwer:{}, {}", name, text);
}
