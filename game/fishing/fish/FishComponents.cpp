#include "game/fishing/fish/FishComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/fishing/fish/FishLWR.h"
#include "game/fishing/fish/FishManager.h"
#include "game/fishing/fish/FishZone.h"
#include "game/fishing/fish/FishZoneGroundbait.h"

namespace game::fishing {

void RegisterFishComponents() {
  auto& r = engine::ComponentRegistry::Global();
  r.Register<FishLWR>("FishLWR");
  r.Register<FishManager>("FishManager");
  r.Register<FishZone>("FishZone");
  r.Register<FishZoneGroundbait>("FishZoneGroundbait");
}

}  // namespace game::fishing
