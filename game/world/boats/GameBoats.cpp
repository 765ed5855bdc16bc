/*
 * Puts the boat and its control panel into the global component registry, before any scene
 * carrying them loads.
 */
#include "game/world/boats/GameBoats.h"

#include "engine/core/ComponentRegistry.h"
#include "game/world/boats/Boat.h"
#include "game/world/boats/BoatControlPanel.h"

namespace game::boats {

void RegisterComponents() {
  auto& r = engine::ComponentRegistry::Global();
  r.Register<Ostrel::boats::Boat>();
  r.Register<Ostrel::boats::BoatControlPanel>();
}

}  // namespace game::boats
