#pragma once
// The player's records: the inventory, the three fishing sets and the caught-fish record, with every rule
// that buys, stacks, gives back, equips, unequips, wears and removes items; the country licences with the
// progress on their locations' tasks; the personal records. Records are shared objects: a keep net and the
// personal records can hold the same fish, and a placed accessory keeps its live item.
//
// Saving: the records live in five stored-settings keys, each one JSON text (arrays in the "Items"
// envelope). They load at start, when the tutorial closes, at a reset and after a cloud read; every load
// makes new record objects. A key that is missing, empty, "NO_DATA" or "{}" starts from the authored start
// templates; a key whose text does not read as its record is kept under a backup key and starts from its
// template too. Full saves (the auto-save every 30 s of real time, the tutorial start, the reset, quitting)
// write the five keys to disk and then the cloud copy for a player signed in to the games service.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/SingleInstance.h"
#include "game/core/FixType.h"
#include "game/core/FishingCountry.h"
#include "game/core/HubLinks.h"
#include "game/core/StoreManager.h"

class GameItem;
class Fish;
class PlayerData;

class PlayerDataManager : public engine::SingleInstance<PlayerDataManager>, public GameResetLink {
 public:
  class CatchFish {
   public:
    std::string fishName;       // the species asset's own name
    int32_t gameFishIndex = -1;  // index in the hub's GameFish; -1 for a species not listed there
    float weight = 0;            // kilograms
    float length = 0;            // centimetres
    double catchDate = 0;        // Unix seconds, UTC
    std::string country;
    std::string location;
    std::string baitOrLureUniqueId;
    bool isNew = false;

    CatchFish() = default;
    // A `catchDate` of exactly -1 means now.
    CatchFish(const Fish& fish, float weight, float length, std::string country, std::string location,
              std::string baitOrLureUniqueId, double catchDate);
    void Visit(engine::FieldVisitor& v);
    // The species GameFish[gameFishIndex]; nothing for an index outside the list.
    std::shared_ptr<Fish> GetGameFish() const;
  };

  class PlayerItem {
   public:
    std::string name;
    StoreManager::ItemType itemType = StoreManager::ItemType::Rod;
    std::string playerItemUniqueId;  // empty: an empty slot
    std::string gameItemUniqueId;
    float condition = 0;
    float amount = 0;  // pieces, or kilograms of groundbait
    float lenght = 0;  // metres of line left
    bool isOut = false;
    std::vector<std::shared_ptr<CatchFish>> CatchFishList;

    PlayerItem() = default;
    PlayerItem(StoreManager::ItemType itemType, std::string name, std::string gameItemUniqueId,
               std::string playerItemUniqueId, float condition, float amount, float lenght);
    explicit PlayerItem(const GameItem& gameItem);
    // Every field but isOut, which starts false; a new fish list holding the same fish.
    explicit PlayerItem(const PlayerItem& other);
    PlayerItem& operator=(const PlayerItem&) = delete;

    void Visit(engine::FieldVisitor& v);
    void ResetItem();
    bool IsNull() const { return playerItemUniqueId.empty(); }
    // The catalog item; nothing for an empty slot or an id the catalog lacks.
    std::shared_ptr<GameItem> GetGameItem() const;
    const std::vector<std::shared_ptr<CatchFish>>& GetFishNetCatchFish() const { return CatchFishList; }
    void AddCatchFish(std::shared_ptr<CatchFish> fish) { CatchFishList.push_back(std::move(fish)); }
    float GetAllFishWeight() const;
  };

  class PlayerSet {
   public:
    std::string setName;
    std::shared_ptr<PlayerItem> setRod = std::make_shared<PlayerItem>(), setReel = std::make_shared<PlayerItem>(),
                                setLine = std::make_shared<PlayerItem>(), setFloat = std::make_shared<PlayerItem>(),
                                setFeeder = std::make_shared<PlayerItem>(), setWeight = std::make_shared<PlayerItem>(),
                                setHook = std::make_shared<PlayerItem>(), setBait = std::make_shared<PlayerItem>(),
                                setLure = std::make_shared<PlayerItem>(),
                                setGroundbait = std::make_shared<PlayerItem>();
    bool isOut = false;  // not saved

    PlayerSet() = default;
    explicit PlayerSet(const PlayerSet& other);
    PlayerSet& operator=(const PlayerSet&) = delete;

    void Visit(engine::FieldVisitor& v);
    // The slot of a set kind (0 to 9); nothing for kinds 10 to 14.
    std::shared_ptr<PlayerItem> GetPlayerItemInSetByType(StoreManager::ItemType itemType) const;
    // The slot field itself, for putting a new record into it.
    std::shared_ptr<PlayerItem>* SlotOf(StoreManager::ItemType itemType);
    // Nine slots, rod to lure, without the groundbait.
    std::vector<std::shared_ptr<PlayerItem>> GetSetItems() const;
    void ResetSetItems();
    // True when the wear emptied the slot.
    bool SubConditionByItemType(StoreManager::ItemType itemType, float value);
    bool GetSetIsOut() const { return isOut; }
    void SetSetIsOut(bool out) { isOut = out; }
  };

  // The progress on one location's tasks: one number per task, in task order.
  class Location {
   public:
    std::vector<float> taskProgress;
    Location() = default;
    explicit Location(int lenght);
    void Visit(engine::FieldVisitor& v);
  };

  // A country's licence, with one progress entry per location of the country, in location order.
  class PlayerCountryLicence {
   public:
    std::string countryName;
    std::vector<std::shared_ptr<Location>> locations;

    PlayerCountryLicence() = default;
    // All progress 0, shaped like the country's locations and tasks.
    explicit PlayerCountryLicence(const FishingCountry& fishingCountry);
    // No locations yet; the caller fills them.
    explicit PlayerCountryLicence(std::string countryName);
    // The same name and numbers in new location records.
    explicit PlayerCountryLicence(const PlayerCountryLicence& other);
    PlayerCountryLicence& operator=(const PlayerCountryLicence&) = delete;
    void Visit(engine::FieldVisitor& v);
  };

  // The authored start of a new player's lists.
  struct StartItemsTemplate {
    std::vector<std::shared_ptr<PlayerItem>> playerItems;
    std::vector<std::shared_ptr<PlayerSet>> playerSets;
    std::vector<std::shared_ptr<PlayerCountryLicence>> playerCountryLicence;
    void Visit(engine::FieldVisitor& v);
  };

  using ItemPtr = std::shared_ptr<PlayerItem>;
  using LicencePtr = std::shared_ptr<PlayerCountryLicence>;
  using CatchFishPtr = std::shared_ptr<CatchFish>;

  // The cloud copy: the five stored texts as they are, one member each.
  struct GooglePlayGamesGameDataStorage {
    std::string playerDataJsonString;
    std::string playerItemsJsonString;
    std::string playerSetsJsonString;
    std::string playerLicencesJsonString;
    std::string playerPersonalRecordsJsonString;
    void Visit(engine::FieldVisitor& v);
    // Each member from its key, "NO_DATA" for a missing key.
    static GooglePlayGamesGameDataStorage FromPrefs();
    // Writes each member that is not empty into its key, in key order, then the store to disk. A member
    // whose text does not read as its key's record leaves that key as it is (logged).
    void SetPrefsFromData() const;
  };

  // The stored keys and the text a missing key reads as.
  static constexpr std::string_view kPlayerDataKey = "PlayerData";
  static constexpr std::string_view kPlayerItemsKey = "PlayerItemsData";
  static constexpr std::string_view kPlayerSetsKey = "PlayerSetsData";
  static constexpr std::string_view kPlayerLicencesKey = "PlayerLicencesData";
  static constexpr std::string_view kPlayerPersonalRecordsKey = "PlayerPersonalRecordsData";
  static constexpr std::string_view kNoData = "NO_DATA";
  static constexpr std::string_view kCloudSaveName = "PlayerGameData";
  static constexpr std::string_view kStartScene = "Start scene";

  // What a stored text is to its key.
  enum class StoredText { Absent, Damaged, Readable };
  // "NO_DATA", "" and "{}" are absent; a profile must be a JSON object; a list an object whose "Items" is
  // an array of objects.
  static StoredText ClassifyStoredText(std::string_view key, std::string_view text);
  // Where a damaged text of `key` is kept: "<key>.damaged", numbered when that key already holds another
  // damaged text.
  static std::string BackupKeyFor(std::string_view key, std::string_view text);

  ENGINE_TYPE_NAME("PlayerDataManager")
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void Update() override;

  // The hand-over to the repair screen; not saved.
  FixType fixType = FixType::OnDamagedInSet;
  int32_t setToFixItem = 0;
  ItemPtr setItemToFix;
  ItemPtr inventoryItemToFix;
  std::vector<ItemPtr> playerItems;
  std::vector<std::shared_ptr<PlayerSet>> playerSets;
  // Seconds of real time between auto-saves; 0 or less switches the auto-save off.
  float autoSaveData = 30;
  float autoSaveTimer = 0;
  StartItemsTemplate startItemsTemplate;
  std::vector<CatchFishPtr> playerPersonalFishRecords;
  std::vector<LicencePtr> playerCountryLicence;  // in the order they were gained
  // Set at the end of every load; the sign-in waits for it.
  bool isDataLoaded = false;

  // Reads the five keys and rebuilds the records from them (new objects), each key on its own.
  void LoadDataFromPrefs();
  // `isSave` false: the profile's text into "PlayerData", nothing more (the first step of a full save).
  // `isSave` true: the profile-only save of the settings pages and of local play: the five keys, written
  // to disk, without the cloud copy and the server send; nothing while the tutorial's sandbox is in place.
  void SavePlayerData(bool isSave);
  // The full save: the five keys, to disk, then the cloud copy.
  void SaveDataToPrefs();
  // Deletes the whole store, loads the start state, saves it (with the cloud copy) and goes back to the
  // start scene; the long-lived managers stay.
  void ResetGame() override;
  // The cloud copy (for a player signed in to the games service): written with every full save, read once
  // after a sign-in from the sign-in choice. Both answer false; their results arrive later.
  bool SaveDataToCloude();
  // `onReloaded` runs after the copy has replaced the keys and the records have been loaded again (not on
  // a failure, which leaves everything as it was).
  bool LoadDataFromCloude(std::function<void()> onReloaded = {});
  // A sign-in that reads no cloud copy (the settings page's) would let this device's next cloud write
  // replace another device's records: the copy in the cloud is first kept under a backup name of the saved
  // games, and cloud writes wait until it is. A backup that fails is tried again in place of the next write.
  void KeepCloudCopyBeforeNextWrite();
  bool IsCloudBackupPending() const { return cloudBackup_ != CloudBackup::None; }
  // "PlayerGameData-backup-" and the Unix seconds: every backup keeps a name of its own.
  static std::string CloudBackupName(double unixSeconds);
  // Every character outside 7-bit ASCII becomes one "?" (a character of several UTF-8 bytes too).
  static std::string ToAsciiText(std::string_view text);
  // "Saved playerdata json " and the local date and time.
  static std::string CloudSaveDescription(double unixSeconds);

  // From the tutorial's start until it is closed the profile in memory is the tutorial's, not the
  // player's: the auto-save, the quitting save and the profile-only save hold back. A tutorial that only
  // offers itself is no sandbox. A registered tutorial that cannot say counts as one.
  static bool IsTutorialSandboxInPlace();
  // The auto-save's conditions: the hub is there, the period is positive, no tutorial sandbox.
  bool CanAutoSave() const;

  std::shared_ptr<PlayerData> GetPlayerData() const { return playerData_; }
  void SetPlayerData(std::shared_ptr<PlayerData> data) { playerData_ = std::move(data); }
  // Applies the profile's graphics quality and master volume to the engine.
  void AffectPlayerSettings();

  std::shared_ptr<PlayerSet> GetPlayerSetByIndex(int index) const;
  std::vector<ItemPtr> GetAllPlayerItemsInEquipmentByType(StoreManager::ItemType itemType) const;
  int CountItems(const GameItem& item) const;
  void AddGameItemToInventory(const GameItem& gameItem);
  void AddPlayerItemToInventory(const PlayerItem& playerItem);
  // True when the change left nothing and the entry left the inventory.
  bool AddSubPlayerItemAmountFromInventory(PlayerItem& playerItem, float value);
  bool SubConditionAndDestroyInventoryItem(PlayerItem& playerItem, float value);
  void DeleteItemEquipment(const PlayerItem& playerItem);
  void ClearPlayerItems() { playerItems.clear(); }
  void ResetSetsIsOut();
  void AddItemToSet(const ItemPtr& playerItem, int setIndex);
  void UnequipItemFromSet(StoreManager::ItemType itemType, int setIndex);
  std::string GetCurrentBaitOrLureTag(int setIndex) const;

  // Licences. A VIP account holds the VIP countries' licences for the gate, but progresses their tasks only
  // with a licence record of its own.
  bool CheckLicence(std::string_view countryName) const;
  void AddLicence(const FishingCountry* fishingCountry, bool showMessage);
  // The held licence's location records (the live ones), each fitted to the country's tasks; an empty list
  // when the licence is not held.
  std::vector<std::shared_ptr<Location>> GetLocationProgress(std::string_view countryName);
  bool CheckTaskCompleted(std::string_view countryName, int locationIndex, int taskIndex) const;
  // Counts a fish that reached the angler's hand toward the tasks of that location, and queues the notices
  // of what it completes: the task, the location, the country and the licence that the country grants.
  void AddTaskValue(std::string_view countryName, int locationIndex, const Fish* fish, float fishWeight);
  // The template's licences, copied, in place of the held ones.
  void SetLicencesFromStartTemplate();

  // Personal records: one per species asset name, the heaviest fish.
  const std::vector<CatchFishPtr>& GetPlayerPersonalFishRecords() const { return playerPersonalFishRecords; }
  // Sorts the live list heaviest first and hands it out.
  const std::vector<CatchFishPtr>& GetPersonalFishRecordsSortByWeight();
  // True when this very record is a personal record (not one that is merely equal).
  bool CheckIsInFishRecord(const CatchFish* catchFish) const;
  // A strictly heavier fish replaces its species' record (with a notice); the first of a species becomes
  // the record silently. The canvas is not used.
  void CheckAndAddNewPersonalRecord(const CatchFishPtr& catchFish, engine::Transform* canvasParent = nullptr);

  static constexpr int kSetCount = 3;

 private:
  void UnEquip(StoreManager::ItemType itemType, PlayerSet& set);
  // Removes the record itself when the inventory holds it, else the first entry with its own id.
  void RemoveFromInventory(const PlayerItem& playerItem);
  PlayerCountryLicence* FindLicence(std::string_view countryName) const;
  // Extends a licence's stored progress with zeros to the country's locations and tasks (an older save, a
  // grown world); never shortens it.
  static void FitToCountry(PlayerCountryLicence& licence, const FishingCountry& country);
  bool LocationCompleted(std::string_view countryName, int locationIndex) const;
  // The five keys into the store (not yet to disk); false when a record could not be written, in which
  // case no key was changed.
  bool WriteKeysToStore();
  void AutoSave();
  void SaveOnQuit();
  // The store's text of `key` is damaged: keep it under its backup key, with a log line.
  static void KeepDamagedText(std::string_view key, const std::string& text);
  // Waiting: a backup is to be made before the next cloud write; Running: one is under way.
  enum class CloudBackup { None, Waiting, Running };
  void RunCloudBackup();
  std::shared_ptr<PlayerData> playerData_;
  CloudBackup cloudBackup_ = CloudBackup::None;
};
