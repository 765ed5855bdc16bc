#pragma once
// One run of the whole game as the executable makes it in a headless start: every service, the real data,
// the player's data folder, a simulated clock of one sixtieth of a second per frame, and a scripted player
// that presses the buttons on screen.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/Autoplay.h"
#include "app/Components.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Services.h"
#include "game/core/GameManager.h"
#include "game/core/MapManager.h"
#include "game/core/PlayerData.h"
#include "game/core/PlayerDataManager.h"

namespace e2e {

// What the autoplay prints, kept for the test to read.
class Transcript {
 public:
  Transcript() : file_(open_memstream(&text_, &size_)) {}
  ~Transcript() {
    if (file_) std::fclose(file_);
    std::free(text_);
  }
  Transcript(const Transcript&) = delete;
  Transcript& operator=(const Transcript&) = delete;
  std::FILE* file() const { return file_; }
  std::string text() {
    std::fflush(file_);
    return text_ ? std::string(text_, size_) : std::string();
  }

 private:
  char* text_ = nullptr;
  size_t size_ = 0;
  std::FILE* file_ = nullptr;
};

class GameRun {
 public:
  static constexpr double kFrame = 1.0 / 60.0;

  // `serverAddress`: the game server to play against; empty plays offline. `seed`: the random source's
  // seed; 0 takes one from the clock.
  explicit GameRun(std::string userDataDir, std::string serverAddress = {}, uint64_t seed = 0) {
    engine::Log::SetQuiet(true);
    app::RegisterAllComponents();
    engine::EngineConfig config;
    config.dataDir = FISHING_DATA_DIR;
    config.clock = &clock_;
    config.seed = seed;
    engine_ = std::make_unique<engine::Engine>(config);
    engine::platform::PlatformConfig platform;
    platform.backend = engine::platform::PlatformConfig::Backend::Headless;
    platform.userDataDir = std::move(userDataDir);
    platform.language = "en";
    platform.getenv = [](const char*) -> const char* { return nullptr; };
    platform.deployment.serverAddress = std::move(serverAddress);
    engine::platform::InstallServices(*engine_, platform);
    engine::render::ServiceOptions media;
    media.contentDir = FISHING_DATA_DIR;
    media.sound = false;
    engine::render::InstallHeadlessServices(*engine_, media);
    app::InstallGameModules(*engine_);
    input_ = std::make_unique<engine::input::ScriptedInput>();
    started_ = engine_->scenes().LoadScene("Start scene").IsValid();
  }
  // The end of a run as a closed window ends it: the game's quitting calls run first.
  ~GameRun() {
    input_.reset();
    engine_->RequestQuit();
  }
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

  bool started() const { return started_; }
  engine::Engine& engine() { return *engine_; }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_->Step(kFrame);
  }
  void RealSeconds(double seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5)); }
  // Frames until `done` holds, at most `limitSeconds` of game-run time; false when it never did.
  bool RunUntil(const std::function<bool()>& done, double limitSeconds = 60) {
    for (int i = 0; i < static_cast<int>(limitSeconds / kFrame); ++i) {
      if (done()) return true;
      engine_->Step(kFrame);
    }
    return done();
  }
  // Waits for the button to be on screen and clicks it where it is drawn, as a player's finger would.
  bool Click(std::string_view button) {
    if (!RunUntil([&] { return app::ButtonOnScreen(button); }, 10)) return false;
    bool clicked = app::ClickButton(*input_, button);
    Frames(3);
    return clicked;
  }

  // The autoplay started and run until it is through, at most `limitSeconds` of game-run time, printing into
  // `transcript`.
  app::Autoplay* PlayThrough(Transcript& transcript, double limitSeconds) {
    app::Autoplay* autoplay = StartAutoplay(transcript);
    RunUntil([&] { return autoplay->finished(); }, limitSeconds);
    return autoplay;
  }
  app::Autoplay* StartAutoplay(Transcript& transcript) {
    app::Autoplay::Settings settings;
    settings.out = transcript.file();
    return app::Autoplay::Start(settings);
  }

  std::string ActiveScene() { return engine_->scenes().GetActiveScene().name(); }
  static GameManager* Hub() { return GameManager::Instance(); }
  static PlayerDataManager* Records() { return PlayerDataManager::instance(); }
  static std::shared_ptr<PlayerData> Profile() { return Records() ? Records()->GetPlayerData() : nullptr; }
  engine::SettingsStore& Store() { return *engine_->GetService<engine::SettingsStore>(); }
  std::string OpenScreen() { return Hub() && Hub()->IsScreenOpen() ? Hub()->addectiveScene.name() : std::string(); }
  bool AtLocation(std::string_view scene) {
    return ActiveScene() == scene && engine_->world().FindObjectOfType<Ostrel::Scenes::MapManager>() != nullptr;
  }
  bool MenuOpen() { return OpenScreen() == "Main Scene" && engine::Time::timeScale() == 0.0f; }
  bool Playing() {
    return Hub() && !Hub()->IsScreenOpen() && !Hub()->IsSceneOperationUnderWay() && engine::Time::timeScale() == 1.0f;
  }
  double GameTime() const { return engine_->time().time; }

 private:
  engine::ManualClock clock_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<engine::input::ScriptedInput> input_;
  bool started_ = false;
};

}  // namespace e2e
