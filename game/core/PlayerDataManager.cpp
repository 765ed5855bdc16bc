/*
 * Holds what the player owns and has achieved: inventory, equipment sets, country licences with
 * task progress, and personal fish records, and stores them together with the profile under five
 * keys. Awake prepares the lists and the quit hook, Start loads the stored texts over them, and
 * Update drives the periodic save. Equipping takes an amount out of an inventory entry and puts a
 * new item with the same id into a set's slot; unequipping merges it back by id and condition.
 * Loading judges each key separately, while a full save turns all five into text before it writes
 * the first.
 */
#include "game/core/PlayerDataManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/EngineAccess.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/platform/SettingsStore.h"
#include "game/core/EngineSettings.h"
#include "game/core/Fish.h"
#include "game/core/GameContent.h"
#include "game/core/GameItem.h"
#include "game/core/GameManager.h"
#include "game/core/JsonHelper.h"
#include "game/core/PlayerData.h"

using engine::Field;
using ItemType = StoreManager::ItemType;

namespace {

// A random 128-bit id in the 8-4-4-4-12 lower-case text form (version 4 layout).
std::string NewGuid() {
  uint64_t hi = engine::Random::NextBits(), lo = engine::Random::NextBits();
  // Clears the four bits of the 13th hex digit and sets them to 4, the version digit of this
  // layout.
  hi = (hi & 0xFFFFFFFFFFFF0FFFull) | 0x0000000000004000ull;
  // Forces the two top bits of the second half to 10, so the 17th digit is one of 8, 9, a or b.
  lo = (lo & 0x3FFFFFFFFFFFFFFFull) | 0x8000000000000000ull;
  static const char* digits = "0123456789abcdef";
  std::string s;
  s.reserve(36);
  for (int i = 0; i < 32; ++i) {
    if (i == 8 || i == 12 || i == 16 || i == 20) s += '-';
    uint64_t word = i < 16 ? hi : lo;
    // Takes the highest digit first: i = 0 shifts by 60, i = 15 by 0, and i = 16 starts again at
    // 60 in the second word.
    int shift = (15 - (i % 16)) * 4;
    s += digits[(word >> shift) & 0xF];
  }
  return s;
}

// Relies on the values 0 to 9 being the ten kinds that have a slot in PlayerSet. ResetSetItems
// counts through the same range, so a new slot kind has to be added here, there and in SlotOf.
bool IsSetKind(ItemType t) { return static_cast<int32_t>(t) >= 0 && static_cast<int32_t>(t) <= 9; }

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// CatchFish

PlayerDataManager::CatchFish::CatchFish(const Fish& fish, float weight_, float length_, std::string country_,
                                        std::string location_, std::string baitOrLureUniqueId_, double catchDate_)
    : fishName(fish.assetName),
      weight(weight_),
      length(length_),
      catchDate(catchDate_ == -1 ? static_cast<double>(GameText::CurrentTimestamp()) : catchDate_),
      country(std::move(country_)),
      location(std::move(location_)),
      baitOrLureUniqueId(std::move(baitOrLureUniqueId_)),
      isNew(true) {
  // The fish is found by address, so it must be the hub's own object. For a copy, or without a
  // hub, gameFishIndex keeps its declared default.
  if (GameManager* hub = GameManager::Instance()) {
    for (size_t i = 0; i < hub->GameFish.size(); ++i)
      if (hub->GameFish[i].get() == &fish) {
        gameFishIndex = static_cast<int32_t>(i);
        break;
      }
  }
}

// gameFishIndex is a position in the hub's GameFish list. Reordering that list makes stored
// catches point at another fish, while fishName, which the personal records compare, stays right.
void PlayerDataManager::CatchFish::Visit(engine::FieldVisitor& v) {
  Field(v, "fishName", fishName);
  Field(v, "gameFishIndex", gameFishIndex);
  Field(v, "weight", weight);
  Field(v, "length", length);
  Field(v, "catchDate", catchDate);
  Field(v, "country", country);
  Field(v, "location", location);
  Field(v, "baitOrLureUniqueId", baitOrLureUniqueId);
  Field(v, "isNew", isNew);
}

// The index may come from a stored text, so it is checked against the current list before use.
// Callers must expect null.
std::shared_ptr<Fish> PlayerDataManager::CatchFish::GetGameFish() const {
  GameManager* hub = GameManager::Instance();
  if (!hub || gameFishIndex < 0 || static_cast<size_t>(gameFishIndex) >= hub->GameFish.size()) return nullptr;
  return hub->GameFish[static_cast<size_t>(gameFishIndex)];
}

// ---------------------------------------------------------------------------------------------------------
// PlayerItem

PlayerDataManager::PlayerItem::PlayerItem(ItemType itemType_, std::string name_, std::string gameItemUniqueId_,
                                          std::string playerItemUniqueId_, float condition_, float amount_,
                                          float lenght_)
    : name(std::move(name_)),
      itemType(itemType_),
      playerItemUniqueId(std::move(playerItemUniqueId_)),
      gameItemUniqueId(std::move(gameItemUniqueId_)),
      condition(condition_),
      amount(amount_),
      lenght(lenght_) {}

// A newly obtained item gets an id of its own and full condition 1, and its amount is that of the
// game item, so one purchase can bring several pieces in one entry.
PlayerDataManager::PlayerItem::PlayerItem(const GameItem& gameItem)
    : name(gameItem.name),
      itemType(gameItem.itemType),
      playerItemUniqueId(NewGuid()),
      gameItemUniqueId(gameItem.uniqueItemId),
      condition(1),
      amount(static_cast<float>(gameItem.amount)),
      lenght(gameItem.lineItemDetail.lenght) {}

// The copy keeps playerItemUniqueId, so it still counts as the same item when inventory entries
// are matched by id. isOut starts false, and CatchFishList copies only the pointers: both items
// then refer to the same catches.
PlayerDataManager::PlayerItem::PlayerItem(const PlayerItem& other)
    : name(other.name),
      itemType(other.itemType),
      playerItemUniqueId(other.playerItemUniqueId),
      gameItemUniqueId(other.gameItemUniqueId),
      condition(other.condition),
      amount(other.amount),
      lenght(other.lenght),
      isOut(false),
      CatchFishList(other.CatchFishList) {}

void PlayerDataManager::PlayerItem::Visit(engine::FieldVisitor& v) {
  Field(v, "name", name);
  Field(v, "itemType", itemType);
  Field(v, "playerItemUniqueId", playerItemUniqueId);
  Field(v, "gameItemUniqueId", gameItemUniqueId);
  Field(v, "condition", condition);
  Field(v, "amount", amount);
  Field(v, "lenght", lenght);
  Field(v, "isOut", isOut);
  Field(v, "CatchFishList", CatchFishList);
}

// Empties the object in place instead of replacing it, so a slot keeps a usable, blank item.
// Anyone still holding the pointer sees it go blank, which is why UnEquip copies the contents out
// first. itemType, isOut and CatchFishList stay as they are.
void PlayerDataManager::PlayerItem::ResetItem() {
  name.clear();
  gameItemUniqueId.clear();
  playerItemUniqueId.clear();
  condition = 0;
  amount = 0;
  lenght = 0;
}

// An empty slot, or a missing store, gives null rather than an error; AddItemToSet uses this to
// detect a set without a feeder.
std::shared_ptr<GameItem> PlayerDataManager::PlayerItem::GetGameItem() const {
  StoreManager* store = StoreManager::instance();
  if (!store || IsNull()) return nullptr;
  return store->FindGameItem(itemType, gameItemUniqueId);
}

float PlayerDataManager::PlayerItem::GetAllFishWeight() const {
  float sum = 0;
  for (auto& f : CatchFishList)
    if (f) sum += f->weight;
  return sum;
}

// ---------------------------------------------------------------------------------------------------------
// PlayerSet

PlayerDataManager::PlayerSet::PlayerSet(const PlayerSet& other)
    : setName(other.setName),
      setRod(std::make_shared<PlayerItem>(*other.setRod)),
      setReel(std::make_shared<PlayerItem>(*other.setReel)),
      setLine(std::make_shared<PlayerItem>(*other.setLine)),
      setFloat(std::make_shared<PlayerItem>(*other.setFloat)),
      setFeeder(std::make_shared<PlayerItem>(*other.setFeeder)),
      setWeight(std::make_shared<PlayerItem>(*other.setWeight)),
      setHook(std::make_shared<PlayerItem>(*other.setHook)),
      setBait(std::make_shared<PlayerItem>(*other.setBait)),
      setLure(std::make_shared<PlayerItem>(*other.setLure)),
      setGroundbait(std::make_shared<PlayerItem>(*other.setGroundbait)),
      isOut(false) {}

// isOut is left out, so a set's out state does not outlast the session, whereas PlayerItem stores
// its own.
void PlayerDataManager::PlayerSet::Visit(engine::FieldVisitor& v) {
  Field(v, "setName", setName);
  Field(v, "setRod", setRod);
  Field(v, "setReel", setReel);
  Field(v, "setLine", setLine);
  Field(v, "setFloat", setFloat);
  Field(v, "setFeeder", setFeeder);
  Field(v, "setWeight", setWeight);
  Field(v, "setHook", setHook);
  Field(v, "setBait", setBait);
  Field(v, "setLure", setLure);
  Field(v, "setGroundbait", setGroundbait);
}

// Returns the address of the slot's pointer, so that a caller can put another item into the slot
// as well as change the one in it. Kinds without a slot give null.
std::shared_ptr<PlayerDataManager::PlayerItem>* PlayerDataManager::PlayerSet::SlotOf(ItemType itemType) {
  switch (itemType) {
    case ItemType::Rod: return &setRod;
    case ItemType::Reel: return &setReel;
    case ItemType::Line: return &setLine;
    case ItemType::Float: return &setFloat;
    case ItemType::Feeder: return &setFeeder;
    case ItemType::Weight: return &setWeight;
    case ItemType::Hook: return &setHook;
    case ItemType::Bait: return &setBait;
    case ItemType::Lure: return &setLure;
    case ItemType::Groundbait: return &setGroundbait;
    default: return nullptr;
  }
}

std::shared_ptr<PlayerDataManager::PlayerItem> PlayerDataManager::PlayerSet::GetPlayerItemInSetByType(ItemType itemType) const {
  // The cast only lets this const method share SlotOf's switch; nothing is changed here. The
  // returned pointer still leads to the live item, so callers can alter the set through it.
  auto* slot = const_cast<PlayerSet*>(this)->SlotOf(itemType);
  return slot ? *slot : nullptr;
}

// Groundbait is not in this list. Code that must reach all ten slots needs SlotOf, as
// ResetSetItems does.
std::vector<std::shared_ptr<PlayerDataManager::PlayerItem>> PlayerDataManager::PlayerSet::GetSetItems() const {
  return {setRod, setReel, setLine, setFloat, setFeeder, setWeight, setHook, setBait, setLure};
}

void PlayerDataManager::PlayerSet::ResetSetItems() {
  for (int k = 0; k <= 9; ++k)
    if (auto* slot = SlotOf(static_cast<ItemType>(k)); slot && *slot) (*slot)->ResetItem();
}

// Returns true when the item is used up: a condition of 0.1 less 0.25 falls below 0, so the slot
// is emptied and the piece does not return to the inventory. An empty slot reports false.
bool PlayerDataManager::PlayerSet::SubConditionByItemType(ItemType itemType, float value) {
  auto item = GetPlayerItemInSetByType(itemType);
  if (!item || item->IsNull()) return false;
  item->condition -= value;
  if (item->condition > 0) return false;
  item->ResetItem();
  return true;
}

// ---------------------------------------------------------------------------------------------------------
// Location, PlayerCountryLicence, StartItemsTemplate

PlayerDataManager::Location::Location(int lenght) : taskProgress(static_cast<size_t>(std::max(lenght, 0)), 0.0f) {}

void PlayerDataManager::Location::Visit(engine::FieldVisitor& v) { Field(v, "taskProgress", taskProgress); }

PlayerDataManager::PlayerCountryLicence::PlayerCountryLicence(const FishingCountry& fishingCountry)
    : countryName(fishingCountry.name) {
  // Gives each location one zero per authored task, in the authored order, because progress is
  // later addressed by these positions.
  for (auto& location : fishingCountry.locations)
    locations.push_back(std::make_shared<Location>(static_cast<int>(location.locationTasks.size())));
}

PlayerDataManager::PlayerCountryLicence::PlayerCountryLicence(std::string countryName_)
    : countryName(std::move(countryName_)) {}

// Makes a new Location for each entry, so progress on the copy never reaches the original, which
// may be the start template. A null entry becomes an empty location, keeping the later indexes in
// place.
PlayerDataManager::PlayerCountryLicence::PlayerCountryLicence(const PlayerCountryLicence& other)
    : countryName(other.countryName) {
  for (auto& location : other.locations) {
    auto copy = std::make_shared<Location>();
    if (location) copy->taskProgress = location->taskProgress;
    locations.push_back(std::move(copy));
  }
}

// Only the country is stored by name; locations and tasks are known by position. Adding authored
// tasks at the end is harmless to old saves, but inserting or reordering them assigns stored
// progress to different tasks.
void PlayerDataManager::PlayerCountryLicence::Visit(engine::FieldVisitor& v) {
  Field(v, "countryName", countryName);
  Field(v, "locations", locations);
}

void PlayerDataManager::StartItemsTemplate::Visit(engine::FieldVisitor& v) {
  Field(v, "playerItems", playerItems);
  Field(v, "playerSets", playerSets);
  Field(v, "playerCountryLicence", playerCountryLicence);
}

// ---------------------------------------------------------------------------------------------------------
// PlayerDataManager

void PlayerDataManager::Visit(engine::FieldVisitor& v) {
  Field(v, "autoSaveData", autoSaveData);
  Field(v, "startItemsTemplate", startItemsTemplate);
}

void PlayerDataManager::Awake() {
  // An object that fails to register stops here, so it sets no reset link and adds no quit
  // callback.
  if (!RegisterInstance()) return;
  engine::DontDestroyOnLoad(gameObject());
  GameContent& content = GameContent::Get();
  // This is the same profile object the game content holds. Loading later writes into it instead
  // of replacing it, so other holders see the loaded values.
  playerData_ = content.profile;
  // A template that authors no start lists of its own takes the game's (data/game/StartItemsTemplate.json).
  if (startItemsTemplate.playerItems.empty() && startItemsTemplate.playerSets.empty() &&
      startItemsTemplate.playerCountryLicence.empty())
    startItemsTemplate = content.startItemsTemplate;
  // The game keeps the screen on while it runs.
  EngineSettings::KeepScreenAwake();
  while (playerSets.size() < kSetCount) playerSets.push_back(std::make_shared<PlayerSet>());
  // Until stored licences are read, a player holds those a new player starts with.
  if (playerCountryLicence.empty()) SetLicencesFromStartTemplate();
  if (GameManager* hub = GameManager::Instance()) hub->SetGameResetLink(this);
  // The engine calls back before its loop stops; the reference reads empty once this manager is gone.
  engine::OnQuit([self = engine::Ref<PlayerDataManager>(this)] {
    if (PlayerDataManager* records = self.get()) records->SaveOnQuit();
  });
}

// Pushes profile values to the engine, which does not read them by itself. Start calls it after
// loading; called earlier it would apply the values from before the load.
void PlayerDataManager::AffectPlayerSettings() {
  if (!playerData_) return;
  EngineSettings::SetQualityLevel(static_cast<int>(playerData_->graphicsQuality));
  EngineSettings::SetListenerVolume(playerData_->masterVolume);
}

std::shared_ptr<PlayerDataManager::PlayerSet> PlayerDataManager::GetPlayerSetByIndex(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= playerSets.size()) return nullptr;
  return playerSets[static_cast<size_t>(index)];
}

// The returned pointers are the inventory's own entries, not copies, so they can be handed on to
// methods that search by address, such as DeleteItemEquipment.
std::vector<PlayerDataManager::ItemPtr> PlayerDataManager::GetAllPlayerItemsInEquipmentByType(ItemType itemType) const {
  std::vector<ItemPtr> out;
  for (auto& item : playerItems)
    if (item && item->itemType == itemType) out.push_back(item);
  return out;
}

// Each entry is cut to a whole number before adding: two entries of 1.5 count as 2, not 3. Pieces
// equipped in a set are not in playerItems and so are not counted.
int PlayerDataManager::CountItems(const GameItem& item) const {
  int count = 0;
  for (auto& entry : playerItems)
    if (entry && entry->gameItemUniqueId == item.uniqueItemId) count += static_cast<int>(std::trunc(entry->amount));
  return count;
}

void PlayerDataManager::AddGameItemToInventory(const GameItem& gameItem) {
  bool stacked = false;
  if (static_cast<int32_t>(gameItem.itemType) >= 0 && static_cast<int32_t>(gameItem.itemType) <= 8) {
    for (auto& entry : playerItems) {
      // One entry has a single condition for its whole amount, so new pieces join only an entry at
      // exactly 1. If the player holds just a worn one at 0.8, the purchase starts its own entry.
      if (!entry || entry->gameItemUniqueId != gameItem.uniqueItemId || entry->condition != 1.0f) continue;
      entry->amount += static_cast<float>(gameItem.amount);
      stacked = true;
    }
  }
  if (!stacked) playerItems.push_back(std::make_shared<PlayerItem>(gameItem));
}

// Looks first for the entry the piece was taken from, then for another entry of the same game
// item; both need an equal condition. A piece taken from a stack at 1 and worn to 0.9 matches
// neither and becomes a separate entry that still carries the stack's playerItemUniqueId. That id
// is therefore not unique within the inventory.
void PlayerDataManager::AddPlayerItemToInventory(const PlayerItem& playerItem) {
  for (auto& entry : playerItems)
    if (entry && entry->playerItemUniqueId == playerItem.playerItemUniqueId && entry->condition == playerItem.condition) {
      entry->amount += playerItem.amount;
      return;
    }
  for (auto& entry : playerItems)
    if (entry && entry->gameItemUniqueId == playerItem.gameItemUniqueId && entry->condition == playerItem.condition) {
      // Only the amount joins: the stack keeps its own line length.
      entry->amount += playerItem.amount;
      return;
    }
  // Builds a new object rather than storing the argument, which is often a slot's item that
  // UnEquip blanks right afterwards.
  playerItems.push_back(std::make_shared<PlayerItem>(playerItem.itemType, playerItem.name, playerItem.gameItemUniqueId,
                                                     playerItem.playerItemUniqueId, playerItem.condition,
                                                     playerItem.amount, playerItem.lenght));
}

void PlayerDataManager::RemoveFromInventory(const PlayerItem& playerItem) {
  // A worn piece given back beside its stack carries the stack's own id: removing by id alone would take
  // the stack instead of the piece.
  auto self = std::find_if(playerItems.begin(), playerItems.end(), [&](const ItemPtr& e) { return e.get() == &playerItem; });
  if (self != playerItems.end()) {
    playerItems.erase(self);
    return;
  }
  // The argument may be a copy that is not itself an entry; then the first entry with its id goes.
  auto byId = std::find_if(playerItems.begin(), playerItems.end(), [&](const ItemPtr& e) {
    return e && e->playerItemUniqueId == playerItem.playerItemUniqueId;
  });
  if (byId != playerItems.end()) playerItems.erase(byId);
}

// A negative value takes away. True means the entry has left the inventory: the list may have been
// its last owner, so a caller that goes on using the item must hold its own pointer, as
// AddItemToSet does.
bool PlayerDataManager::AddSubPlayerItemAmountFromInventory(PlayerItem& playerItem, float value) {
  playerItem.amount += value;
  if (playerItem.amount > 0) return false;
  RemoveFromInventory(playerItem);
  return true;
}

// The condition belongs to the entry as a whole, so at 0 or below the entry goes together with any
// amount left in it. The same ownership rule applies to the reference after a true result.
bool PlayerDataManager::SubConditionAndDestroyInventoryItem(PlayerItem& playerItem, float value) {
  playerItem.condition -= value;
  if (playerItem.condition > 0) return false;
  RemoveFromInventory(playerItem);
  return true;
}

// Matches by address only. Unlike RemoveFromInventory it has no fallback to the id, so a copy
// deletes nothing.
void PlayerDataManager::DeleteItemEquipment(const PlayerItem& playerItem) {
  auto it = std::find_if(playerItems.begin(), playerItems.end(), [&](const ItemPtr& e) { return e.get() == &playerItem; });
  if (it != playerItems.end()) playerItems.erase(it);
}

void PlayerDataManager::ResetSetsIsOut() {
  for (auto& set : playerSets)
    if (set) set->isOut = false;
}

// The order matters: the item is added to the inventory while its ids and amount are still there,
// and only then blanked. An empty slot is skipped, so callers may name kinds that are not
// equipped.
void PlayerDataManager::UnEquip(ItemType itemType, PlayerSet& set) {
  auto slot = set.GetPlayerItemInSetByType(itemType);
  if (!slot || slot->IsNull()) return;
  AddPlayerItemToInventory(*slot);
  slot->ResetItem();
}

void PlayerDataManager::AddItemToSet(const ItemPtr& playerItemPtr, int setIndex) {
  auto set = GetPlayerSetByIndex(setIndex);
  if (!set || !playerItemPtr) return;
  // Hold the entry: it may leave the inventory below.
  ItemPtr keep = playerItemPtr;
  PlayerItem& playerItem = *keep;
  ItemType kind = playerItem.itemType;
  // SlotOf gives null for the other kinds, and its result is used below without a check.
  if (!IsSetKind(kind)) return;
  StoreManager* store = StoreManager::instance();

  float groundbaitCapacity = 0;
  if (kind == ItemType::Groundbait) {
    auto feeder = set->setFeeder->GetGameItem();
    if (!feeder) {
      // Groundbait goes onto the feeder; without one there is nothing to fill.
      engine::Log::Warn("groundbait \"{}\" offered to set {} without a feeder; nothing equipped", playerItem.name, setIndex);
      return;
    }
    groundbaitCapacity = feeder->feederItemDetail.weight;
  }

  // Must run while the old rod is still in its slot, since the two rod types are compared. When
  // they differ, the end tackle goes back to the inventory; reel and line stay on the set.
  if (kind == ItemType::Rod && !set->setRod->IsNull() && store) {
    auto oldRod = store->GetGameItemByUniqueId(ItemType::Rod, set->setRod->gameItemUniqueId);
    auto newRod = store->GetGameItemByUniqueId(ItemType::Rod, playerItem.gameItemUniqueId);
    if (oldRod->rodItemDetail.rodType != newRod->rodItemDetail.rodType) {
      for (ItemType t : {ItemType::Weight, ItemType::Float, ItemType::Feeder, ItemType::Hook, ItemType::Bait,
                         ItemType::Lure, ItemType::Groundbait})
        UnEquip(t, *set);
    }
  }
  // The old piece returns before the new one is taken, so exchanging a piece for one of its own
  // stack balances out: a stack of 2 grows to 3, then gives 1 away and is 2 again.
  UnEquip(kind, *set);

  // Keeps the entry's id, so that UnEquip can later merge the piece back into the stack it came
  // from. One piece is equipped, and the length is 0 for kinds other than line.
  auto fresh = std::make_shared<PlayerItem>(kind, playerItem.name, playerItem.gameItemUniqueId,
                                            playerItem.playerItemUniqueId, playerItem.condition, 1.0f, 0.0f);
  float taken = 1;
  if (kind == ItemType::Line) {
    fresh->lenght = playerItem.lenght;
  } else if (kind == ItemType::Groundbait) {
    // The slot is filled to the feeder's capacity whatever the stack held.
    fresh->amount = groundbaitCapacity;
    taken = groundbaitCapacity;
  }
  *set->SlotOf(kind) = fresh;
  // Comes last because it may remove the entry, and everything needed from it has been read by
  // then. With a feeder capacity of 50 and a groundbait stack of 30, the stack falls to -20 and
  // leaves the inventory; a stack of 80 keeps 30.
  AddSubPlayerItemAmountFromInventory(playerItem, -taken);
}

// Whatever depends on the removed piece goes with it: the hook takes the bait, the feeder takes
// its groundbait, and rod, reel or line take all the end tackle.
void PlayerDataManager::UnequipItemFromSet(ItemType itemType, int setIndex) {
  auto set = GetPlayerSetByIndex(setIndex);
  if (!set) return;
  static const std::vector<ItemType> kRig = {ItemType::Weight, ItemType::Float, ItemType::Feeder, ItemType::Hook,
                                             ItemType::Bait, ItemType::Lure, ItemType::Groundbait};
  std::vector<ItemType> order;
  switch (itemType) {
    case ItemType::Rod: order = {ItemType::Rod, ItemType::Reel, ItemType::Line}; break;
    case ItemType::Reel: order = {ItemType::Reel, ItemType::Line}; break;
    case ItemType::Line: order = {ItemType::Line}; break;
    case ItemType::Feeder: order = {ItemType::Feeder, ItemType::Groundbait}; break;
    case ItemType::Hook: order = {ItemType::Hook, ItemType::Bait}; break;
    default: order = {itemType}; break;
  }
  // Removing the reel thus gives reel and line followed by the seven kinds in kRig, while the rod
  // itself stays in the set.
  if (itemType == ItemType::Rod || itemType == ItemType::Reel || itemType == ItemType::Line)
    order.insert(order.end(), kRig.begin(), kRig.end());
  for (ItemType t : order) UnEquip(t, *set);
}

// Gives the game item's id, with bait taking precedence over a lure when both slots are filled. An
// empty text means neither, or no such set.
std::string PlayerDataManager::GetCurrentBaitOrLureTag(int setIndex) const {
  auto set = GetPlayerSetByIndex(setIndex);
  if (!set) return "";
  if (!set->setBait->IsNull()) return set->setBait->gameItemUniqueId;
  if (!set->setLure->IsNull()) return set->setLure->gameItemUniqueId;
  return "";
}

// ---------------------------------------------------------------------------------------------------------
// Licences and task progress

namespace {

bool TutorialRuns() {
  GameManager* hub = GameManager::Instance();
  return hub && hub->tutorialManager.get();
}

// A position with no stored value reads as no progress, so a progress list shorter than the task
// list is allowed here.
float ProgressAt(const PlayerDataManager::Location& location, int taskIndex) {
  if (taskIndex < 0 || static_cast<size_t>(taskIndex) >= location.taskProgress.size()) return 0;
  return location.taskProgress[static_cast<size_t>(taskIndex)];
}

}  // namespace

// The pointer leads to an object the list owns, and is good as long as that licence stays in the
// list. Adding licences does not move it, because the list holds pointers; AddTaskValue depends on
// this when it grants a licence in the middle of its loop.
PlayerDataManager::PlayerCountryLicence* PlayerDataManager::FindLicence(std::string_view countryName) const {
  for (auto& licence : playerCountryLicence)
    if (licence && licence->countryName == countryName) return licence.get();
  return nullptr;
}

// Copies the template's licences, so that progress made by the player never alters the template
// and a later reset starts from zero again.
void PlayerDataManager::SetLicencesFromStartTemplate() {
  playerCountryLicence.clear();
  for (auto& licence : startItemsTemplate.playerCountryLicence)
    if (licence) playerCountryLicence.push_back(std::make_shared<PlayerCountryLicence>(*licence));
}

// A VIP account may enter a VIP country without holding its licence. No licence record is created
// for it, so AddTaskValue finds none and counts no task progress there.
bool PlayerDataManager::CheckLicence(std::string_view countryName) const {
  if (FindLicence(countryName)) return true;
  GameManager* hub = GameManager::Instance();
  if (!playerData_ || !playerData_->isVipAccount || !hub) return false;
  // A name outside the world catalog is no VIP country.
  const FishingCountry* country = hub->GetFishingCountryByName(countryName);
  return country && country->isVip;
}

void PlayerDataManager::AddLicence(const FishingCountry* fishingCountry, bool showMessage) {
  // Null is accepted, since callers pass the result of a catalog lookup directly. A licence
  // already held is left alone, which protects its progress from being replaced by zeros.
  if (!fishingCountry || FindLicence(fishingCountry->name)) return;
  playerCountryLicence.push_back(std::make_shared<PlayerCountryLicence>(*fishingCountry));
  GameManager* hub = GameManager::Instance();
  // The licence is already added at this point; only the notice depends on the flag and the hub.
  if (!showMessage || !hub) return;
  hub->AddQuickMessage(0,
                       GameText::ReplacePlaceholder(GameText::GetTranslateText("Messages/ADDED_LICENCE"),
                                                       "<country>", fishingCountry->GetTranslateName()),
                       fishingCountry->countryImage);
}

void PlayerDataManager::FitToCountry(PlayerCountryLicence& licence, const FishingCountry& country) {
  while (licence.locations.size() < country.locations.size()) licence.locations.push_back(std::make_shared<Location>());
  // Only lengthens, never shortens or overwrites: stored progress {3, 1.5} for a location with
  // four tasks becomes {3, 1.5, 0, 0}.
  for (size_t i = 0; i < country.locations.size(); ++i) {
    auto& location = licence.locations[i];
    if (!location) location = std::make_shared<Location>();
    size_t tasks = country.locations[i].locationTasks.size();
    if (location->taskProgress.size() < tasks) location->taskProgress.resize(tasks, 0.0f);
  }
}

std::vector<std::shared_ptr<PlayerDataManager::Location>> PlayerDataManager::GetLocationProgress(
    std::string_view countryName) {
  // Although it reads like a plain query, this may lengthen the stored licence so that the result
  // has a place for each authored location and task. The returned pointers are the live locations,
  // not copies.
  PlayerCountryLicence* licence = FindLicence(countryName);
  if (!licence) return {};
  GameManager* hub = GameManager::Instance();
  if (const FishingCountry* country = hub ? hub->GetFishingCountryByName(countryName) : nullptr)
    FitToCountry(*licence, *country);
  return licence->locations;
}

// A task is done once its progress is at least the taskValue, so exactly reaching it is enough. A
// missing licence, hub or location counts as not done.
bool PlayerDataManager::CheckTaskCompleted(std::string_view countryName, int locationIndex, int taskIndex) const {
  PlayerCountryLicence* licence = FindLicence(countryName);
  GameManager* hub = GameManager::Instance();
  if (!licence || !hub || locationIndex < 0 || static_cast<size_t>(locationIndex) >= licence->locations.size())
    return false;
  const auto& location = licence->locations[static_cast<size_t>(locationIndex)];
  if (!location) return false;
  // Progress not stored yet is none; a task the world no longer has is the empty task, done at once.
  return ProgressAt(*location, taskIndex) >= hub->GetTaskLocation(countryName, locationIndex, taskIndex).taskValue;
}

bool PlayerDataManager::LocationCompleted(std::string_view countryName, int locationIndex) const {
  PlayerCountryLicence* licence = FindLicence(countryName);
  if (!licence || locationIndex < 0 || static_cast<size_t>(locationIndex) >= licence->locations.size()) return false;
  const auto& location = licence->locations[static_cast<size_t>(locationIndex)];
  if (!location) return false;
  // Runs over the stored progress, not over the authored tasks, so the list must have been fitted
  // to the country beforehand. A location without tasks counts as completed.
  for (size_t t = 0; t < location->taskProgress.size(); ++t)
    if (!CheckTaskCompleted(countryName, locationIndex, static_cast<int>(t))) return false;
  return true;
}

void PlayerDataManager::AddTaskValue(std::string_view countryName, int locationIndex, const Fish* fish,
                                     float fishWeight) {
  GameManager* hub = GameManager::Instance();
  // Catches made in the tutorial advance no tasks.
  if (!hub || TutorialRuns()) return;
  PlayerCountryLicence* licence = FindLicence(countryName);
  const FishingCountry* country = hub->GetFishingCountryByName(countryName);
  if (!licence || !country) return;
  if (!country->LocationAt(locationIndex)) {
    engine::Log::Error("catch not counted: {} has no location {}", countryName, locationIndex);
    return;
  }
  // Stored progress shorter than the authored tasks would let the missing tasks count as done.
  FitToCountry(*licence, *country);
  // Rounded once, so all tasks that use the weight of this catch count the same figure.
  const float w = GameText::RoundToDecimalPlaces(fishWeight, 2);
  using Type = FishingCountry::LocationTask::TaskType;
  auto& progress = licence->locations[static_cast<size_t>(locationIndex)]->taskProgress;
  for (size_t t = 0; t < progress.size(); ++t) {
    const int taskIndex = static_cast<int>(t);
    // Finished tasks are skipped, which freezes their progress and ensures that the check after
    // the switch is true only for a task this very catch completed. Without it the notices would
    // repeat with each further fish.
    if (CheckTaskCompleted(countryName, locationIndex, taskIndex)) continue;
    FishingCountry::LocationTask task = hub->GetTaskLocation(countryName, locationIndex, taskIndex);
    // A species task without its species counts nothing, not every fish without a species.
    const bool targetFish = fish && task.targetFishSpecies && task.targetFishSpecies.get() == fish;
    switch (task.taskType) {
      // One catch can advance several tasks: a 2.5 fish of the right species adds 1 to a count
      // task, 2.5 to a weight task, and is also compared with a minimum weight.
      case Type::TotalAnyFish: progress[t] += 1; break;
      case Type::TotalWeightAnyFish: progress[t] += w; break;
      case Type::TotalSpeciesFish:
        if (targetFish) progress[t] += 1;
        break;
      case Type::TotalWeightSpeciesFish:
        if (targetFish) progress[t] += w;
        break;
      case Type::MinWeightSpeciesFish:
        // Set, not kept as a maximum: until it is done the task shows the last fish of its species.
        if (targetFish) progress[t] = w;
        break;
      case Type::None: break;
    }
    // Only a task that has just been completed gets past this line, so the location and country
    // are examined only when their state can have changed.
    if (!CheckTaskCompleted(countryName, locationIndex, taskIndex)) continue;

    hub->AddQuickMessage(1, GameText::GetTranslateText("Messages/TASK_COMPLETED") + "\n<color=#00ff00>" +
                                hub->GetTaskDescription(task, countryName) + "</color>");
    if (LocationCompleted(countryName, locationIndex))
      hub->AddQuickMessage(1, GameText::GetTranslateText("Messages/ALL_TASK_COMPLETED_LOCATION"));
    // All locations of the licence must be complete; the loop stops at the first that is not.
    bool countryCompleted = true;
    for (size_t l = 0; l < licence->locations.size() && countryCompleted; ++l)
      countryCompleted = LocationCompleted(countryName, static_cast<int>(l));
    if (!countryCompleted) continue;
    engine::Log::Info("Completed country");
    hub->AddQuickMessage(2,
                         GameText::ReplacePlaceholder(GameText::GetTranslateText("Messages/ALL_TASK_COMPLETED_COUNTRY"),
                                                         "<country>", country->GetTranslateName()),
                         country->countryImage);
    // The lookup gives null when no country has that name, and AddLicence then does nothing. It
    // also ignores a licence the player already holds.
    AddLicence(hub->GetFishingCountryByName(country->countryTasksCompletedLicence), true);
  }
}

// ---------------------------------------------------------------------------------------------------------
// Personal records

const std::vector<PlayerDataManager::CatchFishPtr>& PlayerDataManager::GetPersonalFishRecordsSortByWeight() {
  // Sorts the member list itself, heaviest first and null entries last. The returned reference is
  // that same list, so a record added later appears in it unsorted until the next call.
  std::sort(playerPersonalFishRecords.begin(), playerPersonalFishRecords.end(),
            [](const CatchFishPtr& a, const CatchFishPtr& b) { return a && (!b || a->weight > b->weight); });
  return playerPersonalFishRecords;
}

// Asks whether this very object is a record, not whether an equal catch exists. It works because
// CheckAndAddNewPersonalRecord stores the caught fish's own pointer.
bool PlayerDataManager::CheckIsInFishRecord(const CatchFish* catchFish) const {
  if (!catchFish) return false;
  return std::any_of(playerPersonalFishRecords.begin(), playerPersonalFishRecords.end(),
                     [catchFish](const CatchFishPtr& record) { return record.get() == catchFish; });
}

void PlayerDataManager::CheckAndAddNewPersonalRecord(const CatchFishPtr& catchFish, engine::Transform*) {
  if (!catchFish || TutorialRuns()) return;
  GameManager* hub = GameManager::Instance();
  bool speciesHasRecord = false;
  for (auto& record : playerPersonalFishRecords) {
    // Species are told apart by fishName, not by gameFishIndex.
    if (!record || record->fishName != catchFish->fishName) continue;
    speciesHasRecord = true;
    // Only a heavier fish replaces the record; at equal weight the earlier catch stays.
    if (!(catchFish->weight > record->weight)) continue;
    record = catchFish;
    // The record has already been replaced; without a hub only the notice is left out.
    if (!hub) continue;
    std::string text = hub->ConvertWeight(catchFish->weight, "F2");
    // Turns the unit letters into capitals. The cast to unsigned char is needed because toupper is
    // undefined for negative char values.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    auto species = catchFish->GetGameFish();
    hub->AddQuickMessage(4, std::move(text), species ? species->icon : std::string());
  }
  // The first catch of a species becomes its record without a notice; notices are for beaten
  // records.
  if (!speciesHasRecord) playerPersonalFishRecords.push_back(catchFish);
}

// ---------------------------------------------------------------------------------------------------------
// Saving and loading

namespace {

engine::SettingsStore* Store() {
  return engine::Service<engine::SettingsStore>();
}

struct StoredKey {
  PlayerDataManager::StoredText kind;
  std::string text;
};

// A list key: its stored records as new objects, or copies of the start template's with the log line.
template <class T>
void LoadList(const StoredKey& stored, std::vector<std::shared_ptr<T>>& list,
              const std::vector<std::shared_ptr<T>>& start, std::string_view startLine) {
  // A readable list is taken even when it is empty, so a player who has used up all items does not
  // receive the start items again at the next load.
  if (stored.kind == PlayerDataManager::StoredText::Readable) {
    list = JsonHelper::FromJson<std::shared_ptr<T>>(stored.text);
    return;
  }
  // Copies are made so that play does not change the template, from which a game reset in the same
  // session fills the lists again.
  list.clear();
  for (auto& record : start)
    if (record) list.push_back(std::make_shared<T>(*record));
  engine::Log::Info("{}", startLine);
}

}  // namespace

PlayerDataManager::StoredText PlayerDataManager::ClassifyStoredText(std::string_view key, std::string_view text) {
  // These three texts mean that nothing was stored, so they lead to the start template without a
  // backup or an error.
  if (text == kNoData || text.empty() || text == "{}") return StoredText::Absent;
  auto json = engine::ParseJson(text);
  if (!json || !json->is_object()) return StoredText::Damaged;
  // For the profile any JSON object will do, because it is laid over existing values and may name
  // just some of them. A text holding only "playerLevel" is readable here but damaged under a list
  // key, which needs "Items".
  if (key == kPlayerDataKey) return StoredText::Readable;
  // A list read from anything but an array of objects would be a list of blank records: an inventory of
  // nameless rods, sets of empty slots.
  auto items = json->find("Items");
  if (items == json->end() || !items->is_array()) return StoredText::Damaged;
  // A single element that is not an object makes the whole list damaged: "Items" holding one null
  // is refused, while an empty array is readable.
  for (const auto& element : *items)
    if (!element.is_object()) return StoredText::Damaged;
  return StoredText::Readable;
}

std::string PlayerDataManager::BackupKeyFor(std::string_view key, std::string_view text) {
  std::string base = std::string(key) + ".damaged";
  engine::SettingsStore* store = Store();
  if (!store) return base;
  // An earlier damaged text is never overwritten by a later, different one.
  std::string candidate = base;
  // Tries the name ending in .damaged, then the same with -2, -3 and so on. It stops at a free
  // name or at one that already holds this text, so loading the same damaged text again adds no
  // further backup.
  for (int n = 2; store->HasKey(candidate) && store->GetString(candidate) != text; ++n)
    candidate = base + "-" + std::to_string(n);
  return candidate;
}

// Must happen before the next save, which overwrites the original key with records built from the
// start template. The backup is only set in the store here; FlushStore writes it to disk with a
// later save.
void PlayerDataManager::KeepDamagedText(std::string_view key, const std::string& text) {
  engine::SettingsStore* store = Store();
  if (!store) return;
  std::string backup = BackupKeyFor(key, text);
  store->SetString(backup, text);
  engine::Log::Error("stored \"{}\" does not read as its record; its text is kept under \"{}\" and the key starts "
                     "from its start template",
                     key, backup);
}

void PlayerDataManager::Start() {
  engine::Log::Info("Start Player Data Manager");
  // Loading comes first, since the settings applied next are read from the loaded profile.
  LoadDataFromPrefs();
  AffectPlayerSettings();
}

void PlayerDataManager::LoadDataFromPrefs() {
  engine::SettingsStore* store = Store();
  if (!store) engine::Log::Error("no stored settings: the records start from the start templates");
  // Without a store the text is kNoData, which is classed as absent, so each key takes its start
  // template by the normal path.
  auto read = [store](std::string_view key) {
    StoredKey stored{StoredText::Absent, store ? store->GetString(key, kNoData) : std::string(kNoData)};
    stored.kind = ClassifyStoredText(key, stored.text);
    if (stored.kind == StoredText::Damaged) KeepDamagedText(key, stored.text);
    return stored;
  };

  // Covers game content without a profile; from here on the object is known to exist.
  if (!playerData_) playerData_ = std::make_shared<PlayerData>();
  StoredKey profile = read(kPlayerDataKey);
  if (profile.kind == StoredText::Readable) {
    // Members the text does not name keep their values.
    engine::FromJsonOverwrite(profile.text, *playerData_);
    // Runs after the overwrite because reading accepts any number, including enum values outside
    // their list.
    playerData_->CorrectStoredValues();
  } else {
    // Resets the existing object, which others may share, instead of creating a new one.
    playerData_->Reset();
    engine::Log::Info("Set player data from start template");
  }
  // Each list is replaced by new objects, so item, set or licence pointers taken before loading no
  // longer belong to the manager. One damaged key does not affect the others.
  LoadList(read(kPlayerItemsKey), playerItems, startItemsTemplate.playerItems,
           "Set player items data from start template");
  LoadList(read(kPlayerSetsKey), playerSets, startItemsTemplate.playerSets, "Set player sets data from start template");
  LoadList(read(kPlayerLicencesKey), playerCountryLicence, startItemsTemplate.playerCountryLicence,
           "Set player licences data from start template");
  // Personal records have no start template, so an absent or damaged key leaves the list empty.
  LoadList(read(kPlayerPersonalRecordsKey), playerPersonalFishRecords, std::vector<CatchFishPtr>{},
           "Clear player personal records");

  // Every part of the game picks a set by index 0 to 2; a shorter list (an old save, a hand-edited one)
  // gets empty sets, named as the start sets are.
  if (playerSets.size() < kSetCount) {
    engine::Log::Warn("the stored sets list holds {} sets; filled up to {} with empty sets", playerSets.size(), kSetCount);
    // With one stored set, positions 1 and 2 are filled; the stored set at position 0 is
    // untouched.
    for (size_t i = playerSets.size(); i < kSetCount; ++i) {
      auto blank = std::make_shared<PlayerSet>();
      if (i < startItemsTemplate.playerSets.size() && startItemsTemplate.playerSets[i])
        blank->setName = startItemsTemplate.playerSets[i]->setName;
      playerSets.push_back(std::move(blank));
    }
  }
  // Set last, when profile, lists and missing sets are all in place.
  isDataLoaded = true;
}

// True means the five texts are in the store, not that they are on disk; callers follow it with
// FlushStore.
bool PlayerDataManager::WriteKeysToStore() {
  engine::SettingsStore* store = Store();
  if (!store || !playerData_) {
    engine::Log::Error("records not saved: no stored settings");
    return false;
  }
  // All the texts are built before the first SetString, so a failure in the last list cannot leave
  // the store half updated.
  auto profile = engine::ToJson(*playerData_);
  auto items = JsonHelper::ToJson(playerItems);
  auto sets = JsonHelper::ToJson(playerSets);
  auto licences = JsonHelper::ToJson(playerCountryLicence);
  auto records = JsonHelper::ToJson(playerPersonalFishRecords);
  // All five or none: keys from two different moments could store coins paid without the item bought.
  if (!profile || !items || !sets || !licences || !records) {
    engine::Log::Error("records not saved: a record holds a value that cannot be written; the stored keys stay as "
                       "they were");
    return false;
  }
  store->SetString(kPlayerDataKey, *profile);
  store->SetString(kPlayerItemsKey, *items);
  store->SetString(kPlayerSetsKey, *sets);
  store->SetString(kPlayerLicencesKey, *licences);
  store->SetString(kPlayerPersonalRecordsKey, *records);
  return true;
}

namespace {
void FlushStore() {
  engine::SettingsStore* store = Store();
  if (store && !store->Save())
    engine::Log::Error("the stored settings could not be written to disk; the changes wait for the next save");
}
}  // namespace

// False places only the profile in the store, without a disk write, so it waits for the next
// flush. True stores all five keys and writes them out, unless the tutorial's sandbox is in place.
void PlayerDataManager::SavePlayerData(bool isSave) {
  if (!isSave) {
    engine::SettingsStore* store = Store();
    auto profile = playerData_ ? engine::ToJson(*playerData_) : std::nullopt;
    if (!store || !profile) {
      engine::Log::Error("profile not saved: no stored settings, or a value that cannot be written");
      return;
    }
    store->SetString(kPlayerDataKey, *profile);
    return;
  }
  if (IsTutorialSandboxInPlace()) {
    engine::Log::Info("profile not saved: the tutorial's sandbox is in place");
    return;
  }
  // All five keys, not the profile alone: a purchase debits the profile and adds to the inventory, and
  // storing only one of the two would lose the item or give it away.
  if (!WriteKeysToStore()) return;
  FlushStore();
}

// Does not look for the tutorial's sandbox itself. AutoSave and SaveOnQuit check CanAutoSave
// first, and a new caller needs a check of its own. The cloud step is reached only when all five
// texts could be built.
void PlayerDataManager::SaveDataToPrefs() {
  if (!WriteKeysToStore()) return;
  FlushStore();
  SaveDataToCloude();
}

bool PlayerDataManager::IsTutorialSandboxInPlace() {
  GameManager* hub = GameManager::Instance();
  if (!hub || !hub->tutorialManager.get()) return false;
  const TutorialLink* tutorial = hub->GetTutorial();
  // A tutorial that cannot say counts as running: a save over its sandbox would replace the player's
  // records, a skipped one costs at most one period.
  return !tutorial || tutorial->IsSandboxInPlace();
}

// autoSaveData is the period between saves. At 0 or below it turns off the periodic save and,
// because SaveOnQuit asks here too, the one on quitting.
bool PlayerDataManager::CanAutoSave() const {
  return GameManager::Instance() && autoSaveData > 0 && !IsTutorialSandboxInPlace();
}

void PlayerDataManager::Update() { AutoSave(); }

void PlayerDataManager::AutoSave() {
  // While the save may not run the timer holds where it is.
  if (!CanAutoSave()) return;
  // Uses unscaled time, so the timer also advances while game time is slowed or stopped.
  // MoveTowards does not pass its target: at a period of 60, a timer of 59.99 and a frame of 0.016
  // give exactly 60, which is why the equality test below is reliable.
  autoSaveTimer = engine::Mathf::MoveTowards(autoSaveTimer, autoSaveData, engine::Time::unscaledDeltaTime());
  if (autoSaveTimer != autoSaveData) return;
  engine::Log::Info("* AutoSave player data *");
  SaveDataToPrefs();
  // The hub needs no null check, as CanAutoSave has just confirmed it. The server is sent the data
  // after the local save.
  if (ServerLink* server = GameManager::Instance()->GetServer()) server->SendPlayerDataServer();
  autoSaveTimer = 0;
}

void PlayerDataManager::SaveOnQuit() {
  // The auto-save's own conditions: before the first location, or over a tutorial's sandbox, what is
  // stored is the better state.
  if (!CanAutoSave()) {
    engine::Log::Info("quitting: nothing saved (no location yet, the auto-save is off, or the tutorial runs)");
    return;
  }
  engine::Log::Info("* Save player data on quit *");
  SaveDataToPrefs();
}

void PlayerDataManager::ResetGame() {
  engine::SettingsStore* store = Store();
  if (!store) {
    engine::Log::Error("the game reset needs the stored settings; nothing was reset");
    return;
  }
  // Clears the entire store, including the kept damaged texts and whatever else uses it.
  store->DeleteAll();
  // Every key is now absent, so this same loading path resets the profile and copies the start
  // templates. It has to follow the deletion, or it would read the old records back.
  LoadDataFromPrefs();
  // Stores the start state at once, so that closing the game before the next periodic save still
  // leaves a complete set of keys.
  SaveDataToPrefs();
  // In the background, so the frame that asked for it ends first; the persistent managers stay.
  if (!engine::Scenes().LoadSceneAsync(kStartScene))
    engine::Log::Error("the game reset could not load \"{}\"", kStartScene);
}
