#pragma once
// What the catch panel and the hub's message dispatch call in the online services, which come later in the
// build: the server connection registers with the hub (SetServerLink), the in-game tournament panel as the
// hub's tournamentInGamePanel. While a receiver is absent its calls do nothing.
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

#include "engine/ui/RichText.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerDataManager.h"
#include "game/core/ServerDataStructures.h"

class CatchReportLink {
 public:
  virtual ~CatchReportLink() = default;
  // "PLAYER_CAUGHT_FISH": a fish put into a keep net.
  virtual void SendFishToServer(const PlayerDataManager::CatchFish& fish) = 0;
};

class TournamentPanelLink {
 public:
  virtual ~TournamentPanelLink() = default;
  // Every fish landed while the panel exists, whatever then becomes of it.
  virtual void SendFishTournament(const PlayerDataManager::CatchFish& fish) = 0;
  // Another participant's catch, to show as a short notice.
  virtual void AddPlayerFishCaught(const ServerDataStructures::ServerMessage& message) = 0;
};

namespace OnlineLinks {

// The catch panel's report of a kept fish.
inline void ReportKeptFish(const PlayerDataManager::CatchFish& fish) {
  GameManager* hub = GameManager::Instance();
  if (auto* server = hub ? dynamic_cast<CatchReportLink*>(hub->GetServer()) : nullptr) server->SendFishToServer(fish);
}

// The catch panel's report of a landed fish to the running tournament.
inline void ReportTournamentFish(const PlayerDataManager::CatchFish& fish) {
  GameManager* hub = GameManager::Instance();
  if (auto* panel = hub ? dynamic_cast<TournamentPanelLink*>(hub->GetSetTournamentInGamePanel()) : nullptr)
    panel->SendFishTournament(fish);
}

// A player's name as the server sent it, made safe to show: at most kMaxNameLength characters (a longer one
// ends in "..."), and escaped, so that markup in it shows as written instead of taking effect.
constexpr size_t kMaxNameLength = 24;
inline std::string ShownPlayerName(std::string_view name) {
  size_t bytes = 0, chars = 0;
  while (bytes < name.size() && chars < kMaxNameLength) {
    auto c = static_cast<unsigned char>(name[bytes]);
    size_t len = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    if (bytes + len > name.size()) break;
    bytes += len;
    ++chars;
  }
  std::string shown(name.substr(0, bytes));
  if (bytes < name.size()) shown += "...";
  return engine::ui::RichText::Escape(shown);
}

// Numbers in server texts, read the same on every machine: blanks around, a leading sign, a decimal point
// and an exponent are allowed. False for anything else, and for a value that is not finite.
inline bool ParseFloat(std::string_view text, double& value) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.front() == '+') return false;
  double v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return false;
  value = v;
  return true;
}
// A whole number in the same syntax (3, " 3 ", 3.0, 3e0), within 32 bits.
inline bool ParseWhole(std::string_view text, int& value) {
  double v = 0;
  if (!ParseFloat(text, v) || v != std::floor(v) || v < -2147483648.0 || v > 2147483647.0) return false;
  value = static_cast<int>(v);
  return true;
}
// A plain decimal integer: an optional minus and digits only.
inline bool ParseInteger(std::string_view text, int& value) {
  int v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return false;
  value = v;
  return true;
}

}  // namespace OnlineLinks
