// The angler's own share of a frame: one headless frame of the home location with the angler holding a
// rigged float rod whose line is in the water (game logic, animation and physics), against the same location
// without the angler.
#include <benchmark/benchmark.h>

#include "bench/fishing/FishingLocation.h"

namespace {

using fishingbench::FishingLocation;

void RunFrames(benchmark::State& state, FishingLocation::Angler with) {
  FishingLocation location("HomeLocationScene", with);
  if (!location.ok) {
    state.SkipWithError("the home location did not come up as the benchmark needs it");
    return;
  }
  for (auto _ : state) location.engine->Step(fishingbench::kFrame);
  state.counters["objects"] = static_cast<double>(location.engine->world().objectCount());
}

void BM_AnglerFrame(benchmark::State& state) { RunFrames(state, FishingLocation::Angler::FloatRodInTheWater); }
void BM_AnglerFrameBaseline(benchmark::State& state) { RunFrames(state, FishingLocation::Angler::None); }

BENCHMARK(BM_AnglerFrameBaseline)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_AnglerFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
