#pragma once
// Runs of the game over one player's data folder: boot the records as a start does, play a little,
// restart over the same folder, and read what reached the disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/SavedGames.h"
#include "engine/platform/SettingsStore.h"
#include "game/core/GameItem.h"
#include "game/core/JsonHelper.h"
#include "tests/game/core/GameCoreFixture.h"

namespace gamecoretest {

// Every log line while it lives.
struct LogCapture {
  std::vector<std::string> lines;
  LogCapture() { engine::Log::SetCapture(&Sink, this); }
  ~LogCapture() { engine::Log::SetCapture(nullptr, nullptr); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  static void Sink(void* self, std::string_view, std::string_view line) {
    static_cast<LogCapture*>(self)->lines.emplace_back(line);
  }
  int Count(std::string_view part) const {
    int n = 0;
    for (auto& l : lines) n += l.find(part) != std::string::npos;
    return n;
  }
};

inline const std::vector<std::string_view>& StoredKeys() {
  static const std::vector<std::string_view> keys = {
      PlayerDataManager::kPlayerDataKey, PlayerDataManager::kPlayerItemsKey, PlayerDataManager::kPlayerSetsKey,
      PlayerDataManager::kPlayerLicencesKey, PlayerDataManager::kPlayerPersonalRecordsKey};
  return keys;
}

// The text the records in memory would store under a key.
inline std::string KeyText(PlayerDataManager& r, std::string_view key) {
  std::optional<std::string> text;
  if (key == PlayerDataManager::kPlayerDataKey) text = engine::ToJson(*r.GetPlayerData());
  else if (key == PlayerDataManager::kPlayerItemsKey) text = JsonHelper::ToJson(r.playerItems);
  else if (key == PlayerDataManager::kPlayerSetsKey) text = JsonHelper::ToJson(r.playerSets);
  else if (key == PlayerDataManager::kPlayerLicencesKey) text = JsonHelper::ToJson(r.playerCountryLicence);
  else if (key == PlayerDataManager::kPlayerPersonalRecordsKey) text = JsonHelper::ToJson(r.playerPersonalFishRecords);
  return text.value_or("<not writable>");
}

class SaveTest : public ::testing::Test {
 protected:
  // A start: the engine over the player's folder, the records (and the hub when asked) from their
  // templates, and one frame, in which the records load.
  void Boot(bool withHub = false) {
    env.reset();
    env = std::make_unique<GameCoreEngine>(1, "en", folder.path.string());
    ASSERT_NE(GameCoreEngine::Make("Managers/StoreManager"), nullptr);
    ASSERT_NE(GameCoreEngine::Make("Managers/PlayerDataManager"), nullptr);
    if (withHub) {
      ASSERT_NE(GameCoreEngine::Make("Managers/GameManager"), nullptr);
    }
    env->Step();
    records = PlayerDataManager::instance();
    hub = GameManager::Instance();
    ASSERT_NE(records, nullptr);
    ASSERT_TRUE(records->isDataLoaded);
    profile = records->GetPlayerData();
  }
  // Another player on this machine: the engine gone, the folder emptied.
  void FreshFolder() {
    env.reset();
    std::filesystem::remove_all(folder.path);
    std::filesystem::create_directories(folder.path);
  }
  engine::SettingsStore& Store() { return *env->services.settings; }
  // The key as a later run would find it: read from the file, not from the store in memory.
  std::string OnDisk(std::string_view key) {
    engine::SettingsStore reopened(Store().path());
    return reopened.GetString(key, "<missing>");
  }
  // A few changes to every record list, a fish shared by the keep net and the personal records among them.
  void Play() {
    profile->playerName = "Ann";
    profile->playerSilverCoins = 321.5f;
    profile->playerLevel = 4;
    profile->loginType = PlayerData::LoginType::Local;
    records->AddGameItemToInventory(*StoreManager::instance()->FindGameItem(StoreManager::ItemType::Rod,
                                                                               "rod_spin_light_210"));
    records->playerSets[1]->setName = "Mine";
    records->playerCountryLicence[0]->locations[0]->taskProgress[0] = 3;
    auto fish = std::make_shared<PlayerDataManager::CatchFish>();
    fish->fishName = "Roach";
    fish->weight = 0.35f;
    fish->country = "Poland";
    records->playerPersonalFishRecords.push_back(fish);
    for (auto& item : records->playerItems)
      if (item->itemType == StoreManager::ItemType::FishNet) item->AddCatchFish(fish);
  }
  // A first start, then a little play saved: each key's text at both moments.
  using Texts = std::map<std::string_view, std::string>;
  std::pair<Texts, Texts> StartAndPlayedTexts() {
    Texts start, played;
    Boot();
    for (auto key : StoredKeys()) start[key] = KeyText(*records, key);
    Play();
    records->SaveDataToPrefs();
    for (auto key : StoredKeys()) {
      played[key] = Store().GetString(key);
      EXPECT_NE(played[key], start[key]) << key << ": the played state must differ from the start";
    }
    return {start, played};
  }
  // The saved game "PlayerGameData" as the service holds it, read as the game reads it.
  std::optional<std::string> CloudCopy() {
    std::optional<std::string> text;
    auto* games = env->services.savedGames;
    games->OpenWithAutomaticConflictResolution(
        PlayerDataManager::kCloudSaveName, engine::SavedGames::DataSource::ReadCacheOrNetwork,
        engine::SavedGames::ConflictResolution::UseLongestPlaytime,
        [&](engine::SavedGames::Status s, const engine::SavedGames::Metadata& m) {
          if (s != engine::SavedGames::Status::Success) return;
          games->ReadBinaryData(m, [&](engine::SavedGames::Status r, const std::vector<uint8_t>& bytes) {
            if (r == engine::SavedGames::Status::Success) text = std::string(bytes.begin(), bytes.end());
          });
        });
    env->Frames(2);
    return text;
  }
  void SignIn() {
    env->services.signIn->Authenticate({});
    env->Step();
    ASSERT_TRUE(env->services.signIn->isAuthenticated());
  }

  platformtest::TempDir folder;  // the player's data folder, kept across restarts
  std::unique_ptr<GameCoreEngine> env;
  PlayerDataManager* records = nullptr;
  GameManager* hub = nullptr;
  std::shared_ptr<PlayerData> profile;
};

}  // namespace gamecoretest
