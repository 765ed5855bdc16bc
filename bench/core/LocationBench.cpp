// One headless frame of a real location: the home location's scene from the game's data, every component
// type registered as the executable registers them, the services of a headless run, the clock running and
// the menu closed, as a player stands at the water before anything of the angler or the fish is there.
#include <benchmark/benchmark.h>

#include "bench/core/LocationRun.h"

namespace {

using benchsupport::kFrame;
using Location = benchsupport::LocationRun;

void BM_LocationFrameHeadless(benchmark::State& state) {
  Location location("HomeLocationScene");
  if (!location.ok) {
    state.SkipWithError("the home location did not come up with its menu closed");
    return;
  }
  for (int i = 0; i < 60; ++i) location.engine->Step(kFrame);  // a second of play before the clock starts
  for (auto _ : state) location.engine->Step(kFrame);
  state.counters["objects"] = static_cast<double>(location.engine->world().objectCount());
}
BENCHMARK(BM_LocationFrameHeadless)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
