#pragma once
// The game's authored assets, read once from the data folder and shared by every manager: the item
// catalog, the species, the hub's species list, the world of countries, locations and tasks, the
// experience table, the sound table, the profile asset and a new player's start lists. Objects that the
// rules compare by identity (a bait in a species' list, a groundbait) are single shared objects. Lives as
// an engine service.
#include <memory>
#include <string>
#include <vector>

#include "game/core/FishingCountry.h"
#include "game/core/GameSounds.h"
#include "game/core/PlayerDataManager.h"
#include "game/core/StoreManager.h"

class Fish;
class PlayerData;

class GameContent {
 public:
  // The engine's content, read from its data folder on first use.
  static GameContent& Get();
  // Reads every authored asset under `dataDir`. Problems are listed in `errors` (and logged); what can be
  // read is kept, what cannot is left empty.
  static std::unique_ptr<GameContent> Load(const std::string& dataDir);

  std::vector<StoreManager::ItemList> catalogByKind;  // index: ItemType
  std::vector<std::shared_ptr<Fish>> species;          // every species asset, in authored order
  std::vector<std::shared_ptr<Fish>> gameFish;         // the hub's GameFish
  std::vector<FishingCountry> fishingCountries;  // the hub's gameFishingCountries
  std::vector<int32_t> expOfLevel;
  GameSounds gameSounds;
  std::shared_ptr<PlayerData> profile;  // the profile asset, with its authored values
  // A new player's inventory, sets and licences (data/game/StartItemsTemplate.json).
  PlayerDataManager::StartItemsTemplate startItemsTemplate;
  std::vector<std::string> errors;

  std::shared_ptr<Fish> FindSpecies(const std::string& assetName) const;
  // The catalog's own item of a kind and id, or nothing.
  std::shared_ptr<GameItem> FindItem(StoreManager::ItemType itemType, const std::string& uniqueItemId) const;

  // The file of each catalog list under data/catalog, by kind.
  static std::string CatalogFileName(StoreManager::ItemType itemType);

 private:
  void LoadCatalog(const std::string& dataDir);
  void LoadSpecies(const std::string& dataDir);
  void LoadWorld(const std::string& dataDir);
  // The shared species object of a placeholder read from a file; nothing (and an error) when none exists.
  std::shared_ptr<Fish> ResolveSpecies(const std::shared_ptr<Fish>& placeholder, const std::string& context);
  void ResolveWorld();
  void ResolveReferences();
};
