// A fight's frame: the home location with the angler holding the float rod, a hooked carp fighting on its
// line and twenty more fish of the location's species in its zones, against the same location without the
// angler (BM_AnglerFrameBaseline). The fish in the zones keep their places (a stage that swims nowhere), so
// the frame carries their bodies, animators and updates but none leaves.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/fishing/FishingLocation.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/Random.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/Fish.h"
#include "game/fishing/fish/FishController.h"
#include "game/fishing/fish/FishZone.h"

namespace {

using fishingbench::FishingLocation;
using Stage = FishController::FishStage;

std::shared_ptr<Fish> Species(const std::string& assetName) {
  for (auto& f : GameManager::Instance()->GameFish)
    if (f->assetName == assetName) return f;
  return nullptr;
}

FishController* MakeFish(const std::shared_ptr<Fish>& kind, Rod* rod, float weight) {
  if (!kind) return nullptr;
  const engine::Template* t = kind->fishTemplate.Get();
  engine::GameObject* g = t ? engine::Instantiate(*t) : nullptr;
  auto* fish = g ? g->GetComponent<FishController>() : nullptr;
  if (fish) fish->FishStartSetup(kind, rod, weight);
  return fish;
}

void BM_FightFrame(benchmark::State& state) {
  FishingLocation location("HomeLocationScene", FishingLocation::Angler::FloatRodInTheWater);
  Rod* rod = location.ok ? location.angler->assignRod.get() : nullptr;
  if (!rod) {
    state.SkipWithError("the home location did not come up with the angler fishing");
    return;
  }
  // The hooked fish: a carp that took the bait and was struck.
  FishController* hooked = MakeFish(Species("CommonCarp"), rod, 3.0f);
  if (!hooked) {
    state.SkipWithError("no carp to hook");
    return;
  }
  rod->currentFish = hooked;
  hooked->fishStage = Stage::Bite;
  location.engine->Step(fishingbench::kFrame);  // its jaw takes the line
  hooked->CatchRod();
  // Twenty fish of the zones' species, spread over the zones.
  std::vector<FishZone*> zones = engine::FindObjectsOfType<FishZone>();
  std::vector<engine::Ref<FishController>> resting;
  for (int i = 0; i < 20 && !zones.empty(); ++i) {
    FishZone* zone = zones[static_cast<size_t>(i) % zones.size()];
    auto entries = zone->GetFishOnZone();
    if (entries.empty()) continue;
    const FishInWater& entry = entries[static_cast<size_t>(i) % entries.size()];
    FishController* fish = MakeFish(entry.fish, nullptr, engine::Random::Range(0.2f, entry.maxWeight));
    if (!fish) continue;
    engine::Vector3 centre = zone->transform()->position();
    engine::Vector2 off = engine::Random::insideUnitCircle() * 6.0f;
    fish->transform()->SetPosition({centre.x + off.x, -1.0f, centre.z + off.y});
    fish->fishStage = Stage::Jump;
    resting.emplace_back(fish);
  }
  for (int i = 0; i < 30; ++i) location.engine->Step(fishingbench::kFrame);
  if (hooked->fishStage != Stage::IsCatch || resting.size() != 20) {
    state.SkipWithError("the fight or the fish in the zones did not come up");
    return;
  }
  for (auto _ : state) location.engine->Step(fishingbench::kFrame);
  int inZones = 0;
  for (auto& f : resting) inZones += f.get() ? 1 : 0;
  state.counters["fighting"] = rod->currentFish.get() == hooked && hooked->fishStage == Stage::IsCatch ? 1 : 0;
  state.counters["fish_in_zones"] = inZones;
  state.counters["objects"] = static_cast<double>(location.engine->world().objectCount());
}

BENCHMARK(BM_FightFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
