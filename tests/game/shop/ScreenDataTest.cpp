// The authored content of the shop, the market and the world map: every catalog item and species has a
// preview that builds and shows something, the previews of fish carry their species' own size points,
// every location picture is there, every country has its shape, and every text these screens show is
// translated in every language.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

#include "engine/platform/Resources.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/SpriteRegistry.h"
#include "game/fishing/fish/FishLWR.h"
#include "game/shop/ViewItem.h"
#include "game/world/FishingWorldMapManager.h"
#include "tests/game/shop/ScreenFixture.h"

namespace screentest {
namespace {

namespace fs = std::filesystem;

// Parsing runs with exceptions off, so a missing or malformed file gives a discarded value. That
// value is neither object nor array: CollectKeys finds nothing in it, while indexing it by a name
// throws.
nlohmann::json Read(const std::string& relative) {
  std::ifstream in(std::string(FISHING_DATA_DIR) + "/" + relative);
  return nlohmann::json::parse(in, nullptr, false);
}

// Every "key" of a LocalizedText in a document, and the keys the screens' code asks for.
void CollectKeys(const nlohmann::json& j, std::set<std::string>& keys) {
  // The type check must come first, because value() throws on anything but an object. The walk
  // goes on into a LocalizedText's own members too, so nested texts are found, and the set keeps a
  // repeated key once.
  if (j.is_object()) {
    if (j.value("type", "") == "LocalizedText" && j.contains("key")) keys.insert(j["key"].get<std::string>());
    for (auto& [k, v] : j.items()) CollectKeys(v, keys);
  } else if (j.is_array()) {
    for (auto& v : j) CollectKeys(v, keys);
  }
}

class ScreenDataTest : public ScreenTest {};

TEST_F(ScreenDataTest, EveryItemAndSpeciesHasAPreviewThatShowsIt) {
  for (const auto& list : GameContent::Get().catalogByKind)
    for (const auto& item : list) {
      SCOPED_TRACE(item->uniqueItemId);
      // A failed ASSERT ends the whole test at this item, since the lines after it use the
      // pointer; a failed EXPECT lets the remaining items be checked.
      const engine::Template* t = item->viewModelTemplate.Get();
      ASSERT_NE(t, nullptr) << item->viewModelTemplate.name;
      engine::GameObject* view = engine::Instantiate(*t);
      ASSERT_NE(view, nullptr);
      auto* placing = view->GetComponent<ViewItem>();
      ASSERT_NE(placing, nullptr);
      EXPECT_GT(placing->viewScale.x, 0);
      EXPECT_FALSE(view->GetComponentsInChildren<engine::render::MeshRenderer>().empty());
      engine::DestroyImmediate(view);
    }
  auto points = Read("fish/lengthForWeight.json");
  for (const auto& species : hub->GameFish) {
    SCOPED_TRACE(species->assetName);
    const engine::Template* t = species->fishViewTemplate.Get();
    ASSERT_NE(t, nullptr);
    engine::GameObject* view = engine::Instantiate(*t);
    auto* size = view->GetComponent<FishLWR>();
    ASSERT_NE(size, nullptr);
    EXPECT_FALSE(view->GetComponentsInChildren<engine::render::MeshRenderer>().empty());
    // The preview's size points are the species' own.
    std::vector<engine::Vector2> authored;
    // Each pair becomes x and y in file order, so [2, 50] gives the point (2, 50). The vectors
    // must then agree in count and order, and a species with no entry here must have a preview
    // without points.
    for (auto& entry : points["Items"])
      if (entry["assetName"] == species->assetName)
        for (auto& p : entry["weightToLenghtValues"]) authored.push_back({p[0].get<float>(), p[1].get<float>()});
    EXPECT_EQ(size->weightToLenghtValues, authored);
    engine::DestroyImmediate(view);
  }
}

TEST_F(ScreenDataTest, EveryLocationHasItsPictureAndEveryCountryItsShape) {
  engine::Resources pictures(std::string(FISHING_DATA_DIR) + "/pictures");
  engine::ui::SpriteRegistry sprites;
  ASSERT_TRUE(sprites.Load(std::string(FISHING_DATA_DIR) + "/sprites.json"));
  std::set<std::string> countries;
  for (const auto& country : hub->gameFishingCountries) {
    countries.insert(country.name);
    for (const auto& location : country.locations) {
      SCOPED_TRACE(location.name);
      ASSERT_TRUE(sprites.Has(location.locationImage));
      // The location names a sprite and the sprite names a picture, so each link is asserted
      // before the next is followed.
      auto sprite = sprites.Find(location.locationImage);
      EXPECT_EQ(sprite->shape, "picture");
      ASSERT_TRUE(pictures.Contains(sprite->picture));
      engine::PicturePixels px = engine::Resources::LoadPixels(*pictures.GetPicture(sprite->picture));
      EXPECT_EQ(px.width, 800);
      EXPECT_EQ(px.height, 320);
    }
  }
  // The map component is looked up only once its screen is open. A failed ASSERT inside Open
  // returns from Open alone, so the null check on the map is what stops this test.
  Open("World Map");
  auto* map = Find<Ostrel::worldmap::FishingWorldMapManager>();
  ASSERT_NE(map, nullptr);
  std::set<std::string> shapes;
  for (const auto& entry : map->countriesMap) {
    shapes.insert(entry.name);
    EXPECT_NE(entry.GetGameFishingCountry(), nullptr) << entry.name;
    EXPECT_TRUE(entry.countryImage) << entry.name;
  }
  // Equal sets mean no country lacks a map entry and no entry names an unlisted country. A name
  // entered twice would not show here.
  EXPECT_EQ(shapes, countries);
}

TEST_F(ScreenDataTest, EveryTextOfTheScreensIsTranslated) {
  // These keys are listed by hand; the rest are gathered from the scene and template documents
  // below. A key used only in code has to be added here to be checked.
  std::set<std::string> keys = {"ALL", "YOU_HAVE_IN_INVENTORY", "AMOUNT", "LEVEL", "TYPE", "STRENGTH", "LENGTH",
                                "CASTING_WEIGHT", "SIZE", "WEIGHT", "CAPACITY", "FOR_FISH_WEIGHT", "EFFICACY", "SHOT_RANGE",
                                "YOU_PURCHASED", "WHITEFISH", "PREDATOR", "CATCH_DATE", "IN_YOUR_PERSONAL_RECORDS",
                                "Messages/COUNTRY_NO_LICENCE_TEXT"};
  for (const char* document : {"scenes/ShopScene.json", "scenes/FishMarketScene.json", "scenes/WorldMapScene.json",
                               "scenes/MainScene.json"})
    CollectKeys(Read(document), keys);
  // Read puts the data directory in front of its argument, so the full path found here is made
  // relative first.
  for (const auto& entry : fs::recursive_directory_iterator(std::string(FISHING_DATA_DIR) + "/templates/UI"))
    if (entry.path().extension() == ".json") CollectKeys(Read(fs::relative(entry.path(), FISHING_DATA_DIR).string()), keys);
  for (const char* code : {"en", "pl"}) {
    SCOPED_TRACE(code);
    // The result must be a copy: a reference into the temporary document would dangle after this
    // line.
    auto texts = Read(std::string("localization/") + code + ".json")["texts"];
    // contains() guards the index, which would otherwise insert a null whose conversion to a
    // string throws.
    for (const auto& key : keys) EXPECT_TRUE(texts.contains(key) && !texts[key].get<std::string>().empty()) << key;
    std::string noLicence = texts.value("Messages/COUNTRY_NO_LICENCE_TEXT", "");
    // Both placeholders have to survive translation. The closing bracket is part of the search, so
    // the second placeholder cannot pass for the first.
    EXPECT_NE(noLicence.find("<country>"), std::string::npos);
    EXPECT_NE(noLicence.find("<country2>"), std::string::npos);
  }
}

}  // namespace
}  // namespace screentest
