/*
 * Loads the authored JSON files into one content object and links their records through shared
 * pointers. Load fills the catalog, the species and the world, then the smaller tables, and calls
 * ResolveReferences last, because linking searches the finished lists. Problems are collected in
 * `errors` and loading carries on past a bad file or record. Get runs all this on first use, logs
 * the errors and leaves the object with the engine as a service.
 */
#include "game/core/GameContent.h"


#include "engine/core/Engine.h"
#include "engine/core/FileReader.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "game/core/Fish.h"
#include "game/core/GameItem.h"
#include "game/core/PlayerData.h"

namespace {

// A result always holds a JSON object. A file whose top level is an array is refused, which is why
// the lists sit under an "Items" member.
std::optional<engine::Json> ReadJsonFile(const std::string& path, std::vector<std::string>& errors) {
  engine::FileRead read = engine::ReadWholeFile(path);
  if (!read.ok()) {
    errors.push_back(read.error);
    return std::nullopt;
  }
  auto j = engine::ParseJson(read.bytes);
  if (!j || !j->is_object()) {
    errors.push_back(path + ": not a JSON object");
    return std::nullopt;
  }
  return j;
}

// Reads one authored record strictly: unknown members and wrong types are reported against the file.
template <class T>
bool ReadRecord(const engine::Json& j, T& record, const std::string& context, std::vector<std::string>& errors) {
  engine::JsonReadVisitor::Options o;
  o.strict = true;
  o.errors = &errors;
  o.context = context;
  engine::JsonReadVisitor r(j, o);
  record.Visit(r);
  // Has to follow Visit: only then is it known which members the record asked for.
  r.CheckUnknownMembers();
  // A failed record may already be partly filled. The list loaders drop it, while Load keeps the
  // profile and the single tables as far as they were read.
  return !r.failed();
}

// The "Items" array of an authored list file, or nothing (with the reason in `errors`).
const engine::Json* ItemsOf(const engine::Json& j, const std::string& path, std::vector<std::string>& errors) {
  auto it = j.find("Items");
  if (it == j.end() || !it->is_array()) {
    errors.push_back(path + ": no \"Items\" array");
    return nullptr;
  }
  // Points into `j`, so the caller must keep that JSON value alive while it uses the array.
  return &*it;
}

}  // namespace

GameContent& GameContent::Get() {
  engine::Engine& e = engine::Engine::Get();
  if (auto* c = e.GetService<GameContent>()) return *c;
  auto loaded = Load(e.dataDir());
  // Logged before the move below, which leaves `loaded` empty.
  for (auto& err : loaded->errors) engine::Log::Error("{}", err);
  return *e.AddService(std::move(loaded));
}

// Serves both the file path and the error texts: Rod gives "GameRods", read from
// "catalog/GameRods.json" under the data directory.
std::string GameContent::CatalogFileName(StoreManager::ItemType itemType) {
  using T = StoreManager::ItemType;
  switch (itemType) {
    case T::Rod: return "GameRods";
    case T::Reel: return "GameReels";
    case T::Line: return "GameLines";
    case T::Float: return "GameFloats";
    case T::Feeder: return "GameFeeders";
    case T::Weight: return "GameWeights";
    case T::Hook: return "GameHooks";
    case T::Bait: return "GameBaits";
    case T::Lure: return "GameLures";
    case T::Groundbait: return "GameGroundbaits";
    case T::RodSupport: return "GameRodSupports";
    case T::Signalizer: return "GameSignalizers";
    case T::FishNet: return "GameFishNets";
    case T::Slingshot: return "GameSlingshots";
    case T::FishFinder: return "GameFishFinders";
  }
  // Reached by a value that is none of the named kinds, for instance an unknown number read from
  // data.
  return "";
}

std::unique_ptr<GameContent> GameContent::Load(const std::string& dataDir) {
  auto c = std::make_unique<GameContent>();
  std::string base = dataDir;
  // "data" becomes "data/" and "data/" stays as it is. An empty directory stays empty, so paths
  // are relative to the working directory; adding a slash would point them at the root.
  if (!base.empty() && base.back() != '/') base += '/';
  c->LoadCatalog(base);
  c->LoadSpecies(base);
  c->LoadWorld(base);

  // Created before the file is read, so the profile is never null after loading; without a
  // readable file it keeps its defaults.
  c->profile = std::make_shared<PlayerData>();
  std::string profilePath = base + "game/PlayerData.json";
  if (auto j = ReadJsonFile(profilePath, c->errors)) ReadRecord(*j, *c->profile, profilePath, c->errors);

  std::string expPath = base + "game/experience.json";
  if (auto j = ReadJsonFile(expPath, c->errors)) {
    struct Table {
      std::vector<int32_t> Items;
      void Visit(engine::FieldVisitor& v) { engine::Field(v, "Items", Items); }
    } table;
    ReadRecord(*j, table, expPath, c->errors);
    c->expOfLevel = std::move(table.Items);
  }

  std::string startPath = base + "game/StartItemsTemplate.json";
  if (auto j = ReadJsonFile(startPath, c->errors)) ReadRecord(*j, c->startItemsTemplate, startPath, c->errors);

  std::string soundsPath = base + "game/GameSounds.json";
  if (auto j = ReadJsonFile(soundsPath, c->errors)) ReadRecord(*j, c->gameSounds, soundsPath, c->errors);

  // Needs the catalog, species and world in place, so it comes after their loaders.
  c->ResolveReferences();
  return c;
}

void GameContent::LoadCatalog(const std::string& base) {
  // Makes one list for each kind up front, so a kind whose file is missing has an empty list and
  // indexing by a known kind stays in range.
  catalogByKind.assign(StoreManager::kItemTypeCount, {});
  for (int k = 0; k < StoreManager::kItemTypeCount; ++k) {
    auto kind = static_cast<StoreManager::ItemType>(k);
    std::string path = base + "catalog/" + CatalogFileName(kind) + ".json";
    auto j = ReadJsonFile(path, errors);
    if (!j) continue;
    const engine::Json* items = ItemsOf(*j, path, errors);
    if (!items) continue;
    for (size_t i = 0; i < items->size(); ++i) {
      auto item = std::make_shared<GameItem>();
      std::string context = path + ": item " + std::to_string(i);
      if (!ReadRecord((*items)[i], *item, context, errors)) continue;
      // An item in the wrong file is dropped, not moved to its own list. FindItem relies on this:
      // it searches only the list of the kind asked for.
      if (item->itemType != kind) {
        errors.push_back(context + ": \"" + item->uniqueItemId + "\" is of another kind than its list");
        continue;
      }
      catalogByKind[static_cast<size_t>(k)].push_back(std::move(item));
    }
  }
}

void GameContent::LoadSpecies(const std::string& base) {
  std::string path = base + "fish/fishes.json";
  if (auto j = ReadJsonFile(path, errors)) {
    if (const engine::Json* items = ItemsOf(*j, path, errors)) {
      for (size_t i = 0; i < items->size(); ++i) {
        // An entry is the species' asset name beside the species' own fields.
        struct Entry {
          // Fish::Visit does not visit assetName. This wrapper reads it from the same JSON object,
          // where the strict read would otherwise report it as an unknown member.
          std::shared_ptr<Fish> fish = std::make_shared<Fish>();
          void Visit(engine::FieldVisitor& v) {
            engine::Field(v, "assetName", fish->assetName);
            fish->Visit(v);
          }
        } entry;
        std::string context = path + ": species " + std::to_string(i);
        if (!ReadRecord((*items)[i], entry, context, errors)) continue;
        // An unnamed species could not be referred to, since every lookup goes by asset name.
        if (entry.fish->assetName.empty()) {
          errors.push_back(context + ": no \"assetName\"");
          continue;
        }
        species.push_back(entry.fish);
      }
    }
  }
  std::string listPath = base + "game/GameFish.json";
  if (auto j = ReadJsonFile(listPath, errors)) {
    struct List {
      std::vector<std::string> Items;
      void Visit(engine::FieldVisitor& v) { engine::Field(v, "Items", Items); }
    } list;
    ReadRecord(*j, list, listPath, errors);
    for (auto& name : list.Items) {
      // Searches the species read just above, so the two files must be read in this order. Unknown
      // names are left out and the rest keep their order: from "a", "x", "b" with no asset "x",
      // the list is a, b.
      auto fish = FindSpecies(name);
      if (!fish) {
        errors.push_back(listPath + ": no species asset \"" + name + "\"");
        continue;
      }
      // The same object as in `species`, so baits linked there later show up here too.
      gameFish.push_back(fish);
    }
  }
}

void GameContent::LoadWorld(const std::string& base) {
  std::string path = base + "game/FishingCountries.json";
  auto j = ReadJsonFile(path, errors);
  if (!j) return;
  const engine::Json* items = ItemsOf(*j, path, errors);
  if (!items) return;
  for (size_t i = 0; i < items->size(); ++i) {
    FishingCountry country;
    // One wrong member anywhere in a country, even in a single task, drops the whole country.
    if (!ReadRecord((*items)[i], country, path + ": country " + std::to_string(i), errors)) continue;
    fishingCountries.push_back(std::move(country));
  }
}

std::shared_ptr<Fish> GameContent::ResolveSpecies(const std::shared_ptr<Fish>& placeholder, const std::string& context) {
  // No reference at all is not an error; only a name that matches no species is reported.
  if (!placeholder) return nullptr;
  auto fish = FindSpecies(placeholder->assetName);
  if (!fish) errors.push_back(context + ": no species asset \"" + placeholder->assetName + "\"");
  return fish;
}

// Replaces the placeholders read with the world by the shared species. Fish and water entries that
// do not resolve are removed, but tasks stay in place, because a task is identified by its index.
void GameContent::ResolveWorld() {
  for (auto& country : fishingCountries) {
    for (auto& location : country.locations) {
      std::string context = "game/FishingCountries.json: " + country.name + " / " + location.name;
      std::vector<std::shared_ptr<Fish>> shown;
      for (auto& fish : location.fishOnLoctaion)
        if (auto resolved = ResolveSpecies(fish, context)) shown.push_back(std::move(resolved));
      location.fishOnLoctaion = std::move(shown);
      std::vector<FishInWater> water;
      for (auto& entry : location.fishOnMapWater) {
        entry.fish = ResolveSpecies(entry.fish, context);
        if (entry.fish) water.push_back(std::move(entry));
      }
      location.fishOnMapWater = std::move(water);
      // A task whose species is unknown keeps no species: it then counts nothing.
      for (auto& task : location.locationTasks) task.targetFishSpecies = ResolveSpecies(task.targetFishSpecies, context);
    }
  }
}

// Joins the records once all are loaded. Only `species` is walked for baits, as gameFish holds the
// same objects.
void GameContent::ResolveReferences() {
  ResolveWorld();
  for (auto& fish : species) {
    std::vector<std::shared_ptr<GameItem>> resolved;
    for (auto& ref : fish->acceptBaitsOrLure) {
      // Yields the catalog's own object, which the pointer comparison in
      // Fish::CheckBaitOrLureAccept depends on.
      auto item = FindItem(ref->itemType, ref->uniqueItemId);
      if (!item) {
        errors.push_back("fish/fishes.json: species \"" + fish->assetName + "\" takes \"" + ref->uniqueItemId +
                         "\", which is not in " + CatalogFileName(ref->itemType));
        continue;
      }
      // A reference may name any kind: a hook that exists in the catalog is found above and
      // refused here.
      if (item->itemType != StoreManager::ItemType::Bait && item->itemType != StoreManager::ItemType::Lure) {
        errors.push_back("fish/fishes.json: species \"" + fish->assetName + "\" takes \"" + ref->uniqueItemId +
                         "\", which is neither a bait nor a lure");
        continue;
      }
      resolved.push_back(item);
    }
    fish->acceptBaitsOrLure = std::move(resolved);
  }
  for (auto& groundbait : catalogByKind[static_cast<size_t>(StoreManager::ItemType::Groundbait)]) {
    for (auto& entry : groundbait->groundbaitItemDetail.acceptFish) {
      if (!entry.fish) continue;
      auto fish = FindSpecies(entry.fish->assetName);
      if (!fish) {
        errors.push_back("catalog/GameGroundbaits.json: \"" + groundbait->uniqueItemId + "\" offers species \"" +
                         entry.fish->assetName + "\", which has no asset");
        // Unlike a water entry of the world, this one stays in the list without its species, so
        // code that reads acceptFish has to test for null.
        entry.fish.reset();
        continue;
      }
      entry.fish = fish;
    }
  }
}

// Exact match, and the first entry wins among duplicates. An empty name finds nothing, since
// LoadSpecies admits no unnamed species.
std::shared_ptr<Fish> GameContent::FindSpecies(const std::string& assetName) const {
  for (auto& f : species)
    if (f->assetName == assetName) return f;
  return nullptr;
}

std::shared_ptr<GameItem> GameContent::FindItem(StoreManager::ItemType itemType, const std::string& uniqueItemId) const {
  // The kind can come straight from a data file; an unknown one would index outside catalogByKind.
  // The lists themselves exist only once LoadCatalog has run.
  if (!StoreManager::IsKnown(itemType)) return nullptr;
  for (auto& item : catalogByKind[static_cast<size_t>(itemType)])
    if (item->uniqueItemId == uniqueItemId) return item;
  return nullptr;
}
