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
  auto& r = engine::ComponentRegistry::Global();
  r.Register<Ostrel::player::PlayerManager>("PlayerManager");
  r.Register<Ostrel::player::PlayerFishingManager>("PlayerFishingManager");
  r.Register<Ostrel::player::PlayerCastManager>("PlayerCastManager");
  r.Register<Ostrel::player::PlayerCameraManager>("PlayerCameraManager");
  r.Register<PlayerInventory>("PlayerInventory");
  r.Register<EquipmentDropItemTarget>("EquipmentDropItemTarget");
  r.Register<TouchJoystick>("TouchJoystick");
  r.Register<Rod>("Rod");
  r.Register<Line>("Line");
  r.Register<Reel>("Reel");
  r.Register<FishingRope>("FishingRope");
  r.Register<Float>("Float");
  r.Register<Feeder>("Feeder");
  r.Register<Hook>("Hook");
  r.Register<Bait>("Bait");
  r.Register<Lure>("Lure");
  r.Register<Weight>("Weight");
  r.Register<Landnet>("Landnet");
  r.Register<WaterDisplacement>("WaterDisplacement");
  r.Register<WaterSmugge>("WaterSmugge");
  r.Register<Groundbait>("Groundbait");
  r.Register<FishFinder>("FishFinder");
  r.Register<Slingshot>("Slingshot");
}

}  // namespace game::fishing
