/*
 * Checks where deployment settings come from and which values are accepted. A setting is looked up
 * in the flags, then the environment, then the JSON file, and a value that is refused counts as
 * not set, so the next source is used. A file that is absent or cannot be read takes away only its
 * own settings. The environment is passed in as a function, so the tests do not depend on the
 * machine's own variables.
 */
#include "engine/platform/Deployment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "tests/engine/platform/PlatformTestSupport.h"

namespace {

using engine::Deployment;

TEST(DeploymentTest, TheFlagBeatsTheEnvironmentWhichBeatsTheFile) {
  engine::Log::SetQuiet(true);
  platformtest::TempDir dir;
  // The rewarded unit id is a number and the privacy link is not a web link. No other source sets
  // these two, so both must end up empty. The unknown key must not stop the rest from being read.
  platformtest::WriteFile(dir / "deployment.json", R"json({
    "serverAddress": "https://file.example.com", "interstitialUnitId": "file-i", "rewardedUnitId": 7,
    "privacyPolicyUrl": "javascript:alert(1)", "socialPageUrl": "https://file.example.com/social",
    "storeListingUrl": "https://file.example.com/store", "unknown": true})json");
  platformtest::Environment env = {{"FISHING_SERVER_ADDRESS", "wss://env.example.com"},
                                            {"FISHING_INTERSTITIAL_UNIT_ID", "env-i"},
                                            {"FISHING_SOCIAL_PAGE_URL", "file:///etc/passwd"},
                                            {"FISHING_STORE_LISTING_URL", "https://env.example.com/store"}};
  auto getenv = platformtest::EnvFrom(env);
  Deployment::Overrides flags;
  flags.serverAddress = "http://127.0.0.1:3000";
  // A refused flag falls back one source at a time: the environment also has a store link, so that
  // one is used and not the file's.
  flags.storeListingUrl = "ftp://flag.example.com";
  Deployment d(dir / "deployment.json", flags, getenv);
  EXPECT_EQ(d.serverAddress(), "http://127.0.0.1:3000");                // flag
  EXPECT_EQ(d.interstitialUnitId(), "env-i");                          // environment over file
  EXPECT_EQ(d.rewardedUnitId(), "");                                   // wrong type in the file: not set
  EXPECT_EQ(d.privacyPolicyUrl(), "");                                 // not an http link: refused
  EXPECT_EQ(d.socialPageUrl(), "https://file.example.com/social");     // the environment's was refused
  EXPECT_EQ(d.storeListingUrl(), "https://env.example.com/store");     // the flag's was refused

  // With no file at this path the environment still supplies the server address, and a setting
  // that neither source has is an empty string.
  Deployment missing(dir / "none.json", {}, getenv);
  EXPECT_EQ(missing.serverAddress(), "wss://env.example.com");
  EXPECT_EQ(missing.rewardedUnitId(), "");
}

// A deployment file that cannot be read as a file leaves the file's settings unset, with a warning that
// says why; the environment still counts.
TEST(DeploymentTest, APathThatIsNotAFileGivesTheDefaultsWithAWarning) {
  platformtest::TempDir dir;
  // A folder takes the name the file would have, so the path exists but cannot be read as a file.
  // The device path in the loop covers something that is neither a folder nor a regular file.
  std::filesystem::create_directories(dir / "deployment.json");
  platformtest::Environment env = {{"FISHING_SERVER_ADDRESS", "wss://env.example.com"}};
  struct Case {
    std::string path;
    std::string says;
  };
  for (const Case& c : {Case{dir / "deployment.json", "is a folder"}, Case{"/dev/null", "is not a regular file"}}) {
    SCOPED_TRACE(c.path);
    // The log is captured anew for each case, so the count of one warning applies to that case
    // alone.
    platformtest::LogLines log;
    Deployment d(c.path, {}, platformtest::EnvFrom(env));
    EXPECT_EQ(d.serverAddress(), "wss://env.example.com");
    EXPECT_EQ(d.interstitialUnitId(), "");
    EXPECT_EQ(d.privacyPolicyUrl(), "");
    // Ends the test if nothing was logged, because the next lines read the first entry.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].first, "warning");
    EXPECT_NE(log.lines[0].second.find(c.says), std::string::npos) << log.lines[0].second;
  }
}

// The scheme must be a web socket or web one, with a host after it and no spaces. The bad list
// breaks these in turn: empty, no scheme, another scheme, no host, and a space before the host.
TEST(DeploymentTest, AServerAddressIsAWebSocketOrWebLink) {
  for (const char* good : {"ws://127.0.0.1:3000", "wss://game.example.com/socket", "https://game.example.com"})
    EXPECT_TRUE(Deployment::IsServerAddress(good)) << good;
  for (const char* bad : {"", "game.example.com", "ftp://game.example.com", "wss://", "ws:// spaced.example.com"})
    EXPECT_FALSE(Deployment::IsServerAddress(bad)) << bad;
}

TEST(DeploymentTest, TheShippedFileHoldsUsableSettings) {
  engine::Log::SetQuiet(true);
  // No flags are given and the environment function finds nothing, so whatever is set here must
  // come from the shipped file.
  Deployment d(std::string(FISHING_SOURCE_DIR) + "/config/deployment.json", {}, [](const char*) { return nullptr; });
  EXPECT_FALSE(d.serverAddress().empty());
  EXPECT_FALSE(d.interstitialUnitId().empty());
  EXPECT_FALSE(d.rewardedUnitId().empty());
  // The accessors return references into the Deployment object, so these pointers are good while
  // it lives. An empty link would fail here too, since it cannot be opened.
  for (const std::string* link : {&d.privacyPolicyUrl(), &d.socialPageUrl(), &d.storeListingUrl()})
    EXPECT_TRUE(engine::Device::IsOpenableUrl(*link)) << *link;
}

}  // namespace
