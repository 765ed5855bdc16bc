/*
 * Adds the repair screen's manager and its dialog to the global component registry, each under its
 * own type.
 */
#include "game/panel/repair/RepairLibrary.h"

#include "engine/core/ComponentRegistry.h"
#include "game/panel/repair/FixManager.h"
#include "game/panel/repair/ItemDamageMessage.h"

namespace game::panel::repair {

void RegisterComponents() {
  auto& r = engine::ComponentRegistry::Global();
  r.Register<Ostrel::player::FixManager>();
  r.Register<ItemDamageMessage>();
}

}  // namespace game::panel::repair
