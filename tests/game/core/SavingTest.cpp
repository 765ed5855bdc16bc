// Saving and loading the five stored keys: the start templates per key, damaged keys kept aside, the
// full, profile-only, automatic and quitting saves, and the reset.
#include <functional>

#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "tests/game/core/HubProbes.h"
#include "tests/game/core/SaveFixture.h"

namespace gamecoretest {
namespace {

using Key = std::string_view;

// Saves and loads the records over a temporary data folder and compares, key by key, the text in
// the store or on disk with the text the records in memory would write. Most tests boot, change
// the records or plant text under a key, then load, save or restart and look again. Loading reads
// the store in memory, while OnDisk opens the file anew, so only the latter shows that a save
// really happened. Pointers such as records and profile are valid until the next boot, which
// rebuilds the engine. The log lines named here tell which key started from its template; the last
// return serves the personal records.
const char* StartLineOf(Key key) {
  if (key == PlayerDataManager::kPlayerDataKey) return "Set player data from start template";
  if (key == PlayerDataManager::kPlayerItemsKey) return "Set player items data from start template";
  if (key == PlayerDataManager::kPlayerSetsKey) return "Set player sets data from start template";
  if (key == PlayerDataManager::kPlayerLicencesKey) return "Set player licences data from start template";
  return "Clear player personal records";
}

TEST_F(SaveTest, AFirstStartTakesEveryStartTemplateWithItsLogLine) {
  LogCapture log;
  Boot();
  // Exactly one line per key also shows that booting loads the records once.
  for (Key key : StoredKeys()) EXPECT_EQ(log.Count(StartLineOf(key)), 1) << key;
  EXPECT_EQ(profile->playerName, "Angler");
  EXPECT_EQ(profile->loginType, PlayerData::LoginType::None);
  EXPECT_TRUE(records->playerPersonalFishRecords.empty());
  // Copies, so that play never changes the templates.
  ASSERT_EQ(records->playerItems.size(), records->startItemsTemplate.playerItems.size());
  ASSERT_EQ(records->playerSets.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    // Different objects with the same rod id: the set was copied with its contents, not shared
    // with the template.
    EXPECT_NE(records->playerSets[i], records->startItemsTemplate.playerSets[i]);
    EXPECT_EQ(records->playerSets[i]->setRod->playerItemUniqueId,
              records->startItemsTemplate.playerSets[i]->setRod->playerItemUniqueId);
  }
}

// Each absent form of each key starts that key alone from its template; the four others load as stored.
TEST_F(SaveTest, AnAbsentKeyFallsBackAloneInEachOfItsFourForms) {
  // This boots and plays as well, so the records are ready for repeated loads. The two sets of
  // texts differ for every key, which lets a comparison tell a fallback from a stored value.
  auto [start, played] = StartAndPlayedTexts();
  // The empty optional stands for a key that is deleted, as opposed to one that holds a useless
  // text.
  const std::optional<std::string> forms[] = {std::string("NO_DATA"), std::string(""), std::string("{}"), std::nullopt};
  for (Key absent : StoredKeys()) {
    for (const auto& form : forms) {
      SCOPED_TRACE(std::string(absent) + " as " + (form ? "\"" + *form + "\"" : "missing"));
      // All five keys are written anew for each form, so that nothing from the previous load can
      // hide a fallback.
      for (Key key : StoredKeys()) Store().SetString(key, played[key]);
      if (form) Store().SetString(absent, *form);
      else Store().DeleteKey(absent);
      LogCapture log;
      records->LoadDataFromPrefs();
      for (Key key : StoredKeys()) {
        EXPECT_EQ(KeyText(*records, key), key == absent ? start[key] : played[key]) << key;
        EXPECT_EQ(log.Count(StartLineOf(key)), key == absent ? 1 : 0) << key;
      }
      // An absent key is no damage, so no backup may be made of it.
      EXPECT_EQ(log.Count(".damaged"), 0);
    }
  }
}

// A text that does not read as its record is neither trusted nor lost: it moves to a backup key (which
// reaches the disk with the next save) and its key starts from the template.
TEST_F(SaveTest, ADamagedKeyIsKeptUnderItsBackupAndStartsFromItsTemplate) {
  struct Case {
    Key key;
    const char* text;
  };
  // Damage includes text cut off midway, a wrong outermost type, a list that is no list, and a
  // single bad element among good ones. Member names are case-sensitive: a list under "items"
  // counts as damaged, while an empty list under "Items" is a valid one.
  const Case cases[] = {
      {PlayerDataManager::kPlayerDataKey, "{\"playerName\":\"Ann\",\"playerSilv"},
      {PlayerDataManager::kPlayerDataKey, "[1,2,3]"},
      {PlayerDataManager::kPlayerItemsKey, "not json at all"},
      {PlayerDataManager::kPlayerSetsKey, "{\"Items\":5}"},
      {PlayerDataManager::kPlayerSetsKey, "{\"items\":[]}"},
      {PlayerDataManager::kPlayerLicencesKey, "{\"Items\":[1,2]}"},
      {PlayerDataManager::kPlayerPersonalRecordsKey, "{\"Items\":[{\"fishName\":\"Roach\"},\"x\"]}"},
  };
  auto [start, played] = StartAndPlayedTexts();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.text);
    // Backups from earlier rows have to go, because a second damaged text for the same key would
    // be put under a numbered name instead.
    Store().DeleteAll();
    for (Key key : StoredKeys()) Store().SetString(key, played[key]);
    Store().SetString(c.key, c.text);
    LogCapture log;
    records->LoadDataFromPrefs();
    const std::string backup = std::string(c.key) + ".damaged";
    EXPECT_EQ(Store().GetString(backup), c.text);
    EXPECT_EQ(log.Count(backup), 1);
    // One bad key must not pull down the others: they still load the played state.
    for (Key key : StoredKeys()) EXPECT_EQ(KeyText(*records, key), key == c.key ? start[key] : played[key]) << key;
    records->SaveDataToPrefs();
    EXPECT_EQ(OnDisk(backup), c.text);
    // The save replaces the bad text under its own key with the start state, so from here on the
    // backup is the only place that holds it.
    EXPECT_EQ(OnDisk(c.key), start[c.key]);
  }
}

TEST_F(SaveTest, ASecondDamagedTextDoesNotOverwriteTheFirstBackup) {
  Boot();
  Store().SetString(PlayerDataManager::kPlayerItemsKey, "first damage");
  // The load moves the text to the first free backup name, here the plain ".damaged" one; the
  // next, different text goes to "-2".
  records->LoadDataFromPrefs();
  Store().SetString(PlayerDataManager::kPlayerItemsKey, "second damage");
  records->LoadDataFromPrefs();
  // The same damage read twice is kept once.
  Store().SetString(PlayerDataManager::kPlayerItemsKey, "second damage");
  records->LoadDataFromPrefs();
  EXPECT_EQ(Store().GetString("PlayerItemsData.damaged"), "first damage");
  EXPECT_EQ(Store().GetString("PlayerItemsData.damaged-2"), "second damage");
  // The third load met a text equal to an existing backup, so no further key was made.
  EXPECT_FALSE(Store().HasKey("PlayerItemsData.damaged-3"));
}

// Members the stored profile does not name keep their values, the music volume among them.
TEST_F(SaveTest, AStoredProfileWithoutMusicVolumeLeavesTheMusicVolume) {
  Boot();
  // Both volumes get unusual values in memory, but only the master volume is named in the stored
  // text: 0.15 becomes 0.9, while 0.77 stays.
  profile->musicVolume = 0.77f;
  profile->masterVolume = 0.15f;
  Store().SetString(PlayerDataManager::kPlayerDataKey, "{\"playerName\":\"Ann\",\"playerSilverCoins\":12.5,\"masterVolume\":0.9}");
  records->LoadDataFromPrefs();
  EXPECT_EQ(profile->musicVolume, 0.77f);
  EXPECT_EQ(profile->masterVolume, 0.9f);
  EXPECT_EQ(profile->playerName, "Ann");
  EXPECT_EQ(profile->playerSilverCoins, 12.5f);
  // Others may hold the same profile object, so loading has to write into it and keep the pointer.
  EXPECT_EQ(records->GetPlayerData(), profile) << "the profile asset is filled, not replaced";
}

// Stored values the rules never make are corrected on load, each with a log line, and saved corrected.
TEST_F(SaveTest, StoredProfileValuesOutOfRangeAreCorrectedOnLoad) {
  using Q = PlayerData::GraphicsQuality;
  Boot();
  // The value is JSON text put into the profile as it stands, and logged tells whether the load
  // must report a correction.
  struct Case {
    std::string member;
    std::string value;
    std::function<bool(const PlayerData&)> corrected;
    bool logged;
  };
  // Valid edges stand beside invalid values: graphics quality accepts 0 to 3, and both 99 and -1
  // become High. The limits differ per member: 2 is a valid length unit but not a valid weight
  // unit. Values already in range must pass without a log line.
  const Case cases[] = {
      {"playerSilverCoins", "-5", [](const PlayerData& p) { return p.playerSilverCoins == 0; }, true},
      {"playerGoldCoins", "-0.5", [](const PlayerData& p) { return p.playerGoldCoins == 0; }, true},
      {"playerGoldCoins", "0", [](const PlayerData& p) { return p.playerGoldCoins == 0; }, false},
      {"playerSilverCoins", "12.5", [](const PlayerData& p) { return p.playerSilverCoins == 12.5f; }, false},
      {"graphicsQuality", "99", [](const PlayerData& p) { return p.graphicsQuality == Q::High; }, true},
      {"graphicsQuality", "-1", [](const PlayerData& p) { return p.graphicsQuality == Q::High; }, true},
      {"graphicsQuality", "3", [](const PlayerData& p) { return p.graphicsQuality == Q::Ultra; }, false},
      {"graphicsQuality", "0", [](const PlayerData& p) { return p.graphicsQuality == Q::Low; }, false},
      {"unitWeight", "2", [](const PlayerData& p) { return p.unitWeight == PlayerData::UnitWeight::KG; }, true},
      {"unitLenght", "-2", [](const PlayerData& p) { return p.unitLenght == PlayerData::UnitLenght::CM; }, true},
      {"unitLenght", "2", [](const PlayerData& p) { return p.unitLenght == PlayerData::UnitLenght::FT; }, false},
      {"unitTemperature", "3", [](const PlayerData& p) { return p.unitTemperature == PlayerData::UnitTemperature::C; }, true},
      {"reelingControllType", "2",
       [](const PlayerData& p) { return p.reelingControllType == PlayerData::ReelingControllType::VisualReel; }, true},
      {"loginType", "7", [](const PlayerData& p) { return p.loginType == PlayerData::LoginType::None; }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.member + " " + c.value);
    Store().SetString(PlayerDataManager::kPlayerDataKey, "{\"playerName\":\"Ann\",\"" + c.member + "\":" + c.value + "}");
    LogCapture log;
    records->LoadDataFromPrefs();
    EXPECT_TRUE(c.corrected(*profile));
    // The line quotes the stored value, not the corrected one, as in "stored profile:
    // playerSilverCoins -5".
    EXPECT_EQ(log.Count("stored profile: " + c.member + " " + c.value), c.logged ? 1 : 0);
    EXPECT_EQ(profile->playerName, "Ann");
  }
  // What the next save stores is the corrected profile, and the engine gets a level it knows.
  Store().SetString(PlayerDataManager::kPlayerDataKey, "{\"graphicsQuality\":99,\"playerGoldCoins\":-3}");
  records->LoadDataFromPrefs();
  records->AffectPlayerSettings();
  // The stored 99 became High, whose number is 2, and that is what reaches the renderer.
  EXPECT_EQ(env->rendering.renderer->quality(), 2);
  records->SaveDataToPrefs();
  EXPECT_NE(OnDisk(PlayerDataManager::kPlayerDataKey).find("\"playerGoldCoins\":0,"), std::string::npos);
  EXPECT_NE(OnDisk(PlayerDataManager::kPlayerDataKey).find("\"graphicsQuality\":2,"), std::string::npos);
}

TEST_F(SaveTest, AStoredSetsListOfFewerThanThreeIsFilledUpWithEmptySets) {
  Boot();
  // The list shares its set with the records, so the new name lands in both; the text is taken
  // after the renaming.
  std::vector<std::shared_ptr<PlayerDataManager::PlayerSet>> one = {records->playerSets[0]};
  one[0]->setName = "Only";
  const std::string oneSet = *JsonHelper::ToJson(one);
  for (const std::string& text : {oneSet, std::string("{\"Items\":[]}")}) {
    SCOPED_TRACE(text.substr(0, 40));
    Store().SetString(PlayerDataManager::kPlayerSetsKey, text);
    records->LoadDataFromPrefs();
    ASSERT_EQ(records->playerSets.size(), 3u);
    // The one-set text keeps its first set and has two added; the empty list has all three added.
    size_t kept = text == oneSet ? 1 : 0;
    if (kept) {
      EXPECT_EQ(records->playerSets[0]->setName, "Only");
    }
    for (size_t i = kept; i < 3; ++i) {
      ASSERT_NE(records->playerSets[i], nullptr);
      // An added set takes the template's name for its position but none of its gear: every slot
      // has to be empty.
      EXPECT_EQ(records->playerSets[i]->setName, records->startItemsTemplate.playerSets[i]->setName);
      for (auto& slot : records->playerSets[i]->GetSetItems()) EXPECT_TRUE(slot->IsNull());
      EXPECT_TRUE(records->playerSets[i]->setGroundbait->IsNull());
    }
  }
}

// A full save and a restart over the same folder come back to the same records, in new objects.
TEST_F(SaveTest, AFullSaveComesBackAfterARestart) {
  Boot();
  Play();
  records->SaveDataToPrefs();
  std::map<Key, std::string> saved;
  for (Key key : StoredKeys()) saved[key] = KeyText(*records, key);
  // The second boot drops the old engine first, so equal texts can only have come from the folder.
  // It also points records and profile at the new objects.
  Boot();
  for (Key key : StoredKeys()) EXPECT_EQ(KeyText(*records, key), saved[key]) << key;
  EXPECT_EQ(profile->playerName, "Ann");
  EXPECT_EQ(records->playerSets[1]->setName, "Mine");
}

// The profile-only save of the settings pages stores the five keys on disk, so coins paid and the item
// bought travel together; it writes no cloud copy and sends nothing to the server.
TEST_F(SaveTest, TheProfileOnlySaveStoresAllFiveKeysOnDiskButNoCloudCopy) {
  Boot(/*withHub=*/true);
  auto* server = engine::GameObject::Create("Server")->AddComponent<ServerProbe>();
  hub->SetServerLink(server);
  SignIn();
  profile->AddSubPlayerCoins(GameManager::CoinsType::Silver, 500);
  records->SaveDataToPrefs();
  // The cloud copy is written over the following frames; without them the copy read next could be
  // missing or old.
  env->Frames(3);
  auto copyBefore = CloudCopy();
  ASSERT_TRUE(copyBefore.has_value());

  auto rod = StoreManager::instance()->FindGameItem(StoreManager::ItemType::Rod, "rod_spin_medium_240");
  // Payment and purchase change two different keys, the profile and the items. If only one reached
  // the disk, a restart would lose either the coins or the rod.
  profile->AddSubPlayerCoins(GameManager::CoinsType::Silver, -rod->priceSilver);
  records->AddGameItemToInventory(*rod);
  records->SavePlayerData(true);
  env->Frames(3);
  for (Key key : StoredKeys()) EXPECT_EQ(OnDisk(key), KeyText(*records, key)) << key;
  EXPECT_NE(OnDisk(PlayerDataManager::kPlayerItemsKey).find("rod_spin_medium_240"), std::string::npos);
  // The records have changed since the full save, so an equal copy means that nothing was written
  // to the cloud.
  EXPECT_EQ(CloudCopy(), copyBefore);
  // The link was set before the full save, so the count shows that neither that save nor the
  // profile-only one sends to the server.
  EXPECT_EQ(server->playerDataSends, 0);
}

TEST_F(SaveTest, NothingStoresTheProfileWhileTheTutorialsSandboxIsInPlace) {
  Boot(/*withHub=*/true);
  records->SaveDataToPrefs();
  const std::string before = OnDisk(PlayerDataManager::kPlayerDataKey);
  auto* tutorial = engine::GameObject::Create("Tutorial")->AddComponent<TutorialProbe>();
  // The sandbox is on before the hub learns of the tutorial, so there is no moment at which a save
  // would be allowed.
  tutorial->sandbox = true;
  hub->SetTutorialManager(tutorial);
  // A value that differs from the stored one; without it a forbidden save would write the same
  // text and go unnoticed.
  profile->playerSilverCoins = 999;
  records->SavePlayerData(true);
  EXPECT_EQ(OnDisk(PlayerDataManager::kPlayerDataKey), before);
}

// Every 30 s of real time, while the clock is stopped too; not before the hub; holding while the tutorial's
// sandbox is in place, running while the tutorial only offers itself.
TEST_F(SaveTest, TheAutoSaveRunsOnRealTimeUnderItsConditions) {
  Boot();
  LogCapture log;
  // Forty seconds is past the period of 30, so it is the absent hub that prevents the save, not
  // the time.
  for (int i = 0; i < 40; ++i) env->Step(1.0);
  EXPECT_EQ(log.Count("* AutoSave player data *"), 0) << "before the first location";

  ASSERT_NE(GameCoreEngine::Make("Managers/GameManager"), nullptr);
  hub = GameManager::Instance();
  auto* server = engine::GameObject::Create("Server")->AddComponent<ServerProbe>();
  hub->SetServerLink(server);
  // A frame of zero length lets the new objects start without adding to the timer.
  env->Step(0.0);
  engine::Time::SetTimeScale(0);
  profile->playerSilverCoins = 42;
  // The waiting before the hub came must not have counted, or a save would fall within these 29
  // seconds; the thirtieth brings it.
  for (int i = 0; i < 29; ++i) env->Step(1.0);
  EXPECT_EQ(log.Count("* AutoSave player data *"), 0);
  env->Step(1.0);
  EXPECT_EQ(log.Count("* AutoSave player data *"), 1);
  EXPECT_EQ(OnDisk(PlayerDataManager::kPlayerDataKey), KeyText(*records, PlayerDataManager::kPlayerDataKey));
  // Unlike a plain full save, the automatic one also sends the data to the server.
  EXPECT_EQ(server->playerDataSends, 1);

  auto* tutorial = engine::GameObject::Create("Tutorial")->AddComponent<TutorialProbe>();
  hub->SetTutorialManager(tutorial);
  // A tutorial without its sandbox lets the timer run, which brings it to 10. The 100 seconds that
  // follow, now in the sandbox, add nothing.
  for (int i = 0; i < 10; ++i) env->Step(1.0);
  tutorial->sandbox = true;
  for (int i = 0; i < 100; ++i) env->Step(1.0);
  EXPECT_EQ(log.Count("* AutoSave player data *"), 1);
  EXPECT_FLOAT_EQ(records->autoSaveTimer, 10.0f) << "the timer holds during the sandbox";
  tutorial->sandbox = false;
  // The held 10 and these 20 make 30, so the second save falls due here: the timer went on from
  // where it stood and did not start again.
  for (int i = 0; i < 20; ++i) env->Step(1.0);
  EXPECT_EQ(log.Count("* AutoSave player data *"), 2);
  EXPECT_EQ(server->playerDataSends, 2);
  records->autoSaveData = 0;
  for (int i = 0; i < 40; ++i) env->Step(1.0);
  EXPECT_EQ(log.Count("* AutoSave player data *"), 2) << "a period of 0 switches it off";
}

// Quitting saves once under the auto-save's conditions, so the last seconds of play are not lost.
TEST_F(SaveTest, QuittingRunsTheFullSaveUnderTheAutoSavesConditions) {
  struct Case {
    const char* what;
    bool hubThere;
    bool sandbox;
    bool saves;
  };
  for (const Case c : {Case{"in a location", true, false, true}, Case{"before the first location", false, false, false},
                       Case{"over the tutorial's sandbox", true, true, false}}) {
    SCOPED_TRACE(c.what);
    FreshFolder();
    Boot(c.hubThere);
    // Puts a profile with other coins on disk first, so that finding 77 later can only come from
    // the save at quitting.
    records->SaveDataToPrefs();
    if (c.sandbox) {
      auto* tutorial = engine::GameObject::Create("Tutorial")->AddComponent<TutorialProbe>();
      tutorial->sandbox = true;
      hub->SetTutorialManager(tutorial);
    }
    profile->playerSilverCoins = 77;
    env->Step();
    env->engine->RequestQuit();
    // The file is read straight after the request with no further frame, so the save has to finish
    // within the request itself.
    EXPECT_EQ(OnDisk(PlayerDataManager::kPlayerDataKey).find("\"playerSilverCoins\":77,") != std::string::npos, c.saves);
  }
}

// The reset deletes the whole store, saves the start state (the cloud copy too while signed in) and goes
// back to the start scene, keeping the long-lived managers.
TEST_F(SaveTest, TheResetDeletesTheWholeStoreAndReturnsToTheStartScene) {
  Boot(/*withHub=*/true);
  SignIn();
  Play();
  records->SaveDataToPrefs();
  Store().SetString("SomethingElse", "kept by someone");
  // The foreign key has to be on disk before the reset; otherwise its absence afterwards would
  // prove nothing.
  Store().Save();
  env->Frames(3);
  auto* marker = engine::GameObject::Create("FromTheLocation");
  // The handle reads as null once its object is destroyed, which shows that the scene it belonged
  // to was replaced.
  engine::Ref<engine::GameObject> markerRef(marker);

  hub->ResetGame();
  env->Frames(3);
  EXPECT_FALSE(markerRef.get()) << "the start scene replaced the scene";
  // The same managers must still be there, not new ones made from templates, because other objects
  // may hold pointers to them.
  EXPECT_EQ(PlayerDataManager::instance(), records);
  EXPECT_EQ(GameManager::Instance(), hub);
  EXPECT_EQ(OnDisk("SomethingElse"), "<missing>");
  EXPECT_EQ(profile->playerName, "Angler");
  EXPECT_EQ(profile->loginType, PlayerData::LoginType::None);
  // The store is not left empty: the start state is written back under all five keys.
  for (Key key : StoredKeys()) EXPECT_EQ(OnDisk(key), KeyText(*records, key)) << key;
  auto copy = CloudCopy();
  ASSERT_TRUE(copy.has_value());
  // The cloud copy is one JSON object that holds the text of each key as a string, so its parts
  // can be compared directly with the key texts.
  auto storage = engine::FromJson<PlayerDataManager::GooglePlayGamesGameDataStorage>(*copy);
  ASSERT_TRUE(storage.has_value());
  EXPECT_EQ(storage->playerDataJsonString, KeyText(*records, PlayerDataManager::kPlayerDataKey));
  EXPECT_EQ(storage->playerItemsJsonString, KeyText(*records, PlayerDataManager::kPlayerItemsKey));
}

}  // namespace
}  // namespace gamecoretest
