/*
 * Takes records through the JSON writer and reader and pins down both the exact text and what
 * happens to bad input. Writing fails as a whole on a number JSON cannot hold, while reading is
 * lenient member by member: a value of the wrong kind leaves its field alone, and only text that
 * is not one complete object is refused. Arrays travel inside an object under "Items", since the
 * reader wants an object at the top. Random and damaged text at the end checks that the reader
 * survives anything it is fed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "tests/engine/core/JsonTestRecords.h"

namespace {

using jsontest::CatchRecord;
using jsontest::ItemRecord;

TEST(JsonRecordsTest, RecordsWriteInDeclaredOrderAndReadBackEqual) {
  struct Case {
    const char* what;
    ItemRecord record;
    const char* text;
  };
  // The text is compared character by character, so it fixes the number format too: the fewest
  // digits that read back the same (0.1 for 0.1f), no point on whole values (1718101234), a kept
  // minus on -0, and enums as their numbers, such as 2 for Line.
  const Case cases[] = {
      {"defaults and empty arrays", ItemRecord{},
       R"({"name":"unnamed","itemType":0,"playerItemUniqueId":0,"condition":1,"CatchFishList":[],"taskProgress":[]})"},
      {"short floats, a 10-digit catch date, non-ASCII names",
       ItemRecord{"Wędka spławikowa", ItemRecord::Kind::Line, 1718101234567, 0.1f,
                  {{"Szczupak", 12, 1e-7f, 1718101234.0, true}, {"鲤鱼", 3, 2.5f, 1718101234.875, false}},
                  {0, 3, -1}},
       R"({"name":"Wędka spławikowa","itemType":2,"playerItemUniqueId":1718101234567,"condition":0.1,)"
       R"("CatchFishList":[{"fishName":"Szczupak","gameFishIndex":12,"weight":1e-07,"catchDate":1718101234,"isNew":true},)"
       R"({"fishName":"鲤鱼","gameFishIndex":3,"weight":2.5,"catchDate":1718101234.875,"isNew":false}],"taskProgress":[0,3,-1]})"},
      {"extreme numbers",
       ItemRecord{"\"quoted\"\n\\", ItemRecord::Kind::Reel, std::numeric_limits<int64_t>::min(),
                  std::numeric_limits<float>::max(), {{"", -1, -0.0f, 1e300, false}}, {}},
       R"({"name":"\"quoted\"\n\\","itemType":1,"playerItemUniqueId":-9223372036854775808,"condition":3.4028235e+38,)"
       R"("CatchFishList":[{"fishName":"","gameFishIndex":-1,"weight":-0,"catchDate":1e+300,"isNew":false}],"taskProgress":[]})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ItemRecord record = c.record;
    auto text = engine::ToJson(record);
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, c.text);
    auto back = engine::FromJson<ItemRecord>(*text);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, c.record);
  }
}

TEST(JsonRecordsTest, EveryFloatAndDoubleReadsBackToTheSameBits) {
  // The fixed seed makes a failure come back on every run.
  std::mt19937_64 rng(7);
  for (int i = 0; i < 50000; ++i) {
    // Random bit patterns reach tiny, huge and denormal values alike, which evenly drawn numbers
    // would hardly ever do.
    uint32_t fbits = static_cast<uint32_t>(rng());
    uint64_t dbits = rng();
    CatchRecord r;
    std::memcpy(&r.weight, &fbits, sizeof fbits);
    std::memcpy(&r.catchDate, &dbits, sizeof dbits);
    // The writer refuses these, so there would be no text to read back.
    if (!std::isfinite(r.weight) || !std::isfinite(r.catchDate)) continue;
    auto text = engine::ToJson(r);
    ASSERT_TRUE(text);
    auto back = engine::FromJson<CatchRecord>(*text);
    ASSERT_TRUE(back) << *text;
    uint32_t fback;
    uint64_t dback;
    std::memcpy(&fback, &back->weight, sizeof fback);
    std::memcpy(&dback, &back->catchDate, sizeof dback);
    // Bits are compared because == would accept -0 for 0.
    ASSERT_EQ(fback, fbits) << *text;
    ASSERT_EQ(dback, dbits) << *text;
  }
}

TEST(JsonRecordsTest, TheWriterRefusesNaNAndInfinity) {
  const float bad[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                       -std::numeric_limits<float>::infinity()};
  for (float b : bad) {
    ItemRecord item;
    item.CatchFishList.push_back({});
    // The bad number sits in an array element, so one value deep inside has to fail the whole
    // record.
    item.CatchFishList[0].weight = b;
    EXPECT_FALSE(engine::ToJson(item));
    CatchRecord fish;
    // Widening to double keeps NaN and infinity as they are, so this covers the double field too.
    fish.catchDate = b;
    EXPECT_FALSE(engine::ToJson(fish));
  }
}

TEST(JsonRecordsTest, BrokenUtf8IsWrittenAsReplacementSoTheTextStillReads) {
  const std::string broken[] = {
      "\xC0\xAF",          // overlong slash
      "\xE0\x80\xAF",      // overlong, three bytes
      "\xED\xA0\x80",      // an encoded surrogate
      "\xF4\x90\x80\x80",  // beyond the last code point
      "\xE2\x82",          // cut short
      "\x80",              // a lone continuation byte
  };
  for (const std::string& b : broken) {
    CatchRecord r;
    r.fishName = "a" + b + "z";
    auto text = engine::ToJson(r);
    ASSERT_TRUE(text);
    auto back = engine::FromJson<CatchRecord>(*text);
    ASSERT_TRUE(back) << *text;
    // The neighbours must survive. After the sequence that is cut short a third byte is due, and
    // the z standing in its place must not be swallowed with it.
    EXPECT_EQ(back->fishName.front(), 'a');
    EXPECT_EQ(back->fishName.back(), 'z');
    // These three bytes are U+FFFD, the replacement character, in UTF-8.
    EXPECT_NE(back->fishName.find("\xEF\xBF\xBD"), std::string::npos);
  }
}

TEST(JsonRecordsTest, ReadingIntoAnExistingRecordKeepsWhatTheTextLacksOrGetsWrong) {
  struct Case {
    const char* what;
    const char* text;
    ItemRecord expected;
  };
  // Every field differs from its default, so a field that was reset rather than kept shows up.
  const ItemRecord start{"start", ItemRecord::Kind::Reel, 42, 0.5f, {{"Okoń", 1, 0.3f, 1.0, true}}, {7}};
  auto with = [&](auto change) {
    ItemRecord r = start;
    change(r);
    return r;
  };
  // The large numbers sit just past the limits: 9223372036854775808 is one more than an int64_t
  // holds, and 4294967296 cut to 32 bits would turn the item type into 0. A point alone does no
  // harm: 3.0 is read as 3, but 3.5 is refused.
  const Case cases[] = {
      {"a missing member", R"({"name":"renamed"})", with([](ItemRecord& r) { r.name = "renamed"; })},
      {"an unknown member", R"({"unknown":[1,2],"condition":0.25,"nested":{"name":"x"}})",
       with([](ItemRecord& r) { r.condition = 0.25f; })},
      {"a text where a number goes", R"({"playerItemUniqueId":"7","condition":"high"})", start},
      {"a number where a text goes", R"({"name":12})", start},
      {"a fraction where a whole number goes", R"({"playerItemUniqueId":3.5,"itemType":1.0})", start},
      {"a whole number too large", R"({"playerItemUniqueId":9223372036854775808,"itemType":4294967296})", start},
      {"2^63 written as a float", R"({"playerItemUniqueId":9.223372036854775808e18})", start},
      {"a whole number written with a point", R"({"playerItemUniqueId":3.0})",
       with([](ItemRecord& r) { r.playerItemUniqueId = 3; })},
      {"a float beyond single precision", R"({"condition":1e39})", start},
      {"an object where an array goes", R"({"CatchFishList":{"fishName":"x"},"taskProgress":"1,2"})", start},
      {"null members", R"({"name":null,"CatchFishList":null})", start},
      {"an array read afresh", R"({"CatchFishList":[{"weight":2}],"taskProgress":[1,"two",3]})",
       with([](ItemRecord& r) {
         // The old fish is gone and the new one has defaults where the text is silent, not the old
         // fish's values. The "two" leaves a 0 in its place, so the 3 after it keeps its index.
         r.CatchFishList = {CatchRecord{"", 0, 2.0f, 0, false}};
         r.taskProgress = {1, 0, 3};
       })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ItemRecord record = start;
    // The call succeeds even where a member was of the wrong kind; the result speaks for the text
    // as a whole.
    ASSERT_TRUE(engine::FromJsonOverwrite(c.text, record));
    EXPECT_EQ(record, c.expected);
  }
  ItemRecord record = start;
  // Some of these are sound JSON but not an object, others break off or carry on after the end.
  // Each must leave the record untouched, even the one that breaks off after a known member's
  // name.
  for (const char* notAnObject : {"", "[1,2]", "\"text\"", "{\"name\":", "{} trailing", "nul"}) {
    EXPECT_FALSE(engine::FromJsonOverwrite(notAnObject, record)) << notAnObject;
    EXPECT_EQ(record, start);
  }
}

TEST(JsonRecordsTest, FreshRecordsStartFromTheirDefaults) {
  auto r = engine::FromJson<ItemRecord>(R"({"condition":0.75})");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->name, "unnamed");
  EXPECT_EQ(r->condition, 0.75f);
  EXPECT_FALSE(engine::FromJson<ItemRecord>("not json"));
}

using jsontest::SharedHolder;

TEST(JsonRecordsTest, TheItemsEnvelopeCarriesArrays) {
  std::vector<CatchRecord> fish = {{"Płoć", 0, 0.25f, 1718101234, true}, {"Leszcz", 2, 1.5f, 1718101299, false}};
  auto text = engine::ToJsonArray(fish);
  ASSERT_TRUE(text);
  // Searching backwards from position 0 can match only at the start, so this asks whether the text
  // begins that way.
  EXPECT_EQ(text->rfind(R"({"Items":[{"fishName":"Płoć")", 0), 0u);
  std::vector<CatchRecord> back;
  ASSERT_TRUE(engine::FromJsonArray(*text, back));
  EXPECT_EQ(back, fish);

  std::vector<CatchRecord> empty;
  EXPECT_EQ(engine::ToJsonArray(empty).value_or(""), R"({"Items":[]})");

  // The server sends bare arrays; wrapping puts them into the envelope unchanged, without spaces.
  std::string bare = R"([{"fishName":"Sum","weight":40.5},{"fishName":"Jaź"}])";
  EXPECT_EQ(engine::WrapArrayInEnvelope(bare), "{\"Items\":" + bare + "}");
  ASSERT_TRUE(engine::FromJsonArray(engine::WrapArrayInEnvelope(bare), back));
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].weight, 40.5f);
  EXPECT_EQ(back[1].fishName, "Jaź");

  // An object without "Items" is a success with an empty list, whereas text that is not an object
  // fails and leaves the list as it was. The list is refilled in between so that the second can be
  // seen.
  EXPECT_TRUE(engine::FromJsonArray(R"({"Other":[1]})", back));
  EXPECT_TRUE(back.empty());
  back = fish;
  EXPECT_FALSE(engine::FromJsonArray("[1,2]", back));
  EXPECT_EQ(back, fish);

  // Elements that are not objects still give live records to whoever holds the list.
  SharedHolder holder;
  ASSERT_TRUE(engine::FromJsonOverwrite(R"({"Items":[null,5,{"name":"kept"},[]]})", holder));
  // All four elements keep their places, the null, the number and the array as records with
  // default values.
  ASSERT_EQ(holder.items.size(), 4u);
  for (auto& item : holder.items) ASSERT_NE(item, nullptr);
  EXPECT_EQ(holder.items[0]->name, "unnamed");
  EXPECT_EQ(holder.items[2]->name, "kept");
}

// Random bytes and damaged records fed to the reader must never crash it.
TEST(JsonRecordsTest, RandomAndDamagedTextNeverCrashesTheReader) {
  std::mt19937 rng(99);
  ItemRecord seed{"Wędka", ItemRecord::Kind::Line, 5, 0.5f, {{"Sum", 1, 2.5f, 1718101234, true}}, {1, 2}};
  const std::string valid = *engine::ToJson(seed);
  // JSON's own punctuation, digits and letters plus bytes above ASCII, so that an edit often lands
  // close to valid text.
  const std::string alphabet = "{}[]\":,0123456789.eE+-tfnul\\ \x80\xC3\xBF";
  for (int i = 0; i < 20000; ++i) {
    std::string text;
    // Even rounds use up to 63 random bytes, odd rounds a valid record with one to four edits,
    // which gets much further into the reader.
    if (i % 2 == 0) {
      size_t n = rng() % 64;
      for (size_t k = 0; k < n; ++k) text += static_cast<char>(rng() % 256);
    } else {
      text = valid;
      for (int m = 1 + rng() % 4; m > 0; --m) {
        // The position may be one past the end, where inserting is allowed but erasing and
        // replacing are not, hence their checks.
        size_t at = rng() % (text.size() + 1);
        switch (rng() % 3) {
          case 0: text.insert(at, 1, alphabet[rng() % alphabet.size()]); break;
          case 1: if (at < text.size()) text.erase(at, 1); break;
          default: if (at < text.size()) text[at] = alphabet[rng() % alphabet.size()];
        }
      }
    }
    ItemRecord r = seed;
    // Results are ignored, since either answer is fine for such text. The wrapped form below puts
    // the same text where the array is expected.
    engine::FromJsonOverwrite(text, r);
    std::vector<ItemRecord> list;
    engine::FromJsonArray(text, list);
    engine::FromJsonArray(engine::WrapArrayInEnvelope(text), list);
  }
  // Very deep nesting is refused or read without running out of stack.
  std::string deep(200000, '[');
  std::vector<ItemRecord> list;
  EXPECT_FALSE(engine::FromJsonArray(deep, list));
  // Here the brackets are balanced, so the depth of 100000 has to be coped with and not just
  // refused.
  EXPECT_TRUE(engine::FromJsonArray(engine::WrapArrayInEnvelope(std::string(100000, '[') + std::string(100000, ']')), list));
}

}  // namespace
