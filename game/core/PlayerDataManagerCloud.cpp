// The cloud copy of the five stored keys: one saved game of the games service for a player signed in to it.
// Every full save writes it; a sign-in from the sign-in choice reads it once and lets it replace the keys.
#include <cstdint>
#include <vector>

#include "engine/core/EngineAccess.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/Device.h"
#include "engine/platform/SavedGames.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/SignIn.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerDataManager.h"

using engine::Field;
using Storage = PlayerDataManager::GooglePlayGamesGameDataStorage;

namespace {

template <class S>
S* Service() {
  return engine::Service<S>();
}

bool SignedIn() {
  auto* signIn = Service<engine::SignIn>();
  return signIn && signIn->isAuthenticated();
}

// Each member with the key it carries, in the keys' order.
struct Member {
  std::string_view key;
  const std::string* text;
};
std::vector<Member> Members(const Storage& s) {
  return {{PlayerDataManager::kPlayerDataKey, &s.playerDataJsonString},
          {PlayerDataManager::kPlayerItemsKey, &s.playerItemsJsonString},
          {PlayerDataManager::kPlayerSetsKey, &s.playerSetsJsonString},
          {PlayerDataManager::kPlayerLicencesKey, &s.playerLicencesJsonString},
          {PlayerDataManager::kPlayerPersonalRecordsKey, &s.playerPersonalRecordsJsonString}};
}

// The saved game's bytes read as ASCII: a byte outside it is a "?".
std::string AsciiFromBytes(const std::vector<uint8_t>& bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (uint8_t b : bytes) text += b < 0x80 ? static_cast<char>(b) : '?';
  return text;
}

void OpenCopy(engine::SavedGames& games, engine::SavedGames::OpenCallback done) {
  games.OpenWithAutomaticConflictResolution(PlayerDataManager::kCloudSaveName,
                                            engine::SavedGames::DataSource::ReadCacheOrNetwork,
                                            engine::SavedGames::ConflictResolution::UseLongestPlaytime,
                                            std::move(done));
}

double NowUnixSeconds() {
  if (auto* device = Service<engine::Device>()) return device->UtcNow();
  return static_cast<double>(GameText::CurrentTimestamp());
}

}  // namespace

void Storage::Visit(engine::FieldVisitor& v) {
  Field(v, "playerDataJsonString", playerDataJsonString);
  Field(v, "playerItemsJsonString", playerItemsJsonString);
  Field(v, "playerSetsJsonString", playerSetsJsonString);
  Field(v, "playerLicencesJsonString", playerLicencesJsonString);
  Field(v, "playerPersonalRecordsJsonString", playerPersonalRecordsJsonString);
}

Storage Storage::FromPrefs() {
  Storage s;
  auto* store = Service<engine::SettingsStore>();
  auto text = [store](std::string_view key) {
    return store ? store->GetString(key, PlayerDataManager::kNoData) : std::string(PlayerDataManager::kNoData);
  };
  s.playerDataJsonString = text(PlayerDataManager::kPlayerDataKey);
  s.playerItemsJsonString = text(PlayerDataManager::kPlayerItemsKey);
  s.playerSetsJsonString = text(PlayerDataManager::kPlayerSetsKey);
  s.playerLicencesJsonString = text(PlayerDataManager::kPlayerLicencesKey);
  s.playerPersonalRecordsJsonString = text(PlayerDataManager::kPlayerPersonalRecordsKey);
  return s;
}

void Storage::SetPrefsFromData() const {
  auto* store = Service<engine::SettingsStore>();
  if (!store) {
    engine::Log::Error("cloud copy not applied: no stored settings");
    return;
  }
  for (const Member& m : Members(*this)) {
    // An empty member is a copy made without that key: the key stays.
    if (m.text->empty()) continue;
    // The copy replaces only what it can stand for; "NO_DATA" and "{}" are the other device's empty keys
    // and go in, so that key starts from its start template there too.
    if (PlayerDataManager::ClassifyStoredText(m.key, *m.text) == PlayerDataManager::StoredText::Damaged) {
      engine::Log::Error("cloud copy: \"{}\" does not read as its record; the stored key is left as it is", m.key);
      continue;
    }
    store->SetString(m.key, *m.text);
  }
  if (!store->Save())
    engine::Log::Error("the stored settings could not be written to disk; the changes wait for the next save");
}

std::string PlayerDataManager::ToAsciiText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    auto b = static_cast<uint8_t>(text[i]);
    if (b < 0x80) {
      out += static_cast<char>(b);
      ++i;
      continue;
    }
    // One character, one "?": a lead byte takes its continuation bytes with it. A stray byte is a
    // character of its own.
    size_t length = b >= 0xF0 && b < 0xF8 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    if (b >= 0xF8) length = 1;
    size_t taken = 1;
    while (taken < length && i + taken < text.size() && (static_cast<uint8_t>(text[i + taken]) & 0xC0) == 0x80) ++taken;
    out += '?';
    i += taken;
  }
  return out;
}

std::string PlayerDataManager::CloudSaveDescription(double unixSeconds) {
  return "Saved playerdata json " + engine::DateTime::GeneralText(engine::DateTime::ToLocal(unixSeconds));
}

bool PlayerDataManager::SaveDataToCloude() {
  auto* games = Service<engine::SavedGames>();
  if (!SignedIn() || !games) return false;
  if (cloudBackup_ != CloudBackup::None) {
    engine::Log::Info("the cloud copy is written once the copy already there is kept");
    if (cloudBackup_ == CloudBackup::Waiting) RunCloudBackup();
    return false;
  }
  OpenCopy(*games, [games](engine::SavedGames::Status status, const engine::SavedGames::Metadata& opened) {
    if (status != engine::SavedGames::Status::Success) return;
    // The keys as they are now, when the saved game is open: a later save opens it again with its own.
    Storage copy = Storage::FromPrefs();
    auto json = engine::ToJson(copy);
    if (!json) return;
    std::string ascii = ToAsciiText(*json);
    engine::SavedGames::Update update;
    update.description = CloudSaveDescription(NowUnixSeconds());
    games->CommitUpdate(opened, update, std::vector<uint8_t>(ascii.begin(), ascii.end()),
                        [](engine::SavedGames::Status committed, const engine::SavedGames::Metadata&) {
                          if (!engine::Log::kDevelopment) return;
                          if (committed != engine::SavedGames::Status::Success) {
                            engine::Log::Error("Błąd zapisu gry");
                            return;
                          }
                          if (GameManager* hub = GameManager::Instance())
                            hub->AddQuickMessage(0, "Gra zapisana poprawnie");
                        });
  });
  return false;
}

bool PlayerDataManager::LoadDataFromCloude(std::function<void()> onReloaded) {
  auto* games = Service<engine::SavedGames>();
  if (!SignedIn() || !games) return false;
  engine::Ref<PlayerDataManager> self(this);
  OpenCopy(*games, [games, self, onReloaded = std::move(onReloaded)](engine::SavedGames::Status status,
                                                                      const engine::SavedGames::Metadata& opened) {
    if (status != engine::SavedGames::Status::Success) return;
    games->ReadBinaryData(opened, [self, onReloaded](engine::SavedGames::Status read, const std::vector<uint8_t>& bytes) {
      if (read != engine::SavedGames::Status::Success) {
        if (engine::Log::kDevelopment) engine::Log::Error("Blad zaladowanie danych");
        return;
      }
      // An empty saved game is one that no device has written yet: no key changes, the records load again.
      std::string text = AsciiFromBytes(bytes);
      if (!text.empty()) {
        auto copy = engine::FromJson<Storage>(text);
        if (!copy) {
          engine::Log::Error("the cloud copy does not read as a saved game ({} bytes); nothing changes", bytes.size());
          return;
        }
        copy->SetPrefsFromData();
      }
      PlayerDataManager* records = self.get();
      if (!records) return;
      records->LoadDataFromPrefs();
      if (onReloaded) onReloaded();
    });
  });
  return false;
}

std::string PlayerDataManager::CloudBackupName(double unixSeconds) {
  return std::string(kCloudSaveName) + "-backup-" + std::to_string(static_cast<int64_t>(unixSeconds));
}

void PlayerDataManager::KeepCloudCopyBeforeNextWrite() {
  if (cloudBackup_ == CloudBackup::Running) return;
  cloudBackup_ = CloudBackup::Waiting;
  RunCloudBackup();
}

void PlayerDataManager::RunCloudBackup() {
  auto* games = Service<engine::SavedGames>();
  if (!SignedIn() || !games) return;
  cloudBackup_ = CloudBackup::Running;
  engine::Ref<PlayerDataManager> self(this);
  // Any step that fails leaves the backup waiting, and the cloud copy unwritten, until a later try.
  auto failed = [self](std::string_view step) {
    engine::Log::Error("the cloud copy could not be kept ({}); it is tried again before the next cloud write", step);
    if (PlayerDataManager* records = self.get()) records->cloudBackup_ = CloudBackup::Waiting;
  };
  auto done = [self] {
    if (PlayerDataManager* records = self.get()) records->cloudBackup_ = CloudBackup::None;
  };
  OpenCopy(*games, [games, failed, done](engine::SavedGames::Status status, const engine::SavedGames::Metadata& opened) {
    if (status != engine::SavedGames::Status::Success) return failed("open");
    games->ReadBinaryData(opened, [games, failed, done](engine::SavedGames::Status read, const std::vector<uint8_t>& bytes) {
      if (read != engine::SavedGames::Status::Success) return failed("read");
      // No device has written a copy yet: there is nothing to keep.
      if (bytes.empty()) return done();
      double now = NowUnixSeconds();
      games->OpenWithAutomaticConflictResolution(
          CloudBackupName(now), engine::SavedGames::DataSource::ReadNetworkOnly,
          engine::SavedGames::ConflictResolution::UseLongestPlaytime,
          [games, failed, done, bytes, now](engine::SavedGames::Status backupStatus, const engine::SavedGames::Metadata& backup) {
            if (backupStatus != engine::SavedGames::Status::Success) return failed("open the backup");
            engine::SavedGames::Update update;
            update.description = "Kept before a sign-in " + engine::DateTime::GeneralText(engine::DateTime::ToLocal(now));
            games->CommitUpdate(backup, update, bytes,
                                [failed, done, name = backup.name](engine::SavedGames::Status committed,
                                                                   const engine::SavedGames::Metadata&) {
                                  if (committed != engine::SavedGames::Status::Success) return failed("write the backup");
                                  engine::Log::Info("the cloud copy is kept as \"{}\"", name);
                                  done();
                                });
          });
    });
  });
}
