/*
 * Checks that settings change in memory at once and reach the SQLite file when Save is called.
 * Most tests write through one store, let it go out of scope and open a second on the same path,
 * so what they read must have come from disk. The rest cover files that are not a usable store and
 * a place where no file can be made.
 */
#include "engine/platform/SettingsStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "tests/engine/platform/PlatformTestSupport.h"

namespace {

using engine::SettingsStore;
using platformtest::TempDir;

// path is built from dir, so dir must stay declared first. The prefs folder does not exist yet,
// and opening a store has to create it.
struct SettingsStoreTest : ::testing::Test {
  void SetUp() override { engine::Log::SetQuiet(true); }
  TempDir dir;
  std::string path = dir / "prefs/settings.db";
};

TEST_F(SettingsStoreTest, SavedValuesSurviveReopenAndUnsavedOnesDoNot) {
  {
    SettingsStore store(path);
    ASSERT_TRUE(store.persistent());
    EXPECT_EQ(store.GetString("PlayerData", "NO_DATA"), "NO_DATA");
    store.SetString("PlayerData", "{\"playerName\":\"Łukasz\"}");
    store.SetString("Empty", "");
    // The length is given because the text holds a zero byte; without it the string would end
    // after "a".
    store.SetString("Binary", std::string("a\0b", 3));
    ASSERT_TRUE(store.Save());
    // Set after the save and then dropped with the store, which shows that closing does not save
    // by itself.
    store.SetString("NotSaved", "x");
  }
  SettingsStore again(path);
  EXPECT_EQ(again.GetString("PlayerData", "NO_DATA"), "{\"playerName\":\"Łukasz\"}");
  EXPECT_TRUE(again.HasKey("Empty"));
  EXPECT_EQ(again.GetString("Empty", "NO_DATA"), "");
  EXPECT_EQ(again.GetString("Binary"), std::string("a\0b", 3));
  EXPECT_FALSE(again.HasKey("NotSaved"));
}

// The read-back of what is on disk, beside the store that writes it.
TEST_F(SettingsStoreTest, TheReadBackShowsOnlyWhatASaveCommitted) {
  SettingsStore store(path);
  store.SetString("a", "1");
  ASSERT_TRUE(store.Save());
  store.SetString("b", "2");
  // The first store is still open and holds "b" in memory, so reading the file must work beside it
  // and show "a" alone.
  auto onDisk = SettingsStore::ReadFromDisk(path);
  ASSERT_TRUE(onDisk);
  EXPECT_EQ(*onDisk, (SettingsStore::Values{{"a", "1"}}));
  // Nothing to read is nothing, and the look creates nothing.
  EXPECT_FALSE(SettingsStore::ReadFromDisk(dir / "none/settings.db"));
  EXPECT_FALSE(std::filesystem::exists(dir / "none"));
  // A folder in the file's place also counts as nothing to read.
  std::filesystem::create_directories(dir / "folder/settings.db");
  EXPECT_FALSE(SettingsStore::ReadFromDisk(dir / "folder/settings.db"));
}

TEST_F(SettingsStoreTest, DeletionsReachTheDiskWithTheNextSave) {
  {
    SettingsStore store(path);
    store.SetString("a", "1");
    store.SetString("b", "2");
    store.SetString("c", "3");
    ASSERT_TRUE(store.Save());
    store.DeleteKey("a");
    ASSERT_TRUE(store.Save());
  }
  {
    SettingsStore store(path);
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(store.GetString("b"), "2");
    // The reset deletes the whole store, then writes fresh keys in the same save.
    store.DeleteAll();
    // The deletion shows in memory before the save. That save must then clear the old rows and
    // keep "fresh", so the order of the two changes matters.
    EXPECT_FALSE(store.HasKey("b"));
    store.SetString("fresh", "yes");
    ASSERT_TRUE(store.Save());
  }
  SettingsStore store(path);
  EXPECT_FALSE(store.HasKey("b"));
  EXPECT_FALSE(store.HasKey("c"));
  EXPECT_EQ(store.GetString("fresh"), "yes");
}

TEST_F(SettingsStoreTest, AFileThatIsNotAStoreIsKeptAsABackupAndAFreshStoreStarts) {
  struct Case {
    const char* name;
    void (*make)(const std::string& path);
  };
  // The second file begins with a correct 16-byte SQLite header followed by junk, so checking the
  // header is not enough. The third is a valid database, but its table has other columns.
  const Case cases[] = {
      {"text", [](const std::string& p) { platformtest::WriteFile(p, "this is not a database, just text\n"); }},
      {"garbage header",
       [](const std::string& p) { platformtest::WriteFile(p, std::string("SQLite format 3\0", 16) + std::string(4000, '\x7f')); }},
      {"database of another shape",
       [](const std::string& p) {
         std::filesystem::create_directories(std::filesystem::path(p).parent_path());
         sqlite3* db = nullptr;
         sqlite3_open(p.c_str(), &db);
         sqlite3_exec(db, "CREATE TABLE settings (name TEXT, number INTEGER)", nullptr, nullptr, nullptr);
         // Closing finishes the file before its bytes are read for comparison.
         sqlite3_close(db);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir caseDir;
    std::string p = caseDir / "settings.db";
    c.make(p);
    // Read before the store opens, because opening moves a fresh store into this path. The backup
    // must match these bytes exactly.
    std::string before = platformtest::ReadFile(p);
    {
      SettingsStore store(p);
      ASSERT_TRUE(store.persistent());
      ASSERT_FALSE(store.backupPath().empty());
      EXPECT_EQ(platformtest::ReadFile(store.backupPath()), before);
      EXPECT_FALSE(store.HasKey("anything"));
      store.SetString("k", "v");
      ASSERT_TRUE(store.Save());
    }
    SettingsStore reopened(p);
    // The fresh file is a proper store, so a second opening must not set it aside again.
    EXPECT_TRUE(reopened.backupPath().empty());
    EXPECT_EQ(reopened.GetString("k"), "v");
  }
}

TEST_F(SettingsStoreTest, AnUnwritableFolderKeepsSettingsInMemoryAndSaveSaysSo) {
  // A plain file in the folder's place blocks creation even for a user whom permission bits would
  // not stop.
  platformtest::WriteFile(dir / "file", "a file where a folder should be");
  SettingsStore store(dir / "file/settings.db");
  EXPECT_FALSE(store.persistent());
  store.SetString("k", "v");
  EXPECT_EQ(store.GetString("k"), "v");
  EXPECT_FALSE(store.Save());
  // A failed save must leave the changes marked as unsaved, so the caller can tell that they are
  // not on disk.
  EXPECT_TRUE(store.hasUnsavedChanges());
}

}  // namespace
