#pragma once
// The player's profile: an authored asset that holds live state and is saved. Coins change only through
// AddSubPlayerCoins, experience and levels only through AddExperience, catch totals only through AddFish.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerDataManager.h"

class PlayerData {
 public:
  enum class UnitWeight : int32_t { KG = 0, LB = 1 };
  enum class UnitLenght : int32_t { CM = 0, INCH = 1, FT = 2 };
  enum class UnitTemperature : int32_t { C = 0, F = 1, K = 2 };
  enum class ReelingControllType : int32_t { VisualReel = 0, PressButtonReel = 1 };
  enum class GraphicsQuality : int32_t { Low = 0, Medium = 1, High = 2, Ultra = 3 };
  enum class LoginType : int32_t { None = 0, Local = 1, GooglePlay = 2 };

  std::string playerName;
  int32_t playerLevel = 1;
  int32_t playerExp = 0;
  float playerSilverCoins = 0;
  float playerGoldCoins = 0;
  bool castFollowCamera = true;
  bool fishPointerDistance = true;
  float reelingMaxSpeed = 0.5f;
  float dragReelMax = 0.5f;
  int32_t totalFish = 0;
  float totalFishWeight = 0;
  bool isVipAccount = false;
  bool isNoAds = false;
  bool isLakeFbPage = false;
  bool isAppRate = false;
  UnitWeight unitWeight = UnitWeight::KG;
  UnitLenght unitLenght = UnitLenght::CM;
  UnitTemperature unitTemperature = UnitTemperature::C;
  float scallingFloatObject = 10;
  bool biteTextSignalizator = true;
  ReelingControllType reelingControllType = ReelingControllType::VisualReel;
  std::string lastPlayingSceneName;
  GraphicsQuality graphicsQuality = GraphicsQuality::High;
  float masterVolume = 0.4f;
  float musicVolume = 0.4f;
  LoginType loginType = LoginType::None;

  void Visit(engine::FieldVisitor& v);
  // A stored profile can hold what the rules never make (a hand-edited or damaged one): balances below 0
  // become 0, and a setting outside its list takes a new profile's value, each with a log line.
  void CorrectStoredValues();

  void AddSubPlayerCoins(GameManager::CoinsType coinsType, float value);
  // Adds experience and raises levels against the hub's table, one level notice per level.
  void AddExperience(int value);
  // The same rule against a given table; `onLevel` gets each new level in order.
  void AddExperience(int value, const std::vector<int32_t>& expOfLevel, const std::function<void(int)>& onLevel);
  void AddFish(const PlayerDataManager::CatchFish& fish);
  int GetExpMax() const;
  static int ExpMaxFor(int playerLevel, const std::vector<int32_t>& expOfLevel);
  std::string GetExpText() const;
  std::string GetVipDaysText() const;
  // The start state: used when no stored profile exists and by the game reset.
  void Reset();
};
