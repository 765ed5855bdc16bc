// A fish's length from its weight on its species' points, and the model's scale.
#include <fstream>

#include <nlohmann/json.hpp>

#include "game/fishing/fish/FishLWR.h"
#include "tests/game/fishing/fish/FishFixture.h"

namespace fishtest {
namespace {

class FishSizeTest : public FishTest {
 protected:
  FishLWR* MakeSize(std::vector<engine::Vector2> points) {
    auto* size = engine::GameObject::Create("Fish")->AddComponent<FishLWR>();
    size->weightToLenghtValues = std::move(points);
    return size;
  }
  // The authored points of a species in the game's data.
  static std::vector<engine::Vector2> PointsOf(const std::string& assetName) {
    std::ifstream in(std::string(FISHING_DATA_DIR) + "/fish/lengthForWeight.json");
    auto j = nlohmann::json::parse(in);
    std::vector<engine::Vector2> points;
    for (auto& entry : j["Items"])
      if (entry["assetName"] == assetName)
        for (auto& p : entry["weightToLenghtValues"]) points.push_back({p[0].get<float>(), p[1].get<float>()});
    return points;
  }
};

TEST_F(FishSizeTest, LengthIsInterpolatedBetweenPointsAndHeldBeyondTheLast) {
  struct Case {
    float weight, lenght;
  } cases[] = {
      {2, 50},    // between (1, 40) and (3, 60)
      {5, 60},    // beyond the last point
      {0.5f, 20}, // below the first point: from (0 kg, 0 cm)
      {1, 40},    // on a point
      {3, 60},
      {0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.weight);
    FishLWR* size = MakeSize({{1, 40}, {3, 60}});
    size->CalculateAndSetScale(c.weight);
    EXPECT_NEAR(size->lenght, c.lenght, 1e-4f);
    EXPECT_NEAR(size->transform()->localScale().x, c.lenght * 0.1f, 1e-5f);
    EXPECT_NEAR(size->transform()->localScale().z, c.lenght * 0.1f, 1e-5f);
  }
}

TEST_F(FishSizeTest, WorkingOutTwiceAddsNoKeysAndAPointAtZeroKeepsTheFirstKey) {
  FishLWR* size = MakeSize({{0, 5}, {1, 40}, {3, 60}});
  size->CalculateAndSetScale(2);
  size->CalculateAndSetScale(2);
  // (0, 5) meets the key the curve is made with, so (0, 0) stays.
  ASSERT_EQ(size->weightToLenghtGraph.length(), 3u);
  EXPECT_EQ(size->weightToLenghtGraph[0].value, 0);
  EXPECT_NEAR(size->lenght, 50, 1e-4f);
}

TEST_F(FishSizeTest, SpeciesLengthsMatchTheFisheriesFigures) {
  // Length for weight follows the cube law: a 40 cm bream about 1 kg, a 60 cm pike about 1.6 kg, a 100 cm
  // pike about 7 kg; the smallest fish the water gives (0.1 kg) is a fish of a sensible length too.
  struct Case {
    const char* species;
    float weight, lenght, tolerance;
  } cases[] = {
      {"CommonBream", 1, 40, 2}, {"Pike", 1.6f, 60, 2},     {"Pike", 7, 100, 3},
      {"Roach", 0.1f, 20, 2},    {"CommonCarp", 0.1f, 19, 2}, {"WelsCatfish", 0.1f, 26, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.species) + " " + std::to_string(c.weight));
    FishLWR* size = MakeSize(PointsOf(c.species));
    size->CalculateAndSetScale(c.weight);
    EXPECT_NEAR(size->lenght, c.lenght, c.tolerance);
  }
}

}  // namespace
}  // namespace fishtest
