/*
 * Hands seven component types to the one global registry in a single call. Nothing here is
 * registered until that call runs, so it has to come before the first template or scene that holds
 * them is loaded.
 */
#include "game/fishing/fish/FishComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/fishing/fish/FishController.h"
#include "game/fishing/fish/FishFightJumpController.h"
#include "game/fishing/fish/FishLWR.h"
#include "game/fishing/fish/FishManager.h"
#include "game/fishing/fish/FishPointerDistance.h"
#include "game/fishing/fish/FishZone.h"
#include "game/fishing/fish/FishZoneGroundbait.h"

namespace game::fishing {

void RegisterFishComponents() {
  auto& r = engine::ComponentRegistry::Global();
  r.Register<FishLWR>();
  r.Register<FishManager>();
  r.Register<FishZone>();
  r.Register<FishZoneGroundbait>();
  r.Register<FishController>();
  r.Register<FishFightJumpController>();
  r.Register<FishPointerDistance>();
}

}  // namespace game::fishing
