/*
 * Puts the weather manager into the global component registry, before any scene carrying it loads.
 */
#include "game/world/weather/GameWeather.h"

#include "engine/core/ComponentRegistry.h"
#include "game/world/weather/SkyAndWeatherManager.h"

namespace game::skyAndWeather {

void RegisterComponents() { engine::ComponentRegistry::Global().Register<Ostrel::skyAndWeather::SkyAndWeatherManager>(); }

}  // namespace game::skyAndWeather
