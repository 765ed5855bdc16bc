// A fight's frame: the home location with the angler holding the float rod, a hooked carp fighting on its
// line and twenty more fish of the location's species in its zones, against the same location without the
// angler (BM_AnglerFrameBaseline). The fish in the zones keep their places (a stage that swims nowhere), so
// the frame carries their bodies, animators and updates but none leaves.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/fishing/FishingLocation.h"

namespace {

using fishingbench::FishingLocation;
using Stage = FishController::FishStage;

void BM_FightFrame(benchmark::State& state) {
  FishingLocation location("HomeLocationScene", FishingLocation::Angler::FloatRodInTheWater);
  Rod* rod = location.ok ? location.angler->assignRod.get() : nullptr;
  if (!rod) {
    state.SkipWithError("the home location did not come up with the angler fishing");
    return;
  }
  // The hooked fish: a carp that took the bait and was struck.
  FishController* hooked = fishingbench::HookFish(*location.engine, rod, "CommonCarp", 3.0f);
  if (!hooked) {
    state.SkipWithError("no carp to hook");
    return;
  }
  // Twenty fish of the zones' species, spread over the zones.
  std::vector<engine::Ref<FishController>> resting = fishingbench::RestFishInZones(20);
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
