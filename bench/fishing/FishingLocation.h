#pragma once
// The home location for the fishing benchmarks, with the angler holding the first set's float rod, its line
// out on the water and the fishing controller fishing, or with no angler at all.
#include <string>

#include "bench/core/LocationRun.h"
#include "engine/core/EngineAccess.h"
#include "game/fishing/Bait.h"
#include "game/fishing/FishingRope.h"
#include "game/fishing/Float.h"
#include "game/fishing/PlayerManager.h"
#include "game/fishing/Reel.h"
#include "game/fishing/Rod.h"

namespace fishingbench {

using benchsupport::kFrame;

struct FishingLocation : benchsupport::LocationRun {
  enum class Angler { None, FloatRodInTheWater };

  Ostrel::player::PlayerManager* angler = nullptr;

  FishingLocation(const std::string& scene, Angler with) : LocationRun(scene) {
    if (!ok) return;
    ok = false;
    angler = engine::FindObjectOfType<Ostrel::player::PlayerManager>();
    if (!angler) return;
    if (with == Angler::None) {
      engine::Destroy(angler->gameObject());
      angler = nullptr;
      engine->Step(kFrame);
      ok = true;
      return;
    }
    angler->currentSelectedSet = Ostrel::player::PlayerManager::PlayerFishingSets::FishingSet_1;
    if (!RunUntil([this] { Rod* r = angler->assignRod.get(); return r && r->assignFloat.get() && r->assignBait.get(); }))
      return;
    // The line's end out on the water as a cast leaves it, and the controller fishing.
    Rod* rod = angler->assignRod.get();
    engine::Transform* body = angler->transform();
    engine::Vector3 out = body->position() + body->forward() * 8.0f;
    rod->currentRope->GetContainerJoint(0)->SetMaxDistance(9.5f);
    rod->currentRope->SetContainersPosition({out.x, 0.2f, out.z});
    rod->isCast = true;
    angler->playerFishingManager->fishingMode = Ostrel::player::PlayerFishingManager::FishingMode::Fishing;
    for (int i = 0; i < 180; ++i) engine->Step(kFrame);
    ok = rod->assignFloat->transform()->position().y < 0.2f;
  }
};

}  // namespace fishingbench
