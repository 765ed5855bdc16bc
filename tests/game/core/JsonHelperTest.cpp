// The "Items" envelope of stored arrays and the small text helpers beside it.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/core/JsonHelper.h"
#include "game/core/PlayerDataManager.h"

namespace gamecoretest {
namespace {

using Fish = std::shared_ptr<PlayerDataManager::CatchFish>;

// Takes caught fish to JSON text and back through the "Items" envelope, compact and indented, then
// wraps bare lists so the same reader accepts them. It ends with failures: writing answers an
// empty optional, while reading answers an empty vector.
TEST(JsonHelperTest, TheEnvelopeCarriesAnArrayBothWaysAndWrapsTheServersBareLists) {
  engine::Log::SetQuiet(true);
  std::vector<Fish> fish = {std::make_shared<PlayerDataManager::CatchFish>(), std::make_shared<PlayerDataManager::CatchFish>()};
  fish[0]->fishName = "Roach";
  fish[0]->weight = 0.1f;
  fish[1]->fishName = "Pike \"big\"";
  fish[1]->catchDate = 1709802330;
  auto text = JsonHelper::ToJson(fish);
  ASSERT_TRUE(text.has_value());
  // A search limited to position 0 acts as a prefix test. It also fixes the member order, the
  // default index -1 and the short form 0.1 for a float.
  EXPECT_EQ(text->rfind("{\"Items\":[{\"fishName\":\"Roach\",\"gameFishIndex\":-1,\"weight\":0.1,", 0), 0u);
  auto back = JsonHelper::FromJson<Fish>(*text);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[1]->fishName, "Pike \"big\"");
  EXPECT_EQ(back[1]->catchDate, 1709802330);

  auto pretty = JsonHelper::ToJson(fish, true);
  ASSERT_TRUE(pretty.has_value());
  EXPECT_NE(pretty->find("\n  \"Items\": [\n"), std::string::npos);
  EXPECT_LT(pretty->find("\"fishName\""), pretty->find("\"gameFishIndex\"")) << "members keep their declared order";
  EXPECT_EQ(JsonHelper::FromJson<Fish>(*pretty).size(), 2u);

  // The server's lists come bare; wrapped, they read as the envelope.
  const std::string bare = "[{\"fishName\":\"Tench\",\"weight\":2.5}]";
  // The text is wrapped as it stands, without being parsed.
  EXPECT_EQ(JsonHelper::fixJson(bare), "{\"Items\":" + bare + "}");
  auto fromServer = JsonHelper::FromJson<Fish>(JsonHelper::fixJson(bare));
  ASSERT_EQ(fromServer.size(), 1u);
  EXPECT_EQ(fromServer[0]->weight, 2.5f);
  // This one adds the list brackets as well, for a single object.
  EXPECT_EQ(JsonHelper::fixArrayJson("{\"a\":1}"), "{\"Items\":[{\"a\":1}]}");

  // A value that cannot be written gives no text at all, never half a list.
  fish[0]->weight = std::numeric_limits<float>::quiet_NaN();
  EXPECT_FALSE(JsonHelper::ToJson(fish).has_value());
  EXPECT_TRUE(JsonHelper::FromJson<Fish>("not json").empty());
}

TEST(JsonHelperTest, TextHelpers) {
  engine::Log::SetQuiet(true);
  // The separator is a regular expression and the value is the part after its first match; text
  // that is no number, or has no separator, gives 0.
  EXPECT_EQ(JsonHelper::JsonToInt("ID:42", ":"), 42);
  EXPECT_EQ(JsonHelper::JsonToInt("weight=x", "="), 0);
  EXPECT_EQ(JsonHelper::JsonToInt("no separator", ";"), 0);
  EXPECT_EQ(JsonHelper::JsonToFloat("w = 2.75", "\\s*=\\s*"), 2.75f);
  EXPECT_EQ(JsonHelper::JsonToFloat("w:1:2", "["), 0.0f) << "a broken pattern reads nothing";
  // The bar is escaped because it means alternation in a pattern.
  EXPECT_EQ(JsonHelper::JsonToString("name|Ann|x", "\\|"), "Ann");
  EXPECT_EQ(JsonHelper::JsonToVecter3("1.5,-2,3"), engine::Vector3(1.5f, -2, 3));
  // A missing component becomes 0.
  EXPECT_EQ(JsonHelper::JsonToVecter3("1,2"), engine::Vector3(1, 2, 0));
  EXPECT_EQ(JsonHelper::JsonToVecter2("0.25, 4"), engine::Vector2(0.25f, 4));
  // Quotes and backslashes each gain one backslash; escaping quotes first would double the
  // backslashes just added.
  EXPECT_EQ(JsonHelper::filterTheOutgoingString("say \"hi\" \\o/"), "say \\\"hi\\\" \\\\o/");
  // The first and last characters are dropped, so text shorter than two gives an empty string.
  EXPECT_EQ(JsonHelper::fixJsonString("\"quoted\""), "quoted");
  EXPECT_EQ(JsonHelper::fixJsonString(""), "");
  EXPECT_EQ(JsonHelper::fixJsonString("x"), "");
}

}  // namespace
}  // namespace gamecoretest
