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
  r.Register<FishLWR>("FishLWR");
  r.Register<FishManager>("FishManager");
  r.Register<FishZone>("FishZone");
  r.Register<FishZoneGroundbait>("FishZoneGroundbait");
  r.Register<FishController>("FishController");
  r.Register<FishFightJumpController>("FishFightJumpController");
  r.Register<FishPointerDistance>("FishPointerDistance");
}

}  // namespace game::fishing
