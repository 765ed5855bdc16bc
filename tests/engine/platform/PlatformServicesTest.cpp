/*
 * Installs the platform services into a test engine and uses them the way the game does, by asking
 * the engine for a type. A temporary folder, a fixed wall clock and a made-up environment take the
 * place of the player's machine, while texts and deployment settings come from the source tree.
 * Callbacks from sign-in and adverts arrive while frames run, so the tests must step the engine
 * before they look at results. A separate test checks how the default data folder is chosen.
 */
#include "engine/platform/PlatformServices.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "engine/platform/Adverts.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/Device.h"
#include "engine/platform/Localization.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/platform/Resources.h"
#include "engine/platform/SavedGames.h"
#include "engine/platform/SettingsStore.h"
#include "tests/engine/core/TestSupport.h"
#include "tests/engine/platform/PlatformTestSupport.h"

namespace {

using engine::Engine;
using engine::platform::PlatformConfig;

// Each fixture test calls Install itself, and changes to env or wall meant for the start must come
// before that call. Members are destroyed in reverse order, so services goes first, while the
// engine, the clock, the environment and the folder it was set up with still exist. Keep services
// last.
struct PlatformServicesTest : ::testing::Test {
  void Install() {
    PlatformConfig config;
    config.userDataDir = dir / "player";
    config.contentDir = FISHING_DATA_DIR;
    config.deploymentFile = std::string(FISHING_SOURCE_DIR) + "/config/deployment.json";
    config.wallClock = &wall;
    // The lookup refers to the fixture's env and does not copy it, so the map must outlive its
    // users.
    config.getenv = platformtest::EnvFrom(env);
    services = engine::platform::InstallServices(*eng.engine, config);
  }
  platformtest::TempDir dir;
  enginetest::TestEngine eng{""};
  engine::ManualWallClock wall{1718101234};
  platformtest::Environment env = {{"LANG", "pl_PL.UTF-8"}};
  engine::platform::InstalledServices services;
};

TEST_F(PlatformServicesTest, EveryServiceIsFoundByTypeAndKeepsItsFilesInThePlayersFolder) {
  Install();
  Engine& e = Engine::Get();
  ASSERT_NE(e.GetService<engine::SettingsStore>(), nullptr);
  ASSERT_NE(e.GetService<engine::Localization>(), nullptr);
  ASSERT_NE(e.GetService<engine::Resources>(), nullptr);
  ASSERT_NE(e.GetService<engine::Device>(), nullptr);
  ASSERT_NE(e.GetService<engine::Deployment>(), nullptr);
  ASSERT_NE(e.GetService<engine::SignIn>(), nullptr);
  ASSERT_NE(e.GetService<engine::SavedGames>(), nullptr);
  ASSERT_NE(e.GetService<engine::Adverts>(), nullptr);
  EXPECT_EQ(e.GetService<engine::Localization>()->currentCode(), "pl");  // the device's language
  EXPECT_EQ(e.GetService<engine::Localization>()->Translate("FIX"), "Napraw");
  EXPECT_EQ(e.GetService<engine::Device>()->model(), "Headless");
  EXPECT_EQ(e.GetService<engine::Device>()->UtcNowSeconds(), 1718101234);
  EXPECT_EQ(e.GetService<engine::Deployment>()->rewardedUnitId(), "desktop-rewarded");

  auto* settings = e.GetService<engine::SettingsStore>();
  settings->SetString("PlayerData", "{}");
  ASSERT_TRUE(settings->Save());
  EXPECT_TRUE(std::filesystem::exists(dir / "player/settings.db"));
  // The test does not ask for the id, yet its file must be there: installing the services is
  // enough to create it.
  EXPECT_TRUE(std::filesystem::exists(dir / "player/device-id"));
}

// Follows one chain of callbacks: initialising leads to Load, Load to Show, and Show to the closed
// event. Each stage logs a word, so the log shows both order and timing.
TEST_F(PlatformServicesTest, ResultsReachTheGameInALaterFrame) {
  Install();
  Engine& e = Engine::Get();
  auto* signIn = e.GetService<engine::SignIn>();
  auto* adverts = e.GetService<engine::Adverts>();
  std::vector<std::string> log;
  signIn->Activate();
  signIn->Authenticate([&](engine::SignIn::Status s) { log.push_back(s == engine::SignIn::Status::Success ? "signed in" : "no"); });
  std::shared_ptr<engine::Advert> interstitial;
  adverts->Initialize([&] {
    log.push_back("initialised");
    adverts->Load(engine::Advert::Kind::Interstitial, e.GetService<engine::Deployment>()->interstitialUnitId(),
                  [&](std::shared_ptr<engine::Advert> a, const engine::AdvertError*) {
                    log.push_back("loaded");
                    interstitial = a;
                    // The handler is set before Show, so the close can't come before someone
                    // listens. The outer interstitial pointer keeps the advert alive after this
                    // callback returns.
                    interstitial->events.closed = [&] { log.push_back("closed"); };
                    adverts->Show(interstitial);
                  });
  });
  // Nothing may run inside the calls themselves, even when the answer is known at once; the game
  // can rely on its own code finishing first.
  EXPECT_TRUE(log.empty());
  eng.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"signed in"}));
  EXPECT_EQ(signIn->playerId(), "desktop-player");
  eng.Frames(3);
  EXPECT_EQ(log, (std::vector<std::string>{"signed in", "initialised", "loaded"}));
  // The stand-in's countdown runs on real time, also with the game clock stopped.
  engine::Time::SetTimeScale(0);
  // 290 frames leave the advert open, and the next 20 must see it close. The end may fall anywhere
  // between frames 291 and 310, so the exact frame is not fixed.
  eng.Frames(5 * 60 - 10);
  EXPECT_EQ(log.back(), "loaded");
  eng.Frames(20);
  EXPECT_EQ(log.back(), "closed");
}

// A relative XDG_DATA_HOME is ignored and HOME is used instead, with .local/share added. With
// neither variable the folder is a relative name, which lands in the working directory.
TEST(PlatformDataFolderTest, TheDefaultFolderFollowsTheBaseDirectoryRules) {
  struct Case {
    platformtest::Environment env;
    const char* folder;
  };
  const Case cases[] = {
      {{{"XDG_DATA_HOME", "/data"}, {"HOME", "/home/ala"}}, "/data/fishing"},
      {{{"XDG_DATA_HOME", "relative"}, {"HOME", "/home/ala"}}, "/home/ala/.local/share/fishing"},
      {{{"HOME", "/home/ala"}}, "/home/ala/.local/share/fishing"},
      {{}, "fishing-data"},
  };
  engine::Log::SetQuiet(true);
  for (const Case& c : cases) {
    EXPECT_EQ(engine::platform::DefaultUserDataDir(platformtest::EnvFrom(c.env)), c.folder);
  }
}

}  // namespace
