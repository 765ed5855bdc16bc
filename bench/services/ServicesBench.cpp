// Stored settings against a bare SQLite transaction writing the same bytes (the baseline), and the JSON
// records writer and reader on about 1 MB of records.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/platform/SettingsStore.h"

namespace {

// Times three jobs: saving five large strings through the settings store, writing the same strings
// with plain SQLite calls, and turning nested records into JSON text and back. Both save
// benchmarks take their strings from Values, alter them with Touch at the start of each round and
// write inside a TempFolder of their own. The JSON benchmark builds its records once, before
// timing starts. Each reports bytes per iteration, so the two save rates can be compared directly.
constexpr size_t kTotalBytes = 1 << 20;
constexpr int kKeys = 5;

// mkdtemp fills in the X's in place, so the pattern has to be a writable string. The error_code
// overload keeps the destructor from throwing when the removal fails.
struct TempFolder {
  std::filesystem::path path;
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "fishing-bench-XXXXXX").string();
    if (char* made = ::mkdtemp(pattern.data())) path = made;
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

// Five values of a fifth of a megabyte each, changed in every round so every save writes them all.
std::vector<std::string> Values() {
  std::vector<std::string> v;
  // Integer division gives 209715 bytes a value, so the five together are one byte short of
  // kTotalBytes.
  for (int k = 0; k < kKeys; ++k) v.emplace_back(kTotalBytes / kKeys, static_cast<char>('a' + k));
  return v;
}

// Changing the first byte is enough to make a value differ from the last round's. Round 1 writes
// 'B', round 26 writes 'A', and two rounds in a row never write the same letter.
void Touch(std::vector<std::string>& values, int64_t round) {
  for (auto& v : values) v[0] = static_cast<char>('A' + round % 26);
}

void BM_SaveFiveKeys(benchmark::State& state) {
  engine::Log::SetQuiet(true);
  // Declared before the store, so it is destroyed after it and the folder goes last.
  TempFolder dir;
  engine::SettingsStore store((dir.path / "settings.db").string());
  auto values = Values();
  int64_t round = 0;
  for (auto _ : state) {
    Touch(values, ++round);
    for (int k = 0; k < kKeys; ++k) store.SetString("Key" + std::to_string(k), values[static_cast<size_t>(k)]);
    if (!store.Save()) state.SkipWithError("save failed");
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kTotalBytes));
}

void BM_SaveRawSqlite(benchmark::State& state) {
  TempFolder dir;
  sqlite3* db = nullptr;
  sqlite3_open((dir.path / "raw.db").string().c_str(), &db);
  // The same durability as the store: a rollback journal, fully synced at each commit.
  sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr);
  sqlite3_exec(db, "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value BLOB NOT NULL)", nullptr, nullptr, nullptr);
  sqlite3_stmt* put = nullptr;
  // Prepared after the table is created, because preparing fails on a table that does not exist.
  // Doing it once keeps SQL parsing out of the timed loop.
  sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO settings (key, value) VALUES (?1, ?2)", -1, &put, nullptr);
  auto values = Values();
  const std::string keys[kKeys] = {"Key0", "Key1", "Key2", "Key3", "Key4"};
  int64_t round = 0;
  for (auto _ : state) {
    Touch(values, ++round);
    // One transaction around the five writes means one commit; without it each insert would
    // commit, and sync, by itself.
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (int k = 0; k < kKeys; ++k) {
      const std::string& v = values[static_cast<size_t>(k)];
      // SQLITE_STATIC makes SQLite read the caller's bytes without copying, so keys and values
      // must stay put until the step is done.
      sqlite3_bind_text(put, 1, keys[k].data(), static_cast<int>(keys[k].size()), SQLITE_STATIC);
      sqlite3_bind_blob64(put, 2, v.data(), v.size(), SQLITE_STATIC);
      sqlite3_step(put);
      // A stepped statement has to be reset before new values can be bound to it.
      sqlite3_reset(put);
    }
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) state.SkipWithError("commit failed");
  }
  // The statement goes first, since sqlite3_close refuses a connection that still has one open.
  sqlite3_finalize(put);
  sqlite3_close(db);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kTotalBytes));
}

struct BenchFish {
  std::string fishName;
  int32_t gameFishIndex = 0;
  float weight = 0;
  float length = 0;
  double catchDate = 0;
  std::string country;
  std::string location;
  bool isNew = false;
  void Visit(engine::FieldVisitor& v) {
    engine::Field(v, "fishName", fishName);
    engine::Field(v, "gameFishIndex", gameFishIndex);
    engine::Field(v, "weight", weight);
    engine::Field(v, "length", length);
    engine::Field(v, "catchDate", catchDate);
    engine::Field(v, "country", country);
    engine::Field(v, "location", location);
    engine::Field(v, "isNew", isNew);
  }
};

// Inventory fills this and BenchFish by position, so the order of the fields matters.
struct BenchItem {
  std::string name;
  int32_t itemType = 0;
  int64_t playerItemUniqueId = 0;
  float condition = 1;
  int32_t amount = 1;
  std::vector<BenchFish> CatchFishList;
  void Visit(engine::FieldVisitor& v) {
    engine::Field(v, "name", name);
    engine::Field(v, "itemType", itemType);
    engine::Field(v, "playerItemUniqueId", playerItemUniqueId);
    engine::Field(v, "condition", condition);
    engine::Field(v, "amount", amount);
    engine::Field(v, "CatchFishList", CatchFishList);
  }
};

// An inventory of keep nets full of fish, about a megabyte of JSON.
std::vector<BenchItem> Inventory() {
  std::vector<BenchItem> items;
  for (int i = 0; items.size() < 400; ++i) {
    BenchItem item{"Siatka karpiowa " + std::to_string(i), 11, 1718100000000 + i, 0.731f * static_cast<float>(i % 7) / 7.0f,
                   1, {}};
    // 400 items of 16 fish make 6,400 fish records. Weights run from 0.113 to 1.613, and the
    // location name holds a letter outside ASCII.
    for (int f = 0; f < 16; ++f)
      item.CatchFishList.push_back({"Leszcz", f % 22, 0.1f * static_cast<float>(f + 1) + 0.013f, 12.5f + static_cast<float>(f),
                                    1718101234.0 + f * 61.25, "Polska", "Jezioro Białe", f % 3 == 0});
    items.push_back(std::move(item));
  }
  return items;
}

void BM_JsonRoundTrip(benchmark::State& state) {
  auto items = Inventory();
  size_t bytes = engine::ToJsonArray(items)->size();
  for (auto _ : state) {
    auto text = engine::ToJsonArray(items);
    std::vector<BenchItem> back;
    // The text is tested before it is dereferenced. Only the number of items is compared, not
    // their contents.
    if (!text || !engine::FromJsonArray(*text, back) || back.size() != items.size()) state.SkipWithError("round trip failed");
    benchmark::DoNotOptimize(back.data());
  }
  state.counters["json_bytes"] = static_cast<double>(bytes);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}

}  // namespace

// Wall time is used for the saves because waiting for the disk uses hardly any CPU time.
BENCHMARK(BM_SaveRawSqlite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveFiveKeys)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_JsonRoundTrip)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
