/*
 * Enters the world map's component types, from the map itself down to the task rows, in the
 * engine's global registry.
 */
#include "game/world/GameWorld.h"

#include "engine/core/ComponentRegistry.h"
#include "game/world/CountryAnchorPoint.h"
#include "game/world/CountryInsideManager.h"
#include "game/world/CountryLocationManager.h"
#include "game/world/CountryPathLine.h"
#include "game/world/FishingWorldMapManager.h"
#include "game/world/TaskItemManager.h"
#include "game/world/TouchMapScaling.h"

namespace game::world {

// Has to run before a scene that carries one of these types is loaded; a new component of the map
// needs its own line here.
void RegisterComponents() {
  auto& r = engine::ComponentRegistry::Global();
  r.Register<Ostrel::worldmap::FishingWorldMapManager>();
  r.Register<Ostrel::worldmap::CountryInsideManager>();
  r.Register<Ostrel::worldmap::CountryLocationManager>();
  r.Register<Ostrel::worldmap::CountryAnchorPoint>();
  r.Register<Ostrel::worldmap::TouchMapScaling>();
  // This type and the next are declared outside any namespace.
  r.Register<TaskItemManager>();
  r.Register<CountryPathLine>();
}

}  // namespace game::world
