/*
 * Enters the bank accessories' component types in the global registry with a single call.
 * Registration goes by type, so a further accessory component that templates are to carry needs
 * its own Register line, here or with the other fishing components.
 */
#include "game/fishing/accessories/AccessoriesLibrary.h"

#include "engine/core/ComponentRegistry.h"
#include "game/fishing/accessories/AccessoryDropItem.h"
#include "game/fishing/accessories/FishFinderFish.h"
#include "game/fishing/accessories/FishNet.h"
#include "game/fishing/accessories/PlayerAccessoryManager.h"
#include "game/fishing/accessories/RodPod.h"
#include "game/fishing/accessories/Signalizer.h"
#include "game/fishing/accessories/SlingshotDragBone.h"

namespace game::fishing::accessories {

void RegisterComponents() {
  auto& r = engine::ComponentRegistry::Global();
  r.Register<Ostrel::player::PlayerAccessoryManager>();
  r.Register<AccessoryDropItem>();
  r.Register<RodPod>();
  r.Register<Signalizer>();
  r.Register<FishNet>();
  r.Register<SlingshotDragBone>();
  r.Register<FishFinderFish>();
}

}  // namespace game::fishing::accessories
