// panel_shots: pictures of the heads-up panel as a new player meets it, for looking at the layout at a
// phone's and a desktop's window size and in each language. Run it with a display:
//   xvfb-run -a -s "-screen 0 1600x900x24" build/tests/game/panel/panel_shots DIR [WIDTHxHEIGHT] [LANGUAGE] [SEED]
// It plays the autoplay's new player in a hidden window of that size on a simulated clock and writes
// DIR/<size>-<language>-<stage>.png for each stage the autoplay pictures (the cast cursor, the panel while
// fishing, the bite, the fight with the strain bars, the catch panel). With "carp" as a fifth argument it
// pictures instead a 3 kg carp fighting on the first set's 1.5 kg line with the reel button held, at the
// moment its bars run red (DIR/<size>-<language>-carp.png). It is a tool, not a test.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "app/Autoplay.h"
#include "app/Components.h"
#include "bench/fishing/FishingLocation.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/PlatformServices.h"
#include "engine/render/Renderer.h"
#include "engine/render/Services.h"
#include "game/core/PlayerDataManager.h"
#include "game/panel/GamePanel.h"

namespace {

constexpr double kStep = 1.0 / 20.0;

bool RunUntil(engine::Engine& eng, const std::function<bool()>& done, double seconds) {
  for (int i = 0; i < static_cast<int>(seconds / kStep); ++i) {
    if (done()) return true;
    eng.Step(kStep);
  }
  return done();
}

// A big fish on a light line, the player reeling: the home location with its menu closed, the first set
// taken up on the panel, its line out and a carp struck on it.
int Carp(engine::Engine& eng, engine::render::Renderer& renderer, const std::string& path) {
  if (!eng.scenes().LoadScene("HomeLocationScene").IsValid()) return 1;
  auto hub = [] { return GameManager::Instance(); };
  if (!RunUntil(eng, [&] { return hub() && hub()->IsScreenOpen() && !hub()->IsSceneOperationUnderWay(); }, 20)) return 1;
  hub()->UnloadAddectiveScene();
  if (!RunUntil(eng, [&] { return !hub()->IsScreenOpen() && engine::Time::timeScale() == 1.0f; }, 20)) return 1;
  auto* angler = engine::FindObjectOfType<Ostrel::player::PlayerManager>();
  auto* panel = engine::FindObjectOfType<GamePanel>();
  if (!angler || !panel) return 1;
  panel->SelectPlayerSet(0);
  if (!RunUntil(eng, [&] { Rod* r = angler->assignRod.get(); return r && r->assignFloat.get(); }, 10)) return 1;
  Rod* rod = angler->assignRod.get();
  // As the fishing benchmarks set a fight up, at their frame rate: the line settled on the water first.
  fishingbench::PutLineOut(rod, angler->transform(), 8.0f);
  angler->playerFishingManager->fishingMode = Ostrel::player::PlayerFishingManager::FishingMode::Fishing;
  for (int i = 0; i < 180; ++i) eng.Step(fishingbench::kFrame);
  auto* carp = fishingbench::HookFish(eng, rod, "CommonCarp", 3.0f);
  for (int i = 0; i < 30; ++i) eng.Step(fishingbench::kFrame);
  if (!carp || carp->fishStage != FishController::FishStage::IsCatch) {
    std::fprintf(stderr, "panel_shots: the carp was not hooked (stage %d)\n", carp ? static_cast<int>(carp->fishStage) : -1);
    return 1;
  }
  engine::input::ScriptedInput finger;
  RunUntil(eng, [&] { return app::PressAndHold(finger, "Angler/TouchInput/ReelButton/Press"); }, 5);
  auto* line = panel->lineStrenghtProgressImage.get();
  if (!RunUntil(eng, [&] { return line->fillAmount() >= 0.9f; }, 30)) {
    std::fputs("panel_shots: the carp never loaded the line\n", stderr);
    return 1;
  }
  bool written = false;
  renderer.RequestScreenshot(path, [&written](bool ok) { written = ok; });
  eng.Step(kStep);
  std::printf("panel_shots: %s %s\n", path.c_str(), written ? "written" : "NOT written");
  return written ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: panel_shots DIR [WIDTHxHEIGHT] [LANGUAGE] [SEED] [carp]\n", stderr);
    return 2;
  }
  std::string dir = argv[1];
  int width = 1280, height = 720;
  if (argc > 2 && std::sscanf(argv[2], "%dx%d", &width, &height) != 2) {
    std::fputs("panel_shots: the size is WIDTHxHEIGHT\n", stderr);
    return 2;
  }
  std::string language = argc > 3 ? argv[3] : "en";
  uint64_t seed = argc > 4 ? std::strtoull(argv[4], nullptr, 10) : 3;
  std::filesystem::create_directories(dir);
  std::string data = (std::filesystem::temp_directory_path() / "panel-shots-data").string();
  std::filesystem::remove_all(data);

  engine::Log::SetQuiet(true);
  app::RegisterAllComponents();
  engine::ManualClock clock;
  engine::EngineConfig config;
  config.dataDir = FISHING_DATA_DIR;
  config.seed = seed;
  config.clock = &clock;
  engine::Engine eng(config);
  engine::platform::PlatformConfig platform;
  platform.backend = engine::platform::PlatformConfig::Backend::Headless;
  platform.userDataDir = data;
  platform.language = language;
  engine::platform::InstallServices(eng, platform);
  engine::render::ServiceOptions services;
  services.contentDir = FISHING_DATA_DIR;
  services.quality = 2;
  services.sound = false;
  services.window = {"panel shots", width, height, false, false, true};
  engine::render::Services installed;
  std::string error;
  if (!engine::render::InstallWindowServices(eng, services, installed, error)) {
    std::fprintf(stderr, "panel_shots: no window (%s); run it under xvfb-run\n", error.c_str());
    return 1;
  }
  app::InstallGameModules(eng);
  std::string base = dir + "/" + std::to_string(width) + "x" + std::to_string(height) + "-" + language;
  if (argc > 5 && std::string(argv[5]) == "carp") {
    int code = Carp(eng, *installed.renderer, base + "-carp.png");
    std::filesystem::remove_all(data);
    return code;
  }
  if (!eng.scenes().LoadScene("Start scene").IsValid()) return 1;
  app::Autoplay::Settings settings;
  settings.screenshotBase = base;
  app::Autoplay* autoplay = app::Autoplay::Start(settings);
  // A drawn frame costs far more than a simulated one under a software display: frames of 1/20 s (the
  // physics still steps every 0.02 s), and an auto-save that does not keep the menu open for 30 s.
  bool saveShortened = false;
  while (!eng.quitRequested()) {
    if (!saveShortened)
      if (PlayerDataManager* records = PlayerDataManager::instance()) {
        records->autoSaveData = 2;
        saveShortened = true;
      }
    eng.Step(kStep);
  }
  int code = autoplay->finished() ? autoplay->exitCode() : 1;
  std::filesystem::remove_all(data);
  return code;
}
