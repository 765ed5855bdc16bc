// The game executable.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "app/Autoplay.h"
#include "app/Components.h"
#include "app/Options.h"
#include "app/QuitSignal.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/PlatformServices.h"
#include "engine/render/Renderer.h"
#include "engine/render/Services.h"

namespace {

std::string ContentDir() {
  // The game's authored data; a checkout keeps it beside the sources.
  if (const char* env = std::getenv("FISHING_CONTENT_DIR"); env && *env) return env;
  return FISHING_DATA_DIR;
}

// The autoplay plays a new player: without --data-dir it keeps its stored settings and saved games in a
// fresh folder of its own, so it never touches the player's real ones. Empty when none could be made.
std::string MakeAutoplayDataDir() {
  std::error_code ec;
  std::filesystem::path base = std::filesystem::temp_directory_path(ec);
  if (ec) return {};
  std::string pattern = (base / "fishing-autoplay-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return {};
  return pattern;
}

// "shots/run.png" -> "shots/run": the autoplay adds "-intro.png" and the other stages.
std::string ScreenshotBase(const std::string& path) {
  std::filesystem::path p(path);
  if (p.extension() == ".png") p.replace_extension();
  return p.string();
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = app::ParseOptions(args, error);
  if (!options) {
    std::fprintf(stderr, "fishing: %s\n%s", error.c_str(), app::UsageText().c_str());
    return 2;
  }
  if (options->help) {
    // Only the scene registry is wanted: the names --scene takes.
    engine::EngineConfig listing;
    listing.dataDir = ContentDir();
    engine::Engine scenesOnly(listing);
    std::fputs(app::UsageText(scenesOnly.scenes().names()).c_str(), stdout);
    return 0;
  }
  if (options->dataDir && !app::CheckDataDir(*options->dataDir, error)) {
    std::fprintf(stderr, "fishing: %s\n", error.c_str());
    return 2;
  }
  // Before the window exists, so that a signal ends every kind of run the same way.
  app::InstallQuitSignals();

  if (!options->headless && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    std::fputs("fishing: there is no display here; running headless\n", stderr);
    options->headless = true;
  }

  // Component types first: scenes and templates name them.
  app::RegisterAllComponents();

  engine::ManualClock headlessClock;
  engine::EngineConfig config;
  config.dataDir = ContentDir();
  config.seed = options->seed.value_or(0);
  // Headless runs step a simulated clock, one sixtieth of a second per frame, so they repeat exactly.
  if (options->headless) config.clock = &headlessClock;
  engine::Engine eng(config);

  std::string scene = options->scene.value_or("Start scene");
  if (!eng.scenes().Exists(scene)) {
    std::fprintf(stderr, "fishing: %s\n", app::UnknownSceneText(scene, eng.scenes().names()).c_str());
    return 2;
  }

  engine::platform::PlatformConfig platform;
  platform.backend = options->headless ? engine::platform::PlatformConfig::Backend::Headless
                                       : engine::platform::PlatformConfig::Backend::Desktop;
  std::string autoplayDataDir;
  if (options->autoplay && !options->dataDir) {
    autoplayDataDir = MakeAutoplayDataDir();
    if (autoplayDataDir.empty()) {
      std::fputs("fishing: no folder for the autoplay's data could be made\n", stderr);
      return 1;
    }
    options->dataDir = autoplayDataDir;
    std::printf("autoplay: a new player, with its data in %s\n", autoplayDataDir.c_str());
  }
  if (options->dataDir) platform.userDataDir = *options->dataDir;
  if (options->language) platform.language = *options->language;
  if (options->server) platform.deployment.serverAddress = *options->server;
  engine::platform::InstallServices(eng, platform);

  engine::render::ServiceOptions services;
  services.contentDir = ContentDir();
  services.screenshotDir = options->dataDir.value_or("");
  services.quality = options->quality.value_or(2);
  engine::render::Services installed;
  std::string windowError;
  if (options->headless) {
    installed = engine::render::InstallHeadlessServices(eng, services);
  } else if (!engine::render::InstallWindowServices(eng, services, installed, windowError)) {
    std::fprintf(stderr, "fishing: no window (%s); running headless\n", windowError.c_str());
    installed = engine::render::InstallHeadlessServices(eng, services);
    options->headless = true;  // with no window to close, the run needs its frame limit
  }
  // The flag holds for the run: the profile's quality, applied when the records load, does not replace it.
  if (options->quality) installed.renderer->HoldQuality(*options->quality);
  app::InstallGameModules(eng);

  if (!eng.scenes().LoadScene(scene).IsValid()) {
    std::fprintf(stderr, "fishing: scene \"%s\" could not be loaded (see the log)\n", scene.c_str());
    return 2;
  }
  app::Autoplay* autoplay = nullptr;
  if (options->autoplay) {
    app::Autoplay::Settings settings;
    // A picture of each stage; asked for headless, where there is no picture, the autoplay fails.
    if (options->screenshot) settings.screenshotBase = ScreenshotBase(*options->screenshot);
    settings.online = options->server.has_value();
    autoplay = app::Autoplay::Start(settings);
  }
  // The autoplay ends the run itself; a frame limit still applies when one is given.
  int frames = options->frames.value_or(autoplay ? -1 : options->screenshot ? 1 : options->headless ? 600 : -1);
  bool shotOk = false;
  for (int i = 0; (frames < 0 || i < frames) && !eng.quitRequested(); ++i) {
    if (int signal = app::QuitSignal()) {
      engine::Log::Info("{}: quitting", app::QuitSignalName(signal));
      break;
    }
    // The screenshot is of the last frame.
    if (!autoplay && options->screenshot && i == frames - 1)
      installed.renderer->RequestScreenshot(*options->screenshot, [&shotOk](bool ok) { shotOk = ok; });
    if (options->headless) eng.Step(1.0 / 60.0);
    else eng.Frame();
  }
  // A run that ends by its frame limit or a signal quits as a closed window does: the game's quitting
  // calls run.
  eng.RequestQuit();
  engine::Log::Info("ran {} frames, ending in scene \"{}\" at quality {}", eng.time().frameCount,
                    eng.scenes().GetActiveScene().name(), installed.renderer->quality());
  if (autoplay) {
    int code = autoplay->ExitCodeAfterQuit();
    if (!autoplayDataDir.empty()) {
      std::error_code ec;
      std::filesystem::remove_all(autoplayDataDir, ec);
    }
    return code;
  }
  if (options->screenshot && !shotOk) {
    std::fprintf(stderr, "fishing: the screenshot %s was not written (see the log)\n", options->screenshot->c_str());
    return 1;
  }
  return 0;
}
