#pragma once
// A headless engine on the real data folder with the game core's managers made from their templates.
#include "app/Components.h"
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/platform/DateTime.h"
#include "engine/anim/AnimModule.h"
#include "engine/platform/PlatformServices.h"
#include "engine/render/Services.h"
#include "engine/ui/UiModule.h"
#include "game/core/GameCore.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerData.h"
#include "game/core/PlayerDataManager.h"
#include "game/core/StoreManager.h"
#include "tests/engine/platform/PlatformTestSupport.h"

namespace gamecoretest {

struct GameCoreEngine {
  engine::ManualClock clock;
  engine::ManualWallClock wallClock{1709802330.0};  // 2024-03-07 09:05:30 UTC
  platformtest::TempDir userData;  // the player's data folder, removed afterwards
  std::unique_ptr<engine::Engine> engine;
  engine::platform::InstalledServices services;
  engine::render::Services rendering;

  // `userDataDir`: the player's data folder of an earlier run (a restart); empty for a fresh one.
  explicit GameCoreEngine(uint64_t seed = 1, std::string language = "en", std::string userDataDir = {}) {
    engine::Log::SetQuiet(true);
    app::RegisterAllComponents();
    engine::EngineConfig c;
    c.dataDir = FISHING_DATA_DIR;
    c.seed = seed;
    c.clock = &clock;
    engine = std::make_unique<engine::Engine>(c);
    engine::platform::PlatformConfig platform;
    platform.userDataDir = userDataDir.empty() ? userData.path.string() : std::move(userDataDir);
    platform.language = std::move(language);
    platform.wallClock = &wallClock;
    platform.getenv = [](const char*) -> const char* { return nullptr; };
    services = engine::platform::InstallServices(*engine, platform);
    engine::render::ServiceOptions media;
    media.contentDir = FISHING_DATA_DIR;
    media.sound = false;
    rendering = engine::render::InstallHeadlessServices(*engine, media);
    engine::anim::Install(*engine);
    engine::ui::Install(*engine);
  }
  void Step(double seconds = 1.0 / 60.0) { engine->Step(seconds); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Step();
  }
  static engine::GameObject* Make(std::string_view templateName) { return engine::Instantiate(templateName); }
};

// The three managers of the game core, as the first location brings them.
class GameCoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Make("Managers/StoreManager");
    Make("Managers/PlayerDataManager");
    Make("Managers/GameManager");
    store = StoreManager::instance();
    records = PlayerDataManager::instance();
    hub = GameManager::Instance();
    ASSERT_NE(store, nullptr);
    ASSERT_NE(records, nullptr);
    ASSERT_NE(hub, nullptr);
    profile = records->GetPlayerData();
  }
  static void Make(std::string_view name) { ASSERT_NE(GameCoreEngine::Make(name), nullptr) << name; }

  // The catalog item of a kind and id; fails the test when the data lacks it.
  std::shared_ptr<GameItem> Item(StoreManager::ItemType kind, std::string_view id) {
    auto item = store->FindGameItem(kind, id);
    EXPECT_NE(item, nullptr) << id;
    return item;
  }

  GameCoreEngine env;
  StoreManager* store = nullptr;
  PlayerDataManager* records = nullptr;
  GameManager* hub = nullptr;
  std::shared_ptr<PlayerData> profile;
};

}  // namespace gamecoretest
