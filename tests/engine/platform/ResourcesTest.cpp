/*
 * Builds a small picture folder on disk and checks which names reach a picture and which end in
 * the fallback. Lookup and decoding are separate steps: GetPicture and FlagPicture find an entry
 * by name, and LoadPixels reads its pixels later. A lookup that fails still returns a usable
 * picture marked as fallback, so callers need no null check.
 */
#include "engine/platform/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "tests/engine/platform/PlatformTestSupport.h"

namespace {

using engine::Resources;

// A 2 x 1 picture: two opaque pixels.
const std::string kTinyPng(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00\x01\x08\x06\x00"
    "\x00\x00\xf4\x22\x7f\x8a\x00\x00\x00\x11\x49\x44\x41\x54\x78\x9c\x63\xe0\x12\x91\xfb\xaf\x61\x64\xf3\x1f\x00"
    "\x09\x41\x02\xd1\x14\x88\xff\x4a\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
    75);

struct ResourcesTest : ::testing::Test {
  void SetUp() override {
    engine::Log::SetQuiet(true);
    platformtest::WriteFile(dir / "pictures/Flags/pl.png", kTinyPng);
    platformtest::WriteFile(dir / "pictures/Flags/de.png", kTinyPng);
    platformtest::WriteFile(dir / "pictures/Icons/Coin.jpg", "not really a jpeg");
    platformtest::WriteFile(dir / "pictures/readme.txt", "not a picture");
    platformtest::WriteFile(dir / "outside/secret.png", kTinyPng);
    // Both links lead to a valid picture outside the folder. If one were followed, its lookup
    // would succeed, so a fallback shows that the link itself was refused.
    std::filesystem::create_symlink(dir / "outside", dir / "pictures/Linked");
    std::filesystem::create_symlink(dir / "outside/secret.png", dir / "pictures/Flags/xx.png");
  }
  platformtest::TempDir dir;
};

TEST_F(ResourcesTest, AuthoredNamesFindTheirPictureAndEverythingElseTheFallback) {
  Resources res(dir / "pictures");
  // The three are pl.png, de.png and Coin.jpg. Coin.jpg counts although its content is no picture,
  // so indexing does not depend on decoding; the text file and both links are left out.
  EXPECT_EQ(res.pictureCount(), 3u);
  struct Case {
    const char* name;
    const char* found;  // nullptr: the fallback
  };
  // Names have no extension and their case matters. "Flags/../Flags/pl" would lead to a real
  // picture as a path, but names are matched as written and not resolved.
  const Case cases[] = {
      {"Flags/pl", "Flags/pl"},
      {"Icons/Coin", "Icons/Coin"},
      {"Flags/PL", nullptr},
      {"Flags/pl.png", nullptr},
      {"../x", nullptr},
      {"Flags/../../etc", nullptr},
      {"Flags/../Flags/pl", nullptr},
      {"./Flags/pl", nullptr},
      {"/etc/passwd", nullptr},
      {"Linked/secret", nullptr},
      {"Flags/xx", nullptr},
      {"readme", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    auto p = res.GetPicture(c.name);
    ASSERT_NE(p, nullptr);
    if (c.found) {
      EXPECT_FALSE(p->fallback) << c.name;
      EXPECT_EQ(p->name, c.found);
    } else {
      EXPECT_TRUE(p->fallback) << c.name;
      EXPECT_EQ(p, res.fallback());
    }
  }
}

// "DE" finds Flags/de here, although GetPicture refuses "Flags/PL". "fr" and "zz" are well formed
// and fail for want of a file; the others fail on length or characters.
TEST_F(ResourcesTest, FlagCodesAreTwoOrThreeLettersAndAnyCase) {
  Resources res(dir / "pictures");
  EXPECT_EQ(res.FlagPicture("pl")->name, "Flags/pl");
  EXPECT_EQ(res.FlagPicture("DE")->name, "Flags/de");
  for (const char* bad : {"fr", "p", "polska", "p1", "../", "..", "pl/", "p l", "", "de\n", "zz"})
    EXPECT_TRUE(res.FlagPicture(bad)->fallback) << bad;
}

TEST_F(ResourcesTest, PixelsDecodeAndBrokenOrMissingPicturesShowTheChecker) {
  Resources res(dir / "pictures");
  auto flag = Resources::LoadPixels(*res.GetPicture("Flags/pl"));
  EXPECT_EQ(flag.width, 2);
  EXPECT_EQ(flag.height, 1);
  // 2 x 1 pixels of 4 bytes make 8. Index 0 is the first pixel's red and index 6 the second
  // pixel's blue, so both pixels are checked.
  ASSERT_EQ(flag.rgba.size(), 8u);
  EXPECT_EQ(flag.rgba[0], 10);
  EXPECT_EQ(flag.rgba[6], 60);
  auto broken = Resources::LoadPixels(*res.GetPicture("Icons/Coin"));
  // The width of 8 is that of the built-in checker, which also stands in for a file that fails to
  // decode.
  EXPECT_EQ(broken.width, 8);
  auto fallback = Resources::LoadPixels(*res.fallback());
  EXPECT_EQ(fallback.width, 8);
  EXPECT_EQ(fallback.rgba[0], 255);
}

TEST_F(ResourcesTest, AnAuthoredFallbackServesAsTheFallback) {
  // SetUp leaves this file out, so the other tests get the checker. Here a width of 2 instead of 8
  // shows that the authored picture was used, though it is still marked as fallback.
  platformtest::WriteFile(dir / "pictures/Fallback.png", kTinyPng);
  Resources res(dir / "pictures");
  auto p = res.GetPicture("Flags/../x");
  EXPECT_TRUE(p->fallback);
  EXPECT_EQ(Resources::LoadPixels(*p).width, 2);
  Resources empty(dir / "no-such-folder");
  EXPECT_EQ(empty.pictureCount(), 0u);
  EXPECT_TRUE(empty.FlagPicture("pl")->fallback);
}

}  // namespace
