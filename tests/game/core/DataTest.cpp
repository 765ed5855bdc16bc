// Loads all of data/ and holds it to the rules the game's code relies on.
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/audio/AudioSystem.h"
#include "game/core/Fish.h"
#include "game/core/GameContent.h"
#include "game/core/GameItem.h"
#include "tests/game/core/GameCoreFixture.h"

using ItemType = StoreManager::ItemType;

namespace gamecoretest {
namespace {

bool IsAsciiIdentifier(const std::string& s) {
  if (s.empty()) return false;
  for (unsigned char c : s)
    if (c < 0x21 || c > 0x7e) return false;
  return true;
}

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
  GameContent& content = GameContent::Get();
};

TEST_F(DataTest, EveryAuthoredAssetLoadsWithoutComplaint) {
  std::string all;
  for (auto& e : content.errors) all += e + "\n";
  EXPECT_TRUE(content.errors.empty()) << all;
}

TEST_F(DataTest, CatalogCoversEveryKindAndSubTypeWithUniqueAsciiIds) {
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
    EXPECT_EQ(subTypes.size(), StoreManager::GetGameItemTypes(kind).size());
  }
  EXPECT_EQ(lowest, 1);
  EXPECT_EQ(highest, 30);
}

TEST_F(DataTest, TackleDetailsAreSensible) {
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
      EXPECT_EQ(content.FindSpecies(f.fish->assetName), f.fish);
      EXPECT_LE(f.maxWeight, f.fish->maxWeight) << gb->uniqueItemId << " " << f.fishName;
    }
  }
  for (auto& net : c[12]) EXPECT_GT(net->fishNetItemDetail.weight, 0) << net->uniqueItemId;
}

// A starter float outfit costs about a morning of roach; a carp rod about a day of fishing.
TEST_F(DataTest, PricesMakeASensibleEconomy) {
  auto price = [&](ItemType k, const char* id) { return content.FindItem(k, id)->priceSilver; };
  auto roach = content.FindSpecies("Roach");
  float goodRoach = 0.35f * roach->price;
  EXPECT_LE(price(ItemType::Rod, "rod_float_starter_360"), 6 * goodRoach);
  EXPECT_GE(price(ItemType::Rod, "rod_float_starter_360"), 2 * goodRoach);
  auto carp = content.FindSpecies("CommonCarp");
  float dayOfCarp = 6 * 5.0f * carp->price;  // six fish of 5 kg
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
    EXPECT_GE(lastW, content.FindSpecies(name)->maxWeight);
  }
  EXPECT_EQ(covered.size(), content.species.size());
}

TEST_F(DataTest, ExperienceTableAndSoundTable) {
  ASSERT_EQ(content.expOfLevel.size(), 50u);
  for (size_t i = 0; i < content.expOfLevel.size(); ++i) EXPECT_GT(content.expOfLevel[i], 0) << i;
  ASSERT_EQ(content.gameSounds.audioClips.size(), static_cast<size_t>(GameSounds::kClipCount));
  std::set<std::string> clips(content.gameSounds.audioClips.begin(), content.gameSounds.audioClips.end());
  EXPECT_EQ(clips.size(), content.gameSounds.audioClips.size());
  auto* audio = env.rendering.audio;
  for (auto& clip : content.gameSounds.audioClips) EXPECT_TRUE(audio->HasClip(clip)) << clip;
  EXPECT_TRUE(content.gameSounds.ClipName(static_cast<GameSounds::Clips>(21)).empty());
  EXPECT_TRUE(content.gameSounds.ClipName(static_cast<GameSounds::Clips>(-1)).empty());
}

// Every key the catalog, the species and the hub's services look up, in both languages.
TEST_F(DataTest, EveryKeyInUseIsTranslatedInEveryLanguage) {
  std::vector<std::string> keys = {"YES", "NO", "HOURS_SHORT_H", "MINUTES_SHORT_M", "SECONDS_SHORT_S",
                                   "Tournaments/TOURNAMENT_DONE", "Tournaments/MOST_FISH",
                                   "Tournaments/MOST_WEIGHT_FISH", "Tournaments/BIGGEST_FISH",
                                   "NO_MORE_COINS_BUY_GOLD_COINS", "BUY_GOLD_COINS", "FISHNET_ISFULL",
                                   "Tutorial/START_TUTORIAL", "Tutorial/TUTORIAL_DONE", "Tutorial/CLOSE_TUTORIAL",
                                   "Help/RESTORE_GAME_QUESTION", "Help/GPPS_RESOLVE_LOGIN_INFO"};
  auto upper = [](std::string_view s) {
    std::string out;
    for (char c : s) out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
  };
  for (int k = 0; k < StoreManager::kItemTypeCount; ++k) {
    auto kind = static_cast<ItemType>(k);
    std::string kindName = upper(StoreManager::ItemTypeName(kind));
    keys.push_back("CATEGORY_" + kindName);
    for (auto& sub : StoreManager::GetGameItemTypes(kind)) keys.push_back(kindName + "_" + upper(sub));
    for (auto& item : content.catalogByKind[static_cast<size_t>(k)]) keys.push_back(item->languageKeyName);
  }
  for (auto& f : content.species) keys.push_back("Fish/" + f->fishNameLanguageKey);
  for (const char* code : {"en", "pl"}) {
    SCOPED_TRACE(code);
    auto texts = ReadJson(std::string("localization/") + code + ".json")["texts"];
    ASSERT_TRUE(texts.is_object());
    for (auto& key : keys) {
      auto it = texts.find(key);
      EXPECT_TRUE(it != texts.end() && it->is_string() && !it->get<std::string>().empty()) << key;
    }
  }
}

TEST_F(DataTest, EveryTemplateAndSceneBuilds) {
  auto& templates = env.engine->templates();
  for (auto& name : templates.names()) {
    std::vector<std::string> errors;
    EXPECT_NE(templates.Get(name, &errors), nullptr) << name << ": " << (errors.empty() ? "" : errors.front());
  }
  for (auto& name : env.engine->scenes().names()) EXPECT_TRUE(env.engine->scenes().Exists(name));
}

}  // namespace
}  // namespace gamecoretest
