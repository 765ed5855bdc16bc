#pragma once
// A real location for benchmarks: the scene from the game's data, every component type registered as the
// executable registers them, the services of a headless run, the clock running and the menu closed.
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/Components.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Services.h"
#include "game/core/GameManager.h"
#include "game/tutorial/TutorialState.h"

namespace benchsupport {

constexpr double kFrame = 1.0 / 60.0;

struct LocationRun {
  engine::ManualClock clock;
  std::filesystem::path userData;
  std::unique_ptr<engine::Engine> engine;
  bool ok = false;

  explicit LocationRun(const std::string& scene) {
    engine::Log::SetQuiet(true);
    std::string pattern = (std::filesystem::temp_directory_path() / "fishing-bench-XXXXXX").string();
    if (char* made = ::mkdtemp(pattern.data())) userData = made;
    app::RegisterAllComponents();
    engine::EngineConfig config;
    config.dataDir = FISHING_DATA_DIR;
    config.seed = 1;
    config.clock = &clock;
    engine = std::make_unique<engine::Engine>(config);
    engine::platform::PlatformConfig platform;
    platform.backend = engine::platform::PlatformConfig::Backend::Headless;
    platform.userDataDir = userData.string();
    platform.language = "en";
    platform.getenv = [](const char*) -> const char* { return nullptr; };
    engine::platform::InstallServices(*engine, platform);
    engine::render::ServiceOptions media;
    media.contentDir = FISHING_DATA_DIR;
    media.sound = false;
    engine::render::InstallHeadlessServices(*engine, media);
    app::InstallGameModules(*engine);
    // A player who has been here before and declined the tutorial: the location as it plays, not the
    // tutorial's question over it.
    Ostrel::tutorial::TutorialStateStore::Write(engine->GetService<engine::SettingsStore>(),
                                                Ostrel::tutorial::TutorialState::Declined);
    if (!engine->scenes().LoadScene(scene).IsValid()) return;
    // The first location of a run opens the menu on top; the player closes it and the clock runs.
    if (!RunUntil([] { return Hub() && Hub()->IsScreenOpen() && !Hub()->IsSceneOperationUnderWay(); })) return;
    Hub()->UnloadAddectiveScene();
    ok = RunUntil([] {
      return Hub() && !Hub()->IsScreenOpen() && !Hub()->IsSceneOperationUnderWay() &&
             engine::Time::timeScale() == 1.0f;
    });
  }
  ~LocationRun() {
    engine.reset();
    std::error_code ec;
    if (!userData.empty()) std::filesystem::remove_all(userData, ec);
  }
  static GameManager* Hub() { return GameManager::Instance(); }
  bool RunUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 600; ++i) {
      if (done()) return true;
      engine->Step(kFrame);
    }
    return done();
  }
};

}  // namespace benchsupport
