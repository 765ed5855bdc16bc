/*
 * Enters the ambient component types in the global registry. A template or scene that names one of
 * them can be built only after this has run, and a new ambient component needs its own line here.
 */
#include "game/world/ambient/GameAmbient.h"

#include "engine/core/ComponentRegistry.h"
#include "game/world/ambient/BackgroundMusicManager.h"
#include "game/world/ambient/FishAttackController.h"
#include "game/world/ambient/PlaySound.h"
#include "game/world/ambient/PlayerSplashWater.h"
#include "game/world/ambient/VipGate.h"

namespace game::ambient {

void RegisterComponents() {
  auto& r = engine::ComponentRegistry::Global();
  r.Register<BackgroundMusicManager>();
  r.Register<PlaySound>();
  r.Register<PlayerSplashWater>();
  r.Register<FishAttackController>();
  r.Register<FishAttackFx>();
  r.Register<FishAttackAnimEvent>();
  r.Register<VipGate>();
}

}  // namespace game::ambient
