#pragma once
// The home location for the fishing benchmarks, with the angler holding the first set's float rod, its line
// out on the water and the fishing controller fishing, or with no angler at all; and the fish that the
// benchmarks put into it (one hooked on a rod, others resting in the zones).
#include <memory>
#include <string>
#include <vector>

#include "bench/core/LocationRun.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/Random.h"
#include "game/core/Fish.h"
#include "game/fishing/fish/FishController.h"
#include "game/fishing/fish/FishZone.h"
#include "game/fishing/Bait.h"
#include "game/fishing/FishingRope.h"
#include "game/fishing/Float.h"
#include "game/fishing/PlayerManager.h"
#include "game/fishing/Reel.h"
#include "game/fishing/Rod.h"

namespace fishingbench {

using benchsupport::kFrame;

// The rod's line end out on the water `metres` ahead of the angler, as a cast leaves it.
inline void PutLineOut(Rod* rod, engine::Transform* angler, float metres) {
  engine::Vector3 out = angler->position() + angler->forward() * metres;
  rod->currentRope->GetContainerJoint(0)->SetMaxDistance(metres + 1.5f);
  rod->currentRope->SetContainersPosition({out.x, 0.2f, out.z});
  rod->isCast = true;
}

inline std::shared_ptr<Fish> Species(const std::string& assetName) {
  for (auto& f : GameManager::Instance()->GameFish)
    if (f->assetName == assetName) return f;
  return nullptr;
}

inline FishController* MakeFish(const std::shared_ptr<Fish>& kind, Rod* rod, float weight) {
  if (!kind) return nullptr;
  const engine::Template* t = kind->fishTemplate.Get();
  engine::GameObject* g = t ? engine::Instantiate(*t) : nullptr;
  auto* fish = g ? g->GetComponent<FishController>() : nullptr;
  if (fish) fish->FishStartSetup(kind, rod, weight);
  return fish;
}

// A fish of the species that took the rod's bait and was struck; nothing when there is no such species.
inline FishController* HookFish(engine::Engine& engine, Rod* rod, const std::string& species, float weight) {
  FishController* hooked = MakeFish(Species(species), rod, weight);
  if (!hooked) return nullptr;
  rod->currentFish = hooked;
  hooked->fishStage = FishController::FishStage::Bite;
  // Its jaw takes the line in a physics step, which a frame need not hold: the strike waits for it.
  for (int i = 0; i < 10 && hooked->fishStage == FishController::FishStage::Bite; ++i) {
    engine.Step(kFrame);
    hooked->CatchRod();
  }
  return hooked;
}

// `count` fish of the zones' species, spread over the zones. They keep their places (a stage that swims
// nowhere), so a frame carries their bodies, animators and updates but none leaves.
inline std::vector<engine::Ref<FishController>> RestFishInZones(int count) {
  std::vector<FishZone*> zones = engine::FindObjectsOfType<FishZone>();
  std::vector<engine::Ref<FishController>> resting;
  for (int i = 0; i < count && !zones.empty(); ++i) {
    FishZone* zone = zones[static_cast<size_t>(i) % zones.size()];
    auto entries = zone->GetFishOnZone();
    if (entries.empty()) continue;
    const FishInWater& entry = entries[static_cast<size_t>(i) % entries.size()];
    FishController* fish = MakeFish(entry.fish, nullptr, engine::Random::Range(0.2f, entry.maxWeight));
    if (!fish) continue;
    engine::Vector3 centre = zone->transform()->position();
    engine::Vector2 off = engine::Random::insideUnitCircle() * 6.0f;
    fish->transform()->SetPosition({centre.x + off.x, -1.0f, centre.z + off.y});
    fish->fishStage = FishController::FishStage::Jump;
    resting.emplace_back(fish);
  }
  return resting;
}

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
    PutLineOut(rod, angler->transform(), 8.0f);
    angler->playerFishingManager->fishingMode = Ostrel::player::PlayerFishingManager::FishingMode::Fishing;
    for (int i = 0; i < 180; ++i) engine->Step(kFrame);
    ok = rod->assignFloat->transform()->position().y < 0.2f;
  }
};

}  // namespace fishingbench
