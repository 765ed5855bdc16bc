/*
 * Works out the data and content folders, then builds the platform services one after another and
 * hands each to the engine. The order matters: later services take references to earlier ones,
 * such as the queue, the sign-in and the device's clock. The returned struct holds plain pointers
 * to the services for the caller's convenience.
 */
#include "engine/platform/PlatformServices.h"

#include <cstdlib>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Adverts.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/Device.h"
#include "engine/platform/Localization.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/platform/Resources.h"
#include "engine/platform/SavedGames.h"
#include "engine/platform/SettingsStore.h"

#ifndef FISHING_APP_VERSION
#define FISHING_APP_VERSION "0.0.0"
#endif

namespace engine::platform {

namespace fs = std::filesystem;

// A relative path in either variable is passed over: XDG_DATA_HOME=data with HOME=/home/player
// gives /home/player/.local/share/fishing.
std::string DefaultUserDataDir(const std::function<const char*(const char*)>& getenv) {
  // XDG_DATA_HOME counts only as an absolute path, as the base-directory rules say.
  if (const char* xdg = getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') return (fs::path(xdg) / "fishing").string();
  if (const char* home = getenv("HOME"); home && home[0] == '/')
    return (fs::path(home) / ".local/share/fishing").string();
  Log::Warn("no XDG_DATA_HOME or HOME; the player's data goes to ./fishing-data");
  return "fishing-data";
}

InstalledServices InstallServices(Engine& engine, const PlatformConfig& config) {
  // One reader serves the data folder, the device language and the deployment, so a test that
  // passes its own controls all three.
  auto getenv = config.getenv ? config.getenv : [](const char* n) -> const char* { return std::getenv(n); };
  InstalledServices s;
  s.userDataDir = config.userDataDir.empty() ? DefaultUserDataDir(getenv) : config.userDataDir;
  std::error_code ec;
  // A failure is only logged; the services below are still made with paths in this folder.
  fs::create_directories(s.userDataDir, ec);
  if (ec) Log::Error("the player's data folder \"{}\" cannot be made: {}", s.userDataDir, ec.message());
  fs::path data(s.userDataDir);
  std::string content = config.contentDir.empty() ? engine.dataDir() : config.contentDir;

  // First, so that results queued in a frame reach the game at the start of the next one.
  s.queue = engine.AddService(std::make_unique<MainThreadQueue>());
  s.settings = engine.AddService(std::make_unique<SettingsStore>((data / "settings.db").string()));

  Localization::Options lo;
  lo.folder = (fs::path(content) / "localization").string();
  // A second store in its own file, so that clearing settings.db leaves the chosen language in
  // place.
  lo.choiceStore = std::make_unique<SettingsStore>((data / "language.db").string());
  lo.deviceLanguage = Localization::DeviceLanguageFromEnvironment(getenv);
  lo.forcedLanguage = config.language;
  s.localization = engine.AddService(std::make_unique<Localization>(std::move(lo)));

  s.resources = engine.AddService(std::make_unique<Resources>((fs::path(content) / "pictures").string()));

  Device::Options dev;
  dev.idFile = (data / "device-id").string();
  dev.applicationVersion = config.applicationVersion.empty() ? FISHING_APP_VERSION : config.applicationVersion;
  dev.wallClock = config.wallClock;
  dev.realClock = &engine.clock();
  auto backend = config.backend == PlatformConfig::Backend::Desktop ? MakeDesktopDeviceBackend()
                                                                    : std::make_unique<HeadlessDeviceBackend>();
  s.device = engine.AddService(std::make_unique<Device>(std::move(dev), std::move(backend)));

  std::string deploymentFile = config.deploymentFile;
  if (deploymentFile.empty()) {
    const char* env = getenv("FISHING_DEPLOYMENT_FILE");
    // A variable that is set but empty counts as not set. The last resort lies beside the content
    // folder: content in /opt/game/data gives /opt/game/config/deployment.json.
    deploymentFile = env && *env ? env : (fs::path(content).parent_path() / "config/deployment.json").string();
  }
  s.deployment = engine.AddService(std::make_unique<Deployment>(deploymentFile, config.deployment, getenv));

  s.signIn = engine.AddService(std::make_unique<DesktopSignIn>(config.signIn, *s.queue));
  // Registers the same object under its interface as well, so that game code can ask for SignIn
  // without knowing the desktop class. Saved games and adverts do likewise.
  engine.Provide<SignIn>(s.signIn);
  // Takes the clock from the device, not from config.wallClock, which may be null; the device must
  // therefore be made first.
  s.savedGames = engine.AddService(std::make_unique<DesktopSavedGames>((data / "saved-games").string(), *s.signIn,
                                                                       *s.queue, s.device->wallClock()));
  engine.Provide<SavedGames>(s.savedGames);
  s.adverts = engine.AddService(std::make_unique<DesktopAdverts>(*s.queue, engine.clock()));
  engine.Provide<Adverts>(s.adverts);
  return s;
}

}  // namespace engine::platform
