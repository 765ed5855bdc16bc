#pragma once
// A headless engine on the real data folder with the game core's managers made from their templates and
// the panel's components registered, for the panel's own widgets.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/AnimModule.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/ui/AdvertPanel.h"
#include "engine/render/Services.h"
#include "engine/ui/UiModule.h"
#include "game/core/GameCore.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerData.h"
#include "game/core/PlayerDataManager.h"
#include "game/panel/GamePanelLibrary.h"
#include "tests/engine/platform/PlatformTestSupport.h"

namespace paneltest {

class PanelTest : public ::testing::Test {
 protected:
  PanelTest() {
    engine::Log::SetQuiet(true);
    engine::anim::RegisterComponents();
    engine::ui::RegisterComponents();
    engine::render::RegisterAllComponents();
    engine::physics::RegisterComponents();
    engine::platform::RegisterUiComponents();
    game::core::RegisterComponents();
    game::panel::RegisterComponents();
    engine::EngineConfig c;
    c.dataDir = FISHING_DATA_DIR;
    c.clock = &clock;
    engine = std::make_unique<engine::Engine>(c);
    engine::platform::PlatformConfig platform;
    platform.userDataDir = userData.path.string();
    platform.language = "en";
    platform.getenv = [](const char*) -> const char* { return nullptr; };
    engine::platform::InstallServices(*engine, platform);
    engine::render::ServiceOptions media;
    media.contentDir = FISHING_DATA_DIR;
    media.sound = false;
    engine::render::InstallHeadlessServices(*engine, media);
    engine::anim::Install(*engine);
    engine::ui::Install(*engine);
  }
  void SetUp() override {
    for (const char* manager : {"Managers/StoreManager", "Managers/PlayerDataManager", "Managers/GameManager"})
      ASSERT_NE(engine::Instantiate(manager), nullptr) << manager;
    // The records load the stored profile when they start.
    Frames(1);
    hub = GameManager::Instance();
    profile = PlayerDataManager::instance()->GetPlayerData();
  }
  void Step(double seconds = 1.0 / 60.0) { engine->Step(seconds); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Step();
  }
  static size_t VoicesPlaying() { return engine::audio::AudioSystem::Get()->backend().voiceCount(); }

  engine::ManualClock clock;
  platformtest::TempDir userData;
  std::unique_ptr<engine::Engine> engine;
  GameManager* hub = nullptr;
  std::shared_ptr<PlayerData> profile;
};

}  // namespace paneltest
