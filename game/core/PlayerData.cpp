/*
 * Keeps the player's profile consistent while the game changes it. Visit maps the members to
 * stored text, and CorrectStoredValues runs after such a text is read, to bring balances and
 * settings back into range. Coins, experience and catches then change through the Add methods.
 * Experience is the part with its own rule: playerExp counts only towards the next level, and
 * ExpMaxFor supplies the threshold both for raising levels and for the text on screen. Reset puts
 * an existing object back to its start state in place, so holders of the same profile see the
 * change.
 */
#include "game/core/PlayerData.h"

#include <cstdlib>

#include "engine/core/Log.h"
#include "game/core/EngineSettings.h"

using engine::Field;

// The quoted names are the keys in the stored text. Changing a spelling here makes existing
// profiles lose that value, because the reader no longer finds it under the new name.
void PlayerData::Visit(engine::FieldVisitor& v) {
  Field(v, "playerName", playerName);
  Field(v, "playerLevel", playerLevel);
  Field(v, "playerExp", playerExp);
  Field(v, "playerSilverCoins", playerSilverCoins);
  Field(v, "playerGoldCoins", playerGoldCoins);
  Field(v, "castFollowCamera", castFollowCamera);
  Field(v, "fishPointerDistance", fishPointerDistance);
  Field(v, "reelingMaxSpeed", reelingMaxSpeed);
  Field(v, "dragReelMax", dragReelMax);
  Field(v, "totalFish", totalFish);
  Field(v, "totalFishWeight", totalFishWeight);
  Field(v, "isVipAccount", isVipAccount);
  Field(v, "isNoAds", isNoAds);
  Field(v, "isLakeFbPage", isLakeFbPage);
  Field(v, "isAppRate", isAppRate);
  Field(v, "unitWeight", unitWeight);
  Field(v, "unitLenght", unitLenght);
  Field(v, "unitTemperature", unitTemperature);
  Field(v, "scallingFloatObject", scallingFloatObject);
  Field(v, "biteTextSignalizator", biteTextSignalizator);
  Field(v, "reelingControllType", reelingControllType);
  Field(v, "lastPlayingSceneName", lastPlayingSceneName);
  Field(v, "graphicsQuality", graphicsQuality);
  Field(v, "masterVolume", masterVolume);
  Field(v, "musicVolume", musicVolume);
  Field(v, "loginType", loginType);
}

namespace {

// Works only for enums whose values run without gaps from first to last, since it compares plain
// integers. A stored graphicsQuality of 7 lies outside 0 to 3 and becomes the start value 2.
template <class E>
void KeepInList(E& value, E first, E last, E start, std::string_view name) {
  auto v = static_cast<int32_t>(value);
  if (v >= static_cast<int32_t>(first) && v <= static_cast<int32_t>(last)) return;
  engine::Log::Warn("stored profile: {} {} is not one of {} to {}; it takes the start value {}", name, v,
                    static_cast<int32_t>(first), static_cast<int32_t>(last), static_cast<int32_t>(start));
  value = start;
}

// NaN fails the comparison too, so it also ends up as 0.
void NotBelowZero(float& balance, std::string_view name) {
  if (balance >= 0) return;
  engine::Log::Warn("stored profile: {} {} is below 0; it becomes 0", name, balance);
  balance = 0;
}

}  // namespace

void PlayerData::CorrectStoredValues() {
  // A default-built profile supplies the start values; calling Reset for them would also switch
  // the engine's quality level. The level is not corrected here, because ExpMaxFor bounds its own
  // index.
  const PlayerData start;
  NotBelowZero(playerSilverCoins, "playerSilverCoins");
  NotBelowZero(playerGoldCoins, "playerGoldCoins");
  KeepInList(unitWeight, UnitWeight::KG, UnitWeight::LB, start.unitWeight, "unitWeight");
  KeepInList(unitLenght, UnitLenght::CM, UnitLenght::FT, start.unitLenght, "unitLenght");
  KeepInList(unitTemperature, UnitTemperature::C, UnitTemperature::K, start.unitTemperature, "unitTemperature");
  KeepInList(reelingControllType, ReelingControllType::VisualReel, ReelingControllType::PressButtonReel,
             start.reelingControllType, "reelingControllType");
  KeepInList(graphicsQuality, GraphicsQuality::Low, GraphicsQuality::Ultra, start.graphicsQuality, "graphicsQuality");
  KeepInList(loginType, LoginType::None, LoginType::GooglePlay, start.loginType, "loginType");
}

// A negative value is a debit. A debit larger than the balance is not refused: 30 coins less 50
// leaves 0, so a caller that sells something must compare the price with the balance first.
void PlayerData::AddSubPlayerCoins(GameManager::CoinsType coinsType, float value) {
  float* balance = nullptr;
  if (coinsType == GameManager::CoinsType::Silver) balance = &playerSilverCoins;
  else if (coinsType == GameManager::CoinsType::Gold) balance = &playerGoldCoins;
  if (!balance) return;
  *balance += value;
  if (*balance < 0) *balance = 0;
}

void PlayerData::AddExperience(int value) {
  GameManager* hub = GameManager::Instance();
  if (!hub) {
    // The level is raised on the next gain once the hub is there; the experience itself is kept.
    engine::Log::Error("experience added while the hub is absent; levels wait for the next gain");
    playerExp += value;
    return;
  }
  AddExperience(value, hub->expOfLevel, [hub](int level) { hub->AddQuickMessage(3, std::to_string(level)); });
}

void PlayerData::AddExperience(int value, const std::vector<int32_t>& expOfLevel, const std::function<void(int)>& onLevel) {
  playerExp += value;
  if (expOfLevel.empty()) {
    engine::Log::Error("the experience table is empty; no level can be reached");
    return;
  }
  // One gain can raise several levels. With the table {50, 100, 120}, level 1 and 250 experience:
  // 100 is reached, giving level 2 with 150 left; 120 is reached, giving level 3 with 30 left;
  // level 3 reads the last entry again, 90 are missing, and the loop ends.
  for (;;) {
    int need = ExpMaxFor(playerLevel, expOfLevel) - playerExp;
    if (need > 0) return;
    // A threshold of 0 or less would raise levels for ever; authored tables never hold one where it can be
    // reached, so stop rather than loop.
    if (ExpMaxFor(playerLevel, expOfLevel) <= 0) {
      engine::Log::Error("the experience table needs {} at level {}; levels stop there",
                         ExpMaxFor(playerLevel, expOfLevel), playerLevel);
      return;
    }
    ++playerLevel;
    // The need is 0 or negative here, so its absolute value is the surplus carried into the new
    // level.
    playerExp = std::abs(need);
    if (onLevel) onLevel(playerLevel);
  }
}

// Levels past the end of the table keep using the last entry, so there is no highest level.
int PlayerData::ExpMaxFor(int playerLevel, const std::vector<int32_t>& expOfLevel) {
  if (expOfLevel.empty()) return 0;
  // A level from a damaged profile may be negative; it reads the first entry rather than outside the table.
  int last = static_cast<int>(expOfLevel.size()) - 1;
  int index = playerLevel < 0 ? 0 : (playerLevel > last ? last : playerLevel);
  return expOfLevel[static_cast<size_t>(index)];
}

void PlayerData::AddFish(const PlayerDataManager::CatchFish& fish) {
  totalFish += 1;
  totalFishWeight += fish.weight;
}

// Without the hub the limit is 0, and GetExpText then reads like "40 / 0".
int PlayerData::GetExpMax() const {
  GameManager* hub = GameManager::Instance();
  return hub ? ExpMaxFor(playerLevel, hub->expOfLevel) : 0;
}

std::string PlayerData::GetExpText() const { return std::to_string(playerExp) + " / " + std::to_string(GetExpMax()); }

std::string PlayerData::GetVipDaysText() const {
  if (isVipAccount) return "<color=green><b>" + GameText::GetTranslateText("YES") + "</b></color>";
  return GameText::GetTranslateText("NO");
}

// The units, masterVolume, scallingFloatObject, biteTextSignalizator and reelingControllType are
// not touched, so these choices survive a game reset.
void PlayerData::Reset() {
  playerName = "Angler";
  playerLevel = 1;
  playerExp = 0;
  playerSilverCoins = 0;
  playerGoldCoins = 0;
  castFollowCamera = true;
  fishPointerDistance = true;
  reelingMaxSpeed = 0.5f;
  dragReelMax = 0.5f;
  lastPlayingSceneName.clear();
  musicVolume = 0.4f;
  totalFish = 0;
  totalFishWeight = 0;
  graphicsQuality = GraphicsQuality::High;
  // Applied at once, because ResetGame reloads the records without calling AffectPlayerSettings.
  EngineSettings::SetQualityLevel(static_cast<int>(GraphicsQuality::High));
  loginType = LoginType::None;
  isVipAccount = false;
  isNoAds = false;
  isLakeFbPage = false;
  isAppRate = false;
}
