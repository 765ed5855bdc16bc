/*
 * Puts the fishing component types into the engine's global registry in one call. Each type is
 * registered under the name its class declares with ENGINE_TYPE_NAME, so changing that string
 * changes the name that templates and scenes must use. The call has to come before any template or
 * scene that carries these components is loaded.
 */
#include "game/fishing/GameFishing.h"

#include "engine/core/ComponentRegistry.h"
#include "game/fishing/Bait.h"
#include "game/fishing/EquipmentDropItemTarget.h"
#include "game/fishing/Feeder.h"
#include "game/fishing/FishFinder.h"
#include "game/fishing/FishingRope.h"
#include "game/fishing/Float.h"
#include "game/fishing/Groundbait.h"
#include "game/fishing/Hook.h"
#include "game/fishing/Landnet.h"
#include "game/fishing/Line.h"
#include "game/fishing/Lure.h"
#include "game/fishing/PlayerCameraManager.h"
#include "game/fishing/PlayerCastManager.h"
#include "game/fishing/PlayerCharacterAnimEvents.h"
#include "game/fishing/CastCursorUI.h"
#include "game/fishing/PlayerFishingManager.h"
#include "game/fishing/PlayerInventory.h"
#include "game/fishing/PlayerManager.h"
#include "game/fishing/Reel.h"
#include "game/fishing/Rod.h"
#include "game/fishing/Slingshot.h"
#include "game/fishing/TouchJoystick.h"
#include "game/fishing/WaterDisplacement.h"
#include "game/fishing/WaterSmugge.h"
#include "game/fishing/Weight.h"

namespace game::fishing {

void RegisterComponents() {
  // A new fishing component needs two additions in this file: its header above, since the template
  // call needs the complete class, and a Register line here. Until then the registry does not know
  // it by name.
  auto& r = engine::ComponentRegistry::Global();
  r.Register<Ostrel::player::PlayerManager>();
  r.Register<Ostrel::player::PlayerFishingManager>();
  r.Register<Ostrel::player::PlayerCastManager>();
  r.Register<Ostrel::player::CastCursorUI>();
  r.Register<Ostrel::player::PlayerCharacterAnimEvents>();
  r.Register<Ostrel::player::PlayerCameraManager>();
  r.Register<PlayerInventory>();
  r.Register<EquipmentDropItemTarget>();
  r.Register<TouchJoystick>();
  r.Register<Rod>();
  r.Register<Line>();
  r.Register<Reel>();
  r.Register<FishingRope>();
  r.Register<Float>();
  r.Register<Feeder>();
  r.Register<Hook>();
  r.Register<Bait>();
  r.Register<Lure>();
  r.Register<Weight>();
  r.Register<Landnet>();
  r.Register<WaterDisplacement>();
  r.Register<WaterSmugge>();
  r.Register<Groundbait>();
  r.Register<FishFinder>();
  r.Register<Slingshot>();
}

}  // namespace game::fishing
