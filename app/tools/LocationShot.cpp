// location_shot: the picture of every fishing location, taken from the location scene's own camera as the
// player first sees it, without the interface, and written as data/pictures/Locations/<scene name>.png. The
// menu's location card, the loading panel and the world map's location rows show these pictures.
//
// It needs a display for the renderer; on a machine without one:
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/app/location_shot
// With scene names it takes only those; without, every location of the country data.
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/Components.h"
#include "engine/anim/AnimModule.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/PlatformServices.h"
#include "engine/render/Renderer.h"
#include "engine/render/Services.h"
#include "engine/ui/UiModule.h"
#include "game/core/GameContent.h"
#include "game/world/weather/SkyAndWeatherManager.h"

namespace {

namespace fs = std::filesystem;

const char* kUsage =
    "usage: location_shot [options] [SCENE...]\n"
    "  --out DIR       where the pictures go (default: data/pictures/Locations of the source tree)\n"
    "  --size WxH      picture size in pixels (default 800x320)\n"
    "  --seconds S     how long each location runs before its picture, so that the ground, the water and\n"
    "                  the camera have settled (default 2)\n"
    "  --quality 0-3   graphics quality (default 3)\n"
    "  --storm S       first blend the sky for S seconds of game time toward the palette's stormiest colour\n"
    "                  (rain above an intensity of 0.5, thunder above 0.8; default 0: the weather as it starts)\n";

struct Options {
  std::string out = std::string(FISHING_DATA_DIR) + "/pictures/Locations";
  int width = 800, height = 320, quality = 3;
  float seconds = 2;
  float storm = 0;
  std::vector<std::string> scenes;
};

template <class T>
bool ParseNumber(const std::string& s, T& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

std::optional<Options> Parse(int argc, char** argv, std::string& error) {
  Options o;
  std::vector<std::string> args(argv + 1, argv + argc);
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      error.clear();
      return std::nullopt;
    }
    if (a.rfind("--", 0) != 0) {
      o.scenes.push_back(a);
      continue;
    }
    if (i + 1 >= args.size()) {
      error = a + " needs a value";
      return std::nullopt;
    }
    const std::string& v = args[++i];
    if (a == "--out") {
      o.out = v;
    } else if (a == "--size") {
      size_t x = v.find('x');
      if (x == std::string::npos || !ParseNumber(v.substr(0, x), o.width) || !ParseNumber(v.substr(x + 1), o.height) ||
          o.width < 16 || o.height < 16 || o.width > 4096 || o.height > 4096) {
        error = "--size takes WIDTHxHEIGHT (16 to 4096), not \"" + v + "\"";
        return std::nullopt;
      }
    } else if (a == "--seconds") {
      if (!ParseNumber(v, o.seconds) || o.seconds < 0 || o.seconds > 60) {
        error = "--seconds takes 0 to 60, not \"" + v + "\"";
        return std::nullopt;
      }
    } else if (a == "--quality") {
      if (!ParseNumber(v, o.quality) || o.quality < 0 || o.quality > 3) {
        error = "--quality takes 0, 1, 2 or 3, not \"" + v + "\"";
        return std::nullopt;
      }
    } else if (a == "--storm") {
      if (!ParseNumber(v, o.storm) || o.storm < 0 || o.storm > 3600) {
        error = "--storm takes 0 to 3600, not \"" + v + "\"";
        return std::nullopt;
      }
    } else {
      error = "unknown option \"" + a + "\"";
      return std::nullopt;
    }
  }
  return o;
}

// One location in a fresh engine of its own, so that no location's managers, weather or clock carry over.
bool Shoot(const Options& o, const std::string& scene, const fs::path& userData) {
  engine::ManualClock clock;
  engine::EngineConfig config;
  config.dataDir = FISHING_DATA_DIR;
  config.seed = 1;
  config.clock = &clock;
  engine::Engine eng(config);
  engine::platform::PlatformConfig platform;
  // A data folder of the tool's own: the player's records are neither read nor written.
  platform.userDataDir = userData.string();
  platform.language = "en";
  engine::platform::InstallServices(eng, platform);
  engine::render::ServiceOptions services;
  services.contentDir = config.dataDir;
  services.quality = o.quality;
  services.sound = false;
  services.window = {"location shot", o.width, o.height, false, false, true};
  engine::render::Services installed;
  std::string error;
  if (!engine::render::InstallWindowServices(eng, services, installed, error)) {
    std::fprintf(stderr, "location_shot: no window (%s); run it under xvfb-run\n", error.c_str());
    return false;
  }
  // The interface is left out: the picture is of the place, not of the panels over it.
  engine::physics::Install(eng);
  engine::anim::Install(eng);
  engine::ui::Install(eng);
  if (!eng.scenes().LoadScene(scene).IsValid()) {
    std::fprintf(stderr, "location_shot: there is no scene \"%s\"\n", scene.c_str());
    return false;
  }
  constexpr double kStep = 1.0 / 60.0;
  if (o.storm > 0) {
    // Started first: it takes its first palette colour as its target when it starts.
    eng.Step(kStep);
    auto* weather = eng.world().FindObjectOfType<Ostrel::skyAndWeather::SkyAndWeatherManager>();
    if (!weather || weather->cloudsColors.empty()) {
      std::fprintf(stderr, "location_shot: \"%s\" has no sky and weather to make a storm of\n", scene.c_str());
      return false;
    }
    engine::Color stormiest = weather->cloudsColors[0];
    for (const engine::Color& c : weather->cloudsColors)
      if (c.a > stormiest.a) stormiest = c;
    weather->currentCloudsColor = stormiest;
    weather->changeWeatherTimer = 1e9f;
    // The weather runs on game time, which the hub stops when it opens its menu over the location; long
    // steps, as only the blend needs the time.
    const float scale = engine::Time::timeScale();
    for (double t = 0; t < o.storm; t += kStep * 20) {
      engine::Time::SetTimeScale(1);
      eng.Step(kStep * 20);
    }
    engine::Time::SetTimeScale(scale);
  }
  int steps = std::max(1, static_cast<int>(o.seconds / kStep));
  for (int i = 0; i + 1 < steps; ++i) eng.Step(kStep);
  fs::path file = fs::path(o.out) / (scene + ".png");
  bool ok = false;
  installed.renderer->RequestScreenshot(file.string(), [&ok](bool written) { ok = written; });
  eng.Step(kStep);
  eng.RequestQuit();
  std::printf("location_shot: %s %s\n", file.string().c_str(), ok ? "written" : "NOT written");
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  auto parsed = Parse(argc, argv, error);
  if (!parsed) {
    if (!error.empty()) std::fprintf(stderr, "location_shot: %s\n", error.c_str());
    std::fputs(kUsage, error.empty() ? stdout : stderr);
    return error.empty() ? 0 : 2;
  }
  Options o = *parsed;
  engine::Log::SetQuiet(true);
  app::RegisterAllComponents();
  if (o.scenes.empty()) {
    std::unique_ptr<GameContent> content = GameContent::Load(FISHING_DATA_DIR);
    for (const auto& country : content->fishingCountries)
      for (const auto& location : country.locations) o.scenes.push_back(location.locationSceneName);
  }
  std::error_code ec;
  fs::create_directories(o.out, ec);
  fs::path userData = fs::temp_directory_path() / ("location_shot-" + std::to_string(::getpid()));
  fs::create_directories(userData, ec);
  int failed = 0;
  for (const std::string& scene : o.scenes)
    if (!Shoot(o, scene, userData)) ++failed;
  fs::remove_all(userData, ec);
  return failed == 0 ? 0 : 1;
}
