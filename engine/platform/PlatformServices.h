#pragma once
// Installs the platform services into an engine, headless or with the desktop's backends. The app calls it
// once after making the engine; tests call it on their headless engine.
//
// After it, each service is found by type:
//   engine::Service<engine::SettingsStore>()   the game's stored settings
//   ...<engine::Localization>(), <engine::Resources>(), <engine::Device>(), <engine::Deployment>()
//   ...<engine::SignIn>(), <engine::SavedGames>(), <engine::Adverts>()   (interfaces; stand-ins on the desktop)
//   ...<engine::MainThreadQueue>()   where the services' results wait for the next frame
//
// The player's data folder holds settings.db (the stored settings), language.db (the language chosen,
// which a reset of the stored settings leaves alone), device-id and saved-games/.
#include <functional>
#include <string>

#include "engine/platform/Deployment.h"
#include "engine/platform/SignIn.h"

namespace engine {

class Adverts;
class Engine;
class DesktopAdverts;
class DesktopSavedGames;
class DesktopSignIn;
class Device;
class Localization;
class MainThreadQueue;
class Resources;
class SavedGames;
class SettingsStore;
class WallClock;

namespace platform {

struct PlatformConfig {
  enum class Backend {
    Headless,  // tests and the autoplay: the device records what it is asked, touches nothing
    Desktop,   // the game on a computer: real model, screen saver and browser
  };
  Backend backend = Backend::Headless;
  // The player's data folder (--data-dir). Empty: $XDG_DATA_HOME/fishing, else ~/.local/share/fishing.
  std::string userDataDir;
  // The authored content (localization/, pictures/). Empty: the engine's data folder.
  std::string contentDir;
  // Empty: $FISHING_DEPLOYMENT_FILE, else config/deployment.json beside the content folder.
  std::string deploymentFile;
  // --language: the language for this run, not remembered.
  std::string language;
  // --server and later deployment flags.
  Deployment::Overrides deployment;
  // Empty: the version the build was made with.
  std::string applicationVersion;
  // Calendar time; the system's when not given (tests pass a manual one).
  WallClock* wallClock = nullptr;
  // What the sign-in stand-in answers and who signs in.
  DesktopSignIn::Settings signIn;
  // Reads the environment (device language, deployment, data folder); std::getenv when not given.
  std::function<const char*(const char*)> getenv;
};

struct InstalledServices {
  std::string userDataDir;
  MainThreadQueue* queue = nullptr;
  SettingsStore* settings = nullptr;
  Localization* localization = nullptr;
  Resources* resources = nullptr;
  Device* device = nullptr;
  Deployment* deployment = nullptr;
  DesktopSignIn* signIn = nullptr;
  DesktopSavedGames* savedGames = nullptr;
  DesktopAdverts* adverts = nullptr;
};

// Never fails: what cannot be opened falls back as each service says, with log lines.
InstalledServices InstallServices(Engine& engine, const PlatformConfig& config);

// The data folder that an empty PlatformConfig::userDataDir stands for.
std::string DefaultUserDataDir(const std::function<const char*(const char*)>& getenv);

}  // namespace platform
}  // namespace engine
