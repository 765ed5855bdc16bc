// panel_shots: pictures of the heads-up panel as a new player meets it, for looking at the layout at a
// phone's and a desktop's window size and in each language. Run it with a display:
//   xvfb-run -a -s "-screen 0 1600x900x24" build/tests/game/panel/panel_shots DIR [WIDTHxHEIGHT] [LANGUAGE] [SEED]
// It plays the autoplay's new player in a hidden window of that size on a simulated clock and writes
// DIR/<size>-<language>-<stage>.png for each stage the autoplay pictures (the cast cursor, the panel while
// fishing, the bite, the fight with the strain bars, the catch panel). It is a tool, not a test.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/Autoplay.h"
#include "app/Components.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/PlatformServices.h"
#include "engine/render/Services.h"
#include "game/core/PlayerDataManager.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: panel_shots DIR [WIDTHxHEIGHT] [LANGUAGE] [SEED]\n", stderr);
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
  if (!eng.scenes().LoadScene("Start scene").IsValid()) return 1;
  app::Autoplay::Settings settings;
  settings.screenshotBase = dir + "/" + std::to_string(width) + "x" + std::to_string(height) + "-" + language;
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
    eng.Step(1.0 / 20.0);
  }
  int code = autoplay->finished() ? autoplay->exitCode() : 1;
  std::filesystem::remove_all(data);
  return code;
}
