// Loads all of data/ and holds it to the rules the game's code relies on.
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "engine/audio/AudioSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteRegistry.h"
#include "game/core/Fish.h"
#include "game/core/GameContent.h"
#include "game/core/GameItem.h"
#include "game/core/MessageBox.h"
#include "tests/game/core/GameCoreFixture.h"

using ItemType = StoreManager::ItemType;

namespace gamecoretest {
namespace {

// Walks the loaded content and checks each entry against the rules, mostly with EXPECT so that one
// run reports many bad entries, and with ASSERT where later lines would follow a null pointer or
// loop forever. The DataTest fixture starts an engine and holds the shared content. Some tests
// read a JSON file again through ReadJson to check its raw form, and the last ones build managers,
// message boxes and templates in the running engine to see the data at work. Cross-references are
// compared by pointer, because the game matches baits and species by identity.
bool IsAsciiIdentifier(const std::string& s) {
  if (s.empty()) return false;
  // Takes the bytes 0x21 to 0x7e, so punctuation passes while spaces, control characters and
  // letters outside ASCII fail: "rod-1" passes, "rod 1" does not.
  for (unsigned char c : s)
    if (c < 0x21 || c > 0x7e) return false;
  return true;
}

// A missing file or text that does not parse gives a null value instead of a failure, so callers
// first check for the member they need.
engine::Json ReadJson(const std::string& relative) {
  std::ifstream in(std::string(FISHING_DATA_DIR) + "/" + relative);
  std::stringstream ss;
  ss << in.rdbuf();
  auto j = engine::ParseJson(ss.str());
  return j ? *j : engine::Json();
}

class DataTest : public ::testing::Test {
 protected:
  GameCoreEngine env;
  // Declared after env because members are built in order: the engine is up before the content is
  // asked for.
  GameContent& content = GameContent::Get();
};

TEST_F(DataTest, EveryAuthoredAssetLoadsWithoutComplaint) {
  std::string all;
  for (auto& e : content.errors) all += e + "\n";
  EXPECT_TRUE(content.errors.empty()) << all;
}

TEST_F(DataTest, CatalogCoversEveryKindAndSubTypeWithUniqueAsciiIds) {
  // Start values outside the expected range, so the first item replaces both. They span all kinds:
  // the catalog as a whole must run from level 1 to 30, not each kind.
  int lowest = 1000, highest = -1;
  for (int k = 0; k < StoreManager::kItemTypeCount; ++k) {
    auto kind = static_cast<ItemType>(k);
    SCOPED_TRACE(std::string(StoreManager::ItemTypeName(kind)));
    const auto& list = content.catalogByKind[static_cast<size_t>(k)];
    ASSERT_FALSE(list.empty());
    std::set<std::string> ids, subTypes;
    for (auto& item : list) {
      EXPECT_EQ(item->itemType, kind) << item->uniqueItemId;
      EXPECT_TRUE(IsAsciiIdentifier(item->uniqueItemId)) << item->uniqueItemId;
      // The set is new for each kind, so ids must be unique within a kind only, which matches
      // lookups that take both kind and id.
      EXPECT_TRUE(ids.insert(item->uniqueItemId).second) << "twice: " << item->uniqueItemId;
      EXPECT_FALSE(item->name.empty());
      EXPECT_FALSE(item->languageKeyName.empty());
      EXPECT_GE(item->amount, 1);
      EXPECT_GT(item->priceSilver, 0) << item->uniqueItemId;
      EXPECT_GT(item->priceGold, 0) << item->uniqueItemId;
      EXPECT_NE(item->GetItemDetailTypeName(), "Type not found") << item->uniqueItemId;
      subTypes.insert(item->GetItemDetailTypeName());
      lowest = std::min(lowest, item->level);
      highest = std::max(highest, item->level);
    }
    // Compares counts: rods need three different sub-type names among their items, since the kind
    // lists Float, Spinning and Feeder.
    EXPECT_EQ(subTypes.size(), StoreManager::GetGameItemTypes(kind).size());
  }
  EXPECT_EQ(lowest, 1);
  EXPECT_EQ(highest, 30);
}

TEST_F(DataTest, TackleDetailsAreSensible) {
  // The fixed indexes below are ItemType values, so reordering that enumeration means changing
  // them too.
  auto& c = content.catalogByKind;
  for (auto& rod : c[0]) {
    EXPECT_GT(rod->rodItemDetail.strength, 0) << rod->uniqueItemId;
    EXPECT_LT(rod->rodItemDetail.cw.x, rod->rodItemDetail.cw.y) << rod->uniqueItemId;
  }
  for (auto& line : c[2]) EXPECT_GT(line->lineItemDetail.lenght, 0) << line->uniqueItemId;
  for (auto& feeder : c[4]) EXPECT_GT(feeder->feederItemDetail.weight, 0) << feeder->uniqueItemId;
  for (auto& gb : c[9]) {
    EXPECT_GT(gb->groundbaitItemDetail.capacity, 0) << gb->uniqueItemId;
    EXPECT_FALSE(gb->groundbaitItemDetail.acceptFish.empty()) << gb->uniqueItemId;
    for (auto& f : gb->groundbaitItemDetail.acceptFish) {
      ASSERT_NE(f.fish, nullptr) << gb->uniqueItemId;
      // The zone must point at the very species object that a lookup by name returns; an equal
      // copy would fail.
      EXPECT_EQ(content.FindSpecies(f.fish->assetName), f.fish);
      // A groundbait may not promise a heavier fish than its species can grow to.
      EXPECT_LE(f.maxWeight, f.fish->maxWeight) << gb->uniqueItemId << " " << f.fishName;
    }
  }
  for (auto& net : c[12]) EXPECT_GT(net->fishNetItemDetail.weight, 0) << net->uniqueItemId;
}

// A starter float outfit costs about a morning of roach; a carp rod about a day of fishing.
TEST_F(DataTest, PricesMakeASensibleEconomy) {
  // Looks the item up without a null check, so an id used here must exist in the data.
  auto price = [&](ItemType k, const char* id) { return content.FindItem(k, id)->priceSilver; };
  auto roach = content.FindSpecies("Roach");
  // A good roach weighs 0.35 kg and the price is per kilogram. At a price of 20 it would bring 7,
  // and the starter rod would have to cost between 14 and 42.
  float goodRoach = 0.35f * roach->price;
  EXPECT_LE(price(ItemType::Rod, "rod_float_starter_360"), 6 * goodRoach);
  EXPECT_GE(price(ItemType::Rod, "rod_float_starter_360"), 2 * goodRoach);
  auto carp = content.FindSpecies("CommonCarp");
  float dayOfCarp = 6 * 5.0f * carp->price;  // six fish of 5 kg
  // The band is half to double the day's income. At a carp price of 10 the day brings 6 * 5 * 10 =
  // 300, so the rod may cost from 150 to 600.
  EXPECT_GE(price(ItemType::Rod, "rod_feeder_carp_360"), 0.5f * dayOfCarp);
  EXPECT_LE(price(ItemType::Rod, "rod_feeder_carp_360"), 2.0f * dayOfCarp);
}

TEST_F(DataTest, SpeciesAreCompleteAndAllCatchableOnesAreListed) {
  ASSERT_GE(content.species.size(), 20u);
  std::set<std::string> names, listed;
  for (auto& f : content.gameFish) listed.insert(f->assetName);
  for (auto& f : content.species) {
    SCOPED_TRACE(f->assetName);
    EXPECT_TRUE(IsAsciiIdentifier(f->assetName));
    EXPECT_TRUE(names.insert(f->assetName).second);
    EXPECT_TRUE(listed.count(f->assetName));
    EXPECT_FALSE(f->fishNameLanguageKey.empty());
    EXPECT_GT(f->maxWeight, 0);
    EXPECT_GT(f->price, 0);
    EXPECT_GT(f->exp, 0);
    EXPECT_FALSE(f->acceptBaitsOrLure.empty());
    for (auto& bait : f->acceptBaitsOrLure)
      EXPECT_EQ(content.FindItem(bait->itemType, bait->uniqueItemId), bait) << bait->uniqueItemId;
  }
  // A set drops repeats, so equal sizes mean that no species is listed twice in gameFish.
  EXPECT_EQ(listed.size(), content.gameFish.size());
}

TEST_F(DataTest, LengthForWeightPointsRiseWithWeight) {
  auto j = ReadJson("fish/lengthForWeight.json");
  ASSERT_TRUE(j.contains("Items"));
  std::set<std::string> covered;
  for (auto& entry : j["Items"]) {
    std::string name = entry.value("assetName", "");
    SCOPED_TRACE(name);
    EXPECT_NE(content.FindSpecies(name), nullptr);
    covered.insert(name);
    // Starting from zero makes the first point strictly positive as well. Weights 0.1, 0.5, 0.5
    // would fail at the third point, because a repeated value does not count as rising.
    float lastW = 0, lastL = 0;
    auto& points = entry["weightToLenghtValues"];
    ASSERT_GE(points.size(), 2u);
    for (auto& p : points) {
      float w = p[0].get<float>(), l = p[1].get<float>();
      EXPECT_GT(w, lastW);
      EXPECT_GT(l, lastL);
      lastW = w;
      lastL = l;
    }
    // The last point is the heaviest, so it has to reach the species' maximum weight for the table
    // to cover every size of that fish.
    EXPECT_GE(lastW, content.FindSpecies(name)->maxWeight);
  }
  // The names are known species and the set drops repeats, so equal counts mean that no species
  // lacks a table.
  EXPECT_EQ(covered.size(), content.species.size());
}

TEST_F(DataTest, ExperienceTableAndSoundTable) {
  ASSERT_EQ(content.expOfLevel.size(), 50u);
  for (size_t i = 0; i < content.expOfLevel.size(); ++i) EXPECT_GT(content.expOfLevel[i], 0) << i;
  ASSERT_EQ(content.gameSounds.audioClips.size(), static_cast<size_t>(GameSounds::kClipCount));
  std::set<std::string> clips(content.gameSounds.audioClips.begin(), content.gameSounds.audioClips.end());
  // Fewer names in the set than in the list would mean one clip is used for two sounds.
  EXPECT_EQ(clips.size(), content.gameSounds.audioClips.size());
  auto* audio = env.rendering.audio;
  for (auto& clip : content.gameSounds.audioClips) EXPECT_TRUE(audio->HasClip(clip)) << clip;
  // Numbers outside the table must answer with an empty name.
  EXPECT_TRUE(content.gameSounds.ClipName(static_cast<GameSounds::Clips>(21)).empty());
  EXPECT_TRUE(content.gameSounds.ClipName(static_cast<GameSounds::Clips>(-1)).empty());
}

// Every key the catalog, the species and the hub's services look up, in both languages.
TEST_F(DataTest, EveryKeyInUseIsTranslatedInEveryLanguage) {
  // These keys are named in code and cannot be found by walking the data, so they are listed by
  // hand. A new key of that sort has to be added here to be checked.
  std::vector<std::string> keys = {"YES", "NO", "HOURS_SHORT_H", "MINUTES_SHORT_M", "SECONDS_SHORT_S",
                                   "Tournaments/TOURNAMENT_DONE", "Tournaments/MOST_FISH",
                                   "Tournaments/MOST_WEIGHT_FISH", "Tournaments/BIGGEST_FISH",
                                   "NO_MORE_COINS_BUY_GOLD_COINS", "BUY_GOLD_COINS", "FISHNET_ISFULL",
                                   "Tutorial/START_TUTORIAL", "Tutorial/TUTORIAL_DONE", "Tutorial/CLOSE_TUTORIAL",
                                   "Help/RESTORE_GAME_QUESTION", "Help/GPPS_RESOLVE_LOGIN_INFO",
                                   "SignIn/CHOOSE_HOW_TO_PLAY", "SignIn/PLAY_WITH_GOOGLE_PLAY",
                                   "SignIn/PLAY_WITHOUT_SIGN_IN",
                                   "Quest/TASK_HIDDEN", "Quest/CATCH_FISH_AMOUNT_ANY_SPECIES_NO_TIME",
                                   "Quest/CATCH_FISH_AMOUNT_FROM_SPECIES_NO_TIME", "FISH_ACCEPT_BAIT",
                                   "FISH_ON_THE_LOCATION", "Messages/ADDED_LICENCE", "Messages/TASK_COMPLETED",
                                   "Messages/ALL_TASK_COMPLETED_LOCATION", "Messages/ALL_TASK_COMPLETED_COUNTRY"};
  auto upper = [](std::string_view s) {
    std::string out;
    // The cast to unsigned char is needed because std::toupper is undefined for negative values
    // other than EOF.
    for (char c : s) out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
  };
  for (int k = 0; k < StoreManager::kItemTypeCount; ++k) {
    auto kind = static_cast<ItemType>(k);
    std::string kindName = upper(StoreManager::ItemTypeName(kind));
    keys.push_back("CATEGORY_" + kindName);
    // Builds the keys from kind and sub-type names: Rod gives CATEGORY_ROD above, and here
    // ROD_FLOAT, ROD_SPINNING and ROD_FEEDER. Renaming a kind or sub-type therefore calls for new
    // keys in both languages.
    for (auto& sub : StoreManager::GetGameItemTypes(kind)) keys.push_back(kindName + "_" + upper(sub));
    for (auto& item : content.catalogByKind[static_cast<size_t>(k)]) keys.push_back(item->languageKeyName);
  }
  for (auto& f : content.species) keys.push_back("Fish/" + f->fishNameLanguageKey);
  for (auto& country : content.fishingCountries) {
    keys.push_back("Countries/" + country.name);
    // Unlike species and country names, this field already holds the whole key, so no prefix is
    // added.
    for (auto& location : country.locations) keys.push_back(location.descriptionLanguageKey);
  }
  for (const char* code : {"en", "pl"}) {
    SCOPED_TRACE(code);
    auto texts = ReadJson(std::string("localization/") + code + ".json")["texts"];
    // A missing or unreadable language file also ends here, since ReadJson then gives a value
    // without texts.
    ASSERT_TRUE(texts.is_object());
    for (auto& key : keys) {
      auto it = texts.find(key);
      // An empty text counts as untranslated.
      EXPECT_TRUE(it != texts.end() && it->is_string() && !it->get<std::string>().empty()) << key;
    }
    // The task texts and notices fill their placeholders in every language.
    auto text = [&](const char* key) { return texts.value(key, ""); };
    // Placeholders must stand in the translation letter for letter; a text with a translated
    // placeholder name would fail.
    for (const char* key : {"Quest/CATCH_FISH_AMOUNT_ANY_SPECIES_NO_TIME", "Quest/CATCH_FISH_AMOUNT_FROM_SPECIES_NO_TIME"})
      EXPECT_NE(text(key).find("<amount>"), std::string::npos) << key;
    EXPECT_NE(text("Quest/CATCH_FISH_AMOUNT_FROM_SPECIES_NO_TIME").find("<species>"), std::string::npos);
    for (const char* key : {"Messages/ADDED_LICENCE", "Messages/ALL_TASK_COMPLETED_COUNTRY"})
      EXPECT_NE(text(key).find("<country>"), std::string::npos) << key;
  }
}

// Six countries of three locations each, two of them VIP; every location with its own scene, its species
// and three to six tasks; every country with all five kinds of task.
TEST_F(DataTest, WorldHasSixCountriesOfThreeDistinctLocations) {
  using Type = GameManager::FishingCountry::LocationTask::TaskType;
  engine::ui::SpriteRegistry sprites;
  ASSERT_TRUE(sprites.Load(std::string(FISHING_DATA_DIR) + "/sprites.json"));
  const auto& world = content.fishingCountries;
  ASSERT_EQ(world.size(), 6u);
  // These sets live outside the country loop, so names, scenes and descriptions must be unique
  // across the whole world and not just within a country.
  std::set<std::string> countryNames, scenes, locationNames, descriptions;
  int vip = 0;
  for (auto& country : world) {
    SCOPED_TRACE(country.name);
    EXPECT_TRUE(IsAsciiIdentifier(country.name));
    EXPECT_TRUE(countryNames.insert(country.name).second);
    EXPECT_TRUE(sprites.Has(country.countryImage)) << country.countryImage;
    vip += country.isVip ? 1 : 0;
    ASSERT_EQ(country.locations.size(), 3u);
    // Collected over all three locations of a country: a single location may lack some kinds of
    // task as long as its neighbours have them.
    std::set<Type> kinds;
    for (auto& location : country.locations) {
      SCOPED_TRACE(location.name);
      EXPECT_FALSE(location.name.empty());
      EXPECT_TRUE(locationNames.insert(location.name).second);
      EXPECT_TRUE(IsAsciiIdentifier(location.locationSceneName));
      EXPECT_TRUE(scenes.insert(location.locationSceneName).second) << "twice: " << location.locationSceneName;
      EXPECT_TRUE(descriptions.insert(location.descriptionLanguageKey).second);
      EXPECT_TRUE(sprites.Has(location.locationImage)) << location.locationImage;
      // The species shown are the species of the water, in the same order.
      ASSERT_GE(location.fishOnMapWater.size(), 4u);
      ASSERT_EQ(location.fishOnLoctaion.size(), location.fishOnMapWater.size());
      // The two lists run in parallel and are compared by index, which the size check above makes
      // possible.
      for (size_t i = 0; i < location.fishOnMapWater.size(); ++i) {
        const FishInWater& entry = location.fishOnMapWater[i];
        ASSERT_NE(entry.fish, nullptr);
        EXPECT_EQ(location.fishOnLoctaion[i], entry.fish);
        EXPECT_NE(std::find(content.gameFish.begin(), content.gameFish.end(), entry.fish), content.gameFish.end())
            << entry.fish->assetName;
        EXPECT_GT(entry.maxWeight, 0.1f) << entry.fishName;
        EXPECT_LE(entry.maxWeight, entry.fish->maxWeight) << entry.fishName;
        EXPECT_GT(entry.biteChance, 0) << entry.fishName;
        EXPECT_LE(entry.biteChance, 100) << entry.fishName;
      }
      EXPECT_GE(location.locationTasks.size(), 3u);
      EXPECT_LE(location.locationTasks.size(), 6u);
      for (auto& task : location.locationTasks) {
        kinds.insert(task.taskType);
        // With values held to 1 through 5, the five distinct kinds counted for the country below
        // mean that each kind occurs at least once.
        EXPECT_GE(static_cast<int>(task.taskType), 1);
        EXPECT_LE(static_cast<int>(task.taskType), 5);
        EXPECT_GT(task.taskValue, 0);
        if (!task.IsSpeciesTask()) {
          // Only species tasks may name a species, and the remaining checks need one, so other
          // tasks stop here.
          EXPECT_EQ(task.targetFishSpecies, nullptr);
          continue;
        }
        // A species task is for a fish of that location, and a minimum weight is one the water holds.
        ASSERT_NE(task.targetFishSpecies, nullptr);
        auto entry = std::find_if(location.fishOnMapWater.begin(), location.fishOnMapWater.end(),
                                  [&](const FishInWater& e) { return e.fish == task.targetFishSpecies; });
        ASSERT_NE(entry, location.fishOnMapWater.end()) << task.targetFishSpecies->assetName;
        if (task.taskType == Type::MinWeightSpeciesFish) {
          // The asked weight must stay at or below 80% of the heaviest fish of that species here:
          // with a maximum of 10 kg, a task may ask for 8 kg but not 9.
          EXPECT_LE(task.taskValue, 0.8f * entry->maxWeight);
        }
      }
    }
    EXPECT_EQ(kinds.size(), 5u);
  }
  EXPECT_EQ(vip, 2);
}

// The licences unlock in one chain from the home country through all six without a cycle; every licence
// after the home one costs gold, more the further along.
TEST_F(DataTest, LicencesFormOneChainFromTheHomeCountry) {
  const auto& world = content.fishingCountries;
  // Gives a pointer into the content, or null for a name that no country has. The empty name at
  // the end of the chain gives null too, which ends the walk below.
  auto find = [&](const std::string& name) -> const GameManager::FishingCountry* {
    for (auto& c : world)
      if (c.name == name) return &c;
    return nullptr;
  };
  const GameManager::FishingCountry* home = nullptr;
  for (auto& c : world) {
    SCOPED_TRACE(c.name);
    // No unlocking country marks the start of the chain, and there must be exactly one.
    if (c.countryUnlockedThisLicence.empty()) {
      EXPECT_EQ(home, nullptr) << "a second start of the chain";
      home = &c;
    } else {
      const auto* before = find(c.countryUnlockedThisLicence);
      ASSERT_NE(before, nullptr) << c.countryUnlockedThisLicence;
      // Each link is stored on both sides and the two must agree: if B says A unlocks it, then A
      // must name B as the licence its completed tasks give.
      EXPECT_EQ(before->countryTasksCompletedLicence, c.name);
    }
    if (!c.countryTasksCompletedLicence.empty()) {
      EXPECT_NE(find(c.countryTasksCompletedLicence), nullptr) << c.countryTasksCompletedLicence;
    }
  }
  ASSERT_NE(home, nullptr);
  EXPECT_EQ(home->locations.front().locationSceneName, "HomeLocationScene");
  EXPECT_FALSE(home->isVip);
  std::set<std::string> seen;
  // Below zero, so that the free home licence passes the strict comparison on the first step.
  float lastPrice = -1;
  for (const auto* c = home; c; c = find(c->countryTasksCompletedLicence)) {
    // Must be an ASSERT: with a cycle the walk would never reach null, and this stops it at the
    // first country seen twice.
    ASSERT_TRUE(seen.insert(c->name).second) << "the chain comes back to " << c->name;
    EXPECT_GT(c->licenceGoldPrize, lastPrice) << c->name;
    lastPrice = c->licenceGoldPrize;
  }
  // Every country was reached, so none lies outside the chain.
  EXPECT_EQ(seen.size(), world.size());
  EXPECT_EQ(home->licenceGoldPrize, 0);
}

// A new player can fish at once: every start set shows its slots filled with catalog items, its tackle
// takes a species of the home water, and its pieces of bait, hook, float and sinker come off the starter
// inventory's stacks, as an equipped piece would.
TEST_F(DataTest, TheStartSetsLetANewPlayerFishAtHome) {
  const auto& start = content.startItemsTemplate;
  ASSERT_EQ(start.playerSets.size(), 3u);
  // Maps a catalog id to the id of the one starter stack that holds it, for matching the set slots
  // below.
  std::map<std::string, std::string> stackIdByItem;
  for (const auto& item : start.playerItems) {
    SCOPED_TRACE(item->gameItemUniqueId);
    auto game = content.FindItem(item->itemType, item->gameItemUniqueId);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(item->name, game->name);
    EXPECT_EQ(item->playerItemUniqueId.size(), 36u);
    EXPECT_EQ(item->condition, 1.0f);
    EXPECT_GT(item->amount, 0.0f);
    // The insertion fails for an item that is already there, so two stacks of the same bait are an
    // error.
    EXPECT_TRUE(stackIdByItem.emplace(item->gameItemUniqueId, item->playerItemUniqueId).second) << "one stack each";
  }
  const GameManager::FishingCountry::Location* home = nullptr;
  for (auto& c : content.fishingCountries)
    for (auto& l : c.locations)
      if (l.locationSceneName == "HomeLocationScene") home = &l;
  ASSERT_NE(home, nullptr);

  using RodType = GameItem::RodItemDetail::RodType;
  for (const auto& set : start.playerSets) {
    SCOPED_TRACE(set->setName);
    auto rod = content.FindItem(ItemType::Rod, set->setRod->gameItemUniqueId);
    ASSERT_NE(rod, nullptr);
    const RodType type = rod->rodItemDetail.rodType;
    // Every rod needs these three; the rod's type adds the rest. A feeder set ends up with six
    // slots to check, a float set with seven and a spinning set with four.
    std::vector<ItemType> shown = {ItemType::Rod, ItemType::Reel, ItemType::Line};
    if (type == RodType::Float) shown.insert(shown.end(), {ItemType::Float, ItemType::Weight, ItemType::Hook, ItemType::Bait});
    if (type == RodType::Feeder) shown.insert(shown.end(), {ItemType::Feeder, ItemType::Hook, ItemType::Bait});
    if (type == RodType::Spinning) shown.push_back(ItemType::Lure);
    for (ItemType kind : shown) {
      auto slot = set->GetPlayerItemInSetByType(kind);
      SCOPED_TRACE(static_cast<int>(kind));
      ASSERT_FALSE(slot->IsNull()) << "the set check would refuse the cast";
      auto game = content.FindItem(kind, slot->gameItemUniqueId);
      ASSERT_NE(game, nullptr);
      EXPECT_EQ(slot->itemType, kind);
      EXPECT_EQ(slot->name, game->name);
      EXPECT_EQ(slot->amount, 1.0f);
      // Only the line slot carries a length, taken from the catalog's line; it must be 0 in all
      // the others.
      EXPECT_EQ(slot->lenght, kind == ItemType::Line ? game->lineItemDetail.lenght : 0.0f);
      auto stack = stackIdByItem.find(slot->gameItemUniqueId);
      // A slot whose item has no starter stack is left alone here. Where a stack exists, the slot
      // must carry that stack's id.
      if (stack != stackIdByItem.end()) {
        EXPECT_EQ(slot->playerItemUniqueId, stack->second);
      }
    }
    // A spinning set catches with its lure, the other sets with their bait.
    auto taker = content.FindItem(type == RodType::Spinning ? ItemType::Lure : ItemType::Bait,
                                  type == RodType::Spinning ? set->setLure->gameItemUniqueId : set->setBait->gameItemUniqueId);
    ASSERT_NE(taker, nullptr);
    bool takenAtHome = false;
    for (auto& fish : home->fishOnLoctaion)
      for (auto& accepted : fish->acceptBaitsOrLure) takenAtHome |= accepted.get() == taker.get();
    EXPECT_TRUE(takenAtHome) << taker->uniqueItemId;
  }
}

// A new player holds the home country's licence, shaped like its locations and tasks, and nothing else.
TEST_F(DataTest, TheHomeLicenceIsGrantedAtStart) {
  ASSERT_NE(GameCoreEngine::Make("Managers/PlayerDataManager"), nullptr);
  ASSERT_NE(GameCoreEngine::Make("Managers/GameManager"), nullptr);
  PlayerDataManager* records = PlayerDataManager::instance();
  const auto& start = records->startItemsTemplate.playerCountryLicence;
  ASSERT_EQ(start.size(), 1u);
  const GameManager::FishingCountry* home = GameManager::Instance()->GetFishingCountryBySceneName("HomeLocationScene");
  ASSERT_NE(home, nullptr);
  EXPECT_EQ(start[0]->countryName, home->name);
  ASSERT_EQ(start[0]->locations.size(), home->locations.size());
  for (size_t i = 0; i < home->locations.size(); ++i)
    EXPECT_EQ(start[0]->locations[i]->taskProgress, std::vector<float>(home->locations[i].locationTasks.size(), 0));
  ASSERT_EQ(records->playerCountryLicence.size(), 1u);
  EXPECT_NE(records->playerCountryLicence[0], start[0]) << "a copy, so play never changes the template";
  EXPECT_TRUE(records->CheckLicence(home->name));
  // The home licence must be the only one held; every other country starts locked.
  for (auto& c : content.fishingCountries)
    if (c.name != home->name) {
      EXPECT_FALSE(records->CheckLicence(c.name)) << c.name;
    }
}

// Every message box the hub shows can be closed by a button on it, in each way the game shows it; the
// buttons that close each box are these.
TEST_F(DataTest, EveryAuthoredMessageBoxHasAWayToClose) {
  ASSERT_NE(GameCoreEngine::Make("Managers/PlayerDataManager"), nullptr);
  ASSERT_NE(GameCoreEngine::Make("Managers/GameManager"), nullptr);
  GameManager* hub = GameManager::Instance();
  // The boxes need a parent to be shown under, so a bare canvas is built by hand.
  auto* canvasObject = engine::GameObject::Create("Canvas");
  canvasObject->AddComponent<engine::ui::RectTransform>();
  canvasObject->AddComponent<engine::ui::Canvas>();
  canvasObject->AddComponent<engine::ui::CanvasGroup>()->SetAlpha(1);
  engine::Transform* canvas = canvasObject->transform();
  struct Case {
    std::string box;
    // A function rather than a box, because the test shows the same box again for each button it
    // tries.
    std::function<MessageBox*()> show;
    std::set<std::string> closers;  // the buttons that close it
  };
  const Case cases[] = {
      {"the plain box", [&] { return hub->ShowMessageBox("FISHNET_ISFULL", canvas); }, {"CloseButton"}},
      {"the plain box asking a question whose yes does nothing here",
       [&] { return hub->ShowMessageBoxWithOptions("Q", "NO_SUCH_CODE", "", canvas); }, {"NoButton"}},
      {"the box with more information", [&] { return hub->ShowMessageForMoreInfoBox("Help/GPPS_RESOLVE_LOGIN_INFO", canvas); },
       {"CloseButton"}},
      {"the gold-coins box", [&] { hub->ShowOfferCoinsGoldPopup(); return hub->currentMessageBox.get(); },
       {"YesButton", "NoButton"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box);
    MessageBox* box = c.show();
    ASSERT_NE(box, nullptr);
    std::vector<std::string> buttons;
    for (auto* b : box->gameObject()->GetComponentsInChildren<engine::ui::Button>())
      if (b->isActiveAndEnabled() && b->IsInteractable()) buttons.push_back(b->gameObject()->name());
    engine::DestroyImmediate(box->gameObject());
    std::set<std::string> closers;
    // A fresh box for each button: pressing one may already have closed it.
    for (const std::string& name : buttons) {
      box = c.show();
      ASSERT_NE(box, nullptr);
      for (auto* b : box->gameObject()->GetComponentsInChildren<engine::ui::Button>())
        if (b->gameObject()->name() == name) b->Press();
      // Read before the box is destroyed; a button that leaves the box open is simply not added.
      if (box->closing()) closers.insert(name);
      engine::DestroyImmediate(box->gameObject());
    }
    // Sets must be equal, so a button that newly closes the box fails the test just like one that
    // no longer does.
    EXPECT_EQ(closers, c.closers);
  }
}

TEST_F(DataTest, EveryTemplateAndSceneBuilds) {
  auto& templates = env.engine->templates();
  for (auto& name : templates.names()) {
    std::vector<std::string> errors;
    // The message shows the first build error, which usually names the cause better than the null
    // result.
    EXPECT_NE(templates.Get(name, &errors), nullptr) << name << ": " << (errors.empty() ? "" : errors.front());
  }
  for (auto& name : env.engine->scenes().names()) EXPECT_TRUE(env.engine->scenes().Exists(name));
}

// Every component, its type and its enabled flag, of a tree in depth-first order.
std::vector<std::string> ComponentsOf(engine::GameObject* g) {
  // The entries are compared by position, so besides a lost component, a changed object name,
  // child order or enabled flag also shows up as a difference.
  std::vector<std::string> out;
  for (auto& c : g->components())
    out.push_back(g->name() + ":" + std::string(c->typeName()) + (c->enabled() ? "" : " (off)"));
  for (engine::Transform* child : g->transform()->children()) {
    auto below = ComponentsOf(child->gameObject());
    out.insert(out.end(), below.begin(), below.end());
  }
  return out;
}

TEST_F(DataTest, ACopyOfEveryTemplateKeepsEveryComponent) {
  for (auto& name : env.engine->templates().names()) {
    // A manager's copy is a second instance, which removes itself.
    if (name.starts_with("Managers/")) continue;
    SCOPED_TRACE(name);
    // The original is built from the template by name, while the copy below is cloned from that
    // live object, so the test covers the cloning.
    engine::GameObject* original = engine::Instantiate(name);
    ASSERT_NE(original, nullptr);
    engine::GameObject* copy = engine::Instantiate(original);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(ComponentsOf(copy), ComponentsOf(original));
    // Both trees go at once, so that objects of one template are not around when the next is
    // built.
    engine::DestroyImmediate(copy);
    engine::DestroyImmediate(original);
  }
}

}  // namespace
}  // namespace gamecoretest
