// The cloud copy "PlayerGameData": written with every full save while signed in, read once after a sign-in
// from the choice, checked member by member before it replaces a stored key.
#include "tests/game/core/SaveFixture.h"

namespace gamecoretest {
namespace {

using Storage = PlayerDataManager::GooglePlayGamesGameDataStorage;
using Status = engine::SavedGames::Status;
using Step = engine::DesktopSavedGames::Step;

class CloudSaveTest : public SaveTest {
 protected:
  void BootSignedIn(bool withHub = false) {
    Boot(withHub);
    env->services.signIn->Activate();
    SignIn();
  }
  // A copy "from another device", as the service would hand it over; each one played longer than any
  // before it, so that the service's conflict rule keeps it.
  void PlantCopy(const std::string& text) {
    playedElsewhere += 1e6;
    ASSERT_TRUE(env->services.savedGames->PlantCopyFromAnotherDevice(
        PlayerDataManager::kCloudSaveName, std::vector<uint8_t>(text.begin(), text.end()), "elsewhere",
        playedElsewhere));
  }
  double playedElsewhere = 0;
  static std::string CopyText(Storage copy) { return *engine::ToJson(copy); }
  // Reads the copy and waits for the answers; true when the records were loaded again.
  bool ReadCopy() {
    bool reloaded = false;
    records->LoadDataFromCloude([&] { reloaded = true; });
    env->Frames(3);
    return reloaded;
  }
};

// A name outside ASCII reaches the copy and comes back from it with "?" in place of each letter.
TEST_F(CloudSaveTest, TheCopyRoundTripsWithNonAsciiLettersTurnedIntoQuestionMarks) {
  BootSignedIn();
  Play();
  profile->playerName = "Łukasz Żółw";
  records->SaveDataToPrefs();
  env->Frames(3);
  auto copy = CloudCopy();
  ASSERT_TRUE(copy.has_value());
  for (char c : *copy) ASSERT_LT(static_cast<unsigned char>(c), 0x80) << "the copy is ASCII";
  std::map<std::string_view, std::string> mine;
  for (auto key : StoredKeys()) mine[key] = KeyText(*records, key);

  // Another device: a fresh folder, signed in, with this copy in its cloud.
  platformtest::TempDir otherFolder;
  env.reset();
  env = std::make_unique<GameCoreEngine>(1, "en", otherFolder.path.string());
  ASSERT_NE(GameCoreEngine::Make("Managers/StoreManager"), nullptr);
  ASSERT_NE(GameCoreEngine::Make("Managers/PlayerDataManager"), nullptr);
  env->Step();
  records = PlayerDataManager::instance();
  profile = records->GetPlayerData();
  env->services.signIn->Activate();
  SignIn();
  PlantCopy(*copy);
  ASSERT_TRUE(ReadCopy());
  EXPECT_EQ(profile->playerName, "?ukasz ???w");
  for (auto key : StoredKeys()) {
    if (key == PlayerDataManager::kPlayerDataKey) continue;
    EXPECT_EQ(KeyText(*records, key), mine[key]) << key;
  }
  profile->playerName = "Łukasz Żółw";
  EXPECT_EQ(KeyText(*records, PlayerDataManager::kPlayerDataKey), mine[PlayerDataManager::kPlayerDataKey]);
}

TEST(CloudSaveAscii, EachCharacterOutsideAsciiIsOneQuestionMark) {
  const std::pair<std::string, std::string> cases[] = {
      {"Angler", "Angler"},
      {"Łódź", "??d?"},
      {"\xF0\x9F\x8E\xA3 fish", "? fish"},   // four bytes, one character
      {"a\x80z", "a?z"},                      // a stray continuation byte
      {"\xC5", "?"},                          // a character cut short at the end
      {"tab\there \"q\" \\", "tab\there \"q\" \\"},
  };
  for (auto& [text, ascii] : cases) EXPECT_EQ(PlayerDataManager::ToAsciiText(text), ascii) << text;
}

// An empty member leaves its key; every key still loads again.
TEST_F(CloudSaveTest, AnEmptyMemberLeavesItsKeyAndAllKeysReload) {
  BootSignedIn();
  Play();
  records->SaveDataToPrefs();
  env->Frames(3);
  const std::string mySets = Store().GetString(PlayerDataManager::kPlayerSetsKey);
  Storage copy = Storage::FromPrefs();
  copy.playerSetsJsonString = "";
  copy.playerDataJsonString = "{\"playerName\":\"Elsewhere\"}";
  PlantCopy(CopyText(copy));
  auto setBefore = records->playerSets[0];
  auto itemBefore = records->playerItems[0];
  ASSERT_TRUE(ReadCopy());
  EXPECT_EQ(OnDisk(PlayerDataManager::kPlayerSetsKey), mySets);
  EXPECT_EQ(profile->playerName, "Elsewhere");
  EXPECT_NE(records->playerSets[0], setBefore) << "the sets were loaded again";
  EXPECT_NE(records->playerItems[0], itemBefore);
  EXPECT_EQ(records->playerSets[1]->setName, "Mine");
}

// The copy is checked before it replaces anything.
TEST_F(CloudSaveTest, AMemberThatDoesNotReadLeavesItsKeyAndAnUnreadableCopyChangesNothing) {
  BootSignedIn();
  Play();
  records->SaveDataToPrefs();
  env->Frames(3);
  std::map<std::string_view, std::string> mine;
  for (auto key : StoredKeys()) mine[key] = Store().GetString(key);

  {
    Storage copy = Storage::FromPrefs();
    copy.playerItemsJsonString = "{\"Items\":\"not a list\"}";
    copy.playerLicencesJsonString = "[]";
    copy.playerDataJsonString = "{\"playerName\":\"Elsewhere\"}";
    PlantCopy(CopyText(copy));
    LogCapture log;
    ASSERT_TRUE(ReadCopy());
    EXPECT_EQ(log.Count("cloud copy: \"PlayerItemsData\" does not read as its record"), 1);
    EXPECT_EQ(log.Count("cloud copy: \"PlayerLicencesData\" does not read as its record"), 1);
    EXPECT_EQ(OnDisk(PlayerDataManager::kPlayerItemsKey), mine[PlayerDataManager::kPlayerItemsKey]);
    EXPECT_EQ(OnDisk(PlayerDataManager::kPlayerLicencesKey), mine[PlayerDataManager::kPlayerLicencesKey]);
    EXPECT_EQ(profile->playerName, "Elsewhere");
    EXPECT_FALSE(Store().HasKey("PlayerItemsData.damaged")) << "a refused member never reaches the store";
  }
  records->SaveDataToPrefs();
  env->Frames(3);
  for (auto key : StoredKeys()) mine[key] = Store().GetString(key);
  for (const char* unreadable : {"not json", "{\"playerDataJsonString\":", "[1,2]"}) {
    SCOPED_TRACE(unreadable);
    PlantCopy(unreadable);
    auto before = records->playerItems[0];
    EXPECT_FALSE(ReadCopy());
    EXPECT_EQ(records->playerItems[0], before) << "no reload";
    for (auto key : StoredKeys()) EXPECT_EQ(OnDisk(key), mine[key]) << key;
  }
}

// "NO_DATA" is the other device's missing key: it goes in, and that key starts from its template.
TEST_F(CloudSaveTest, ANoDataMemberStartsItsKeyFromTheTemplate) {
  BootSignedIn();
  std::string startItems = KeyText(*records, PlayerDataManager::kPlayerItemsKey);
  Play();
  records->SaveDataToPrefs();
  env->Frames(3);
  Storage copy = Storage::FromPrefs();
  copy.playerItemsJsonString = "NO_DATA";
  PlantCopy(CopyText(copy));
  ASSERT_TRUE(ReadCopy());
  EXPECT_EQ(Store().GetString(PlayerDataManager::kPlayerItemsKey), "NO_DATA");
  EXPECT_EQ(KeyText(*records, PlayerDataManager::kPlayerItemsKey), startItems);
}

// A first sign-in on a device whose cloud holds nothing yet: no key changes, the records load again.
TEST_F(CloudSaveTest, NoCopyYetChangesNoKeyAndReloads) {
  BootSignedIn();
  Play();
  records->SaveDataToPrefs();
  std::map<std::string_view, std::string> mine;
  for (auto key : StoredKeys()) mine[key] = KeyText(*records, key);
  // Written by nobody: an empty saved game.
  PlantCopy("");
  auto before = records->playerItems[0];
  ASSERT_TRUE(ReadCopy());
  EXPECT_NE(records->playerItems[0], before);
  for (auto key : StoredKeys()) EXPECT_EQ(KeyText(*records, key), mine[key]) << key;
}

TEST_F(CloudSaveTest, FailuresLeaveTheLocalRecordsAndAreReportedInDevelopmentBuilds) {
  BootSignedIn(/*withHub=*/true);
  Play();
  records->SaveDataToPrefs();
  env->Frames(3);
  hub->quickMessageStack.clear();
  std::map<std::string_view, std::string> mine;
  for (auto key : StoredKeys()) mine[key] = Store().GetString(key);
  Storage other = Storage::FromPrefs();
  other.playerDataJsonString = "{\"playerName\":\"Elsewhere\"}";
  PlantCopy(CopyText(other));

  struct Case {
    Step step;
    const char* line;  // what a development build logs
  };
  for (const Case c : {Case{Step::Open, nullptr}, Case{Step::Read, "Blad zaladowanie danych"}}) {
    SCOPED_TRACE(c.line ? c.line : "open");
    env->services.savedGames->ClearFailures();
    env->services.savedGames->FailStep(c.step, Status::InternalError);
    LogCapture log;
    EXPECT_FALSE(ReadCopy());
    EXPECT_EQ(profile->playerName, "Ann");
    for (auto key : StoredKeys()) EXPECT_EQ(Store().GetString(key), mine[key]) << key;
    if (c.line) {
      EXPECT_EQ(log.Count(c.line), engine::Log::kDevelopment ? 1 : 0);
    }
  }
  env->services.savedGames->ClearFailures();
  env->services.savedGames->FailStep(Step::Commit, Status::InternalError);
  {
    LogCapture log;
    records->SaveDataToPrefs();
    env->Frames(3);
    EXPECT_EQ(log.Count("Błąd zapisu gry"), engine::Log::kDevelopment ? 1 : 0);
    EXPECT_TRUE(hub->quickMessageStack.empty());
  }
  env->services.savedGames->ClearFailures();
  records->SaveDataToPrefs();
  env->Frames(2);
  ASSERT_EQ(hub->quickMessageStack.size(), engine::Log::kDevelopment ? 1u : 0u);
  if (engine::Log::kDevelopment) {
    EXPECT_EQ(hub->quickMessageStack[0].contentText, "Gra zapisana poprawnie");
    EXPECT_EQ(hub->quickMessageStack[0].styleIndex, 0);
    EXPECT_EQ(hub->quickMessageStack[0].contentImage, "");
  }
}

TEST_F(CloudSaveTest, NothingIsWrittenOrReadWhileNotSignedIn) {
  Boot();
  records->SaveDataToPrefs();
  env->Frames(3);
  EXPECT_FALSE(std::filesystem::exists(env->services.savedGames->folder() + "/PlayerGameData.save"));
  EXPECT_FALSE(ReadCopy());
}

// Each commit carries its description and the keys as they were when its own opening succeeded.
TEST_F(CloudSaveTest, TheCommitCarriesTheDescriptionAndTheKeysAtItsOpening) {
  BootSignedIn();
  records->SaveDataToPrefs();
  profile->playerName = "Later";
  records->SaveDataToPrefs();
  env->Frames(3);
  auto copy = engine::FromJson<Storage>(CloudCopy().value_or(""));
  ASSERT_TRUE(copy.has_value());
  EXPECT_NE(copy->playerDataJsonString.find("\"playerName\":\"Later\""), std::string::npos);

  std::string description;
  env->services.savedGames->OpenWithAutomaticConflictResolution(
      PlayerDataManager::kCloudSaveName, engine::SavedGames::DataSource::ReadCacheOrNetwork,
      engine::SavedGames::ConflictResolution::UseLongestPlaytime,
      [&](Status, const engine::SavedGames::Metadata& m) { description = m.description; });
  env->Step();
  EXPECT_EQ(description, PlayerDataManager::CloudSaveDescription(env->wallClock.UnixSeconds()));
  EXPECT_EQ(description.rfind("Saved playerdata json ", 0), 0u);
}

}  // namespace
}  // namespace gamecoretest
