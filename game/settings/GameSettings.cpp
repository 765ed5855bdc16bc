/*
 * Adds the tab screen and its four pages to the global component registry in one call; it has to
 * run before a scene or template that names one of these types is loaded.
 */
#include "game/settings/GameSettings.h"

#include "engine/core/ComponentRegistry.h"
#include "game/settings/GameplaySettingsManager.h"
#include "game/settings/GraphicsSettingsManager.h"
#include "game/settings/LanguagesSettingsManager.h"
#include "game/settings/SettingsManager.h"
#include "game/settings/SoundsSettingsManager.h"

namespace game::settings {

void RegisterComponents() {
  auto& r = engine::ComponentRegistry::Global();
  r.Register<Ostrel::settings::SettingsManager>();
  r.Register<Ostrel::settings::GameplaySettingsManager>();
  r.Register<Ostrel::settings::GraphicsSettingsManager>();
  r.Register<Ostrel::settings::LanguagesSettingsManager>();
  r.Register<Ostrel::settings::SoundsSettingsManager>();
}

}  // namespace game::settings
