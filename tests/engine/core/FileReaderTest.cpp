/*
 * Runs ReadWholeFile over a temporary folder holding the kinds of path it may be given, and checks
 * the bytes, the error text and the missing flag for each. Links are judged by what they lead to.
 * A refusal returns no bytes and an error that names the path.
 */
#include "engine/core/FileReader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "tests/engine/platform/PlatformTestSupport.h"

namespace {

namespace fs = std::filesystem;

// Every kind of path a settings, content or player file can turn out to be.
TEST(FileReaderTest, OnlyAReadableRegularFileIsRead) {
  platformtest::TempDir dir;
  const std::string big(200000, 'x');  // more than one read's worth
  platformtest::WriteFile(dir / "file.json", "{\"a\": 1}");
  platformtest::WriteFile(dir / "big.bin", big);
  platformtest::WriteFile(dir / "empty.json", "");
  fs::create_directories(dir / "folder.json");
  fs::create_symlink(dir / "file.json", dir / "link-to-file");
  fs::create_symlink(dir / "folder.json", dir / "link-to-folder");
  // The target is never created, so the link exists but leads nowhere.
  fs::create_symlink(dir / "gone.json", dir / "dangling-link");
  // A plain blocking open of a pipe for reading waits until a writer appears, and none does here.
  // A reader that opened it that way would hang this test instead of failing it.
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  platformtest::WriteFile(dir / "locked.json", "secret");
  ::chmod((dir / "locked.json").c_str(), 0);

  struct Case {
    std::string what;
    std::string path;
    bool ok;
    std::string bytes;       // when read
    std::string errorSays;   // when refused
    bool missing;
  };
  // The missing flag separates nothing there from something there that can't be read: a folder, a
  // pipe or a locked file is refused with the flag false. A path that goes through a file, like
  // file.json/inner.json, counts as missing, and so does an empty one.
  const Case cases[] = {
      {"a regular file", dir / "file.json", true, "{\"a\": 1}", "", false},
      {"a file larger than one read", dir / "big.bin", true, big, "", false},
      {"an empty file", dir / "empty.json", true, "", "", false},
      {"a link to a regular file", dir / "link-to-file", true, "{\"a\": 1}", "", false},
      {"a path that names nothing", dir / "none.json", false, "", "does not exist", true},
      {"a path under a file", dir / "file.json/inner.json", false, "", "does not exist", true},
      {"a dangling link", dir / "dangling-link", false, "", "does not exist", true},
      {"no path at all", "", false, "", "no file was named", true},
      {"a folder", dir / "folder.json", false, "", "is a folder, not a file", false},
      {"a link to a folder", dir / "link-to-folder", false, "", "is a folder, not a file", false},
      {"a device node", "/dev/null", false, "", "is not a regular file", false},
      {"a pipe nobody writes to", dir / "pipe", false, "", "is not a regular file", false},
      {"a file without read permission", dir / "locked.json", false, "", "no permission", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Permissions do not stop the superuser, who reads the locked file like any other.
    if (c.path == dir / "locked.json" && ::geteuid() == 0) continue;
    engine::FileRead r = engine::ReadWholeFile(c.path);
    EXPECT_EQ(r.ok(), c.ok) << r.error;
    EXPECT_EQ(r.missing, c.missing);
    if (c.ok) {
      EXPECT_EQ(r.bytes, c.bytes);
    } else {
      EXPECT_TRUE(r.bytes.empty());
      EXPECT_NE(r.error.find(c.errorSays), std::string::npos) << r.error;
      // An empty string is found in any text, so for the empty path this check would prove
      // nothing.
      if (!c.path.empty()) {
        EXPECT_NE(r.error.find(c.path), std::string::npos) << "the error names the path: " << r.error;
      }
    }
  }
}

}  // namespace
