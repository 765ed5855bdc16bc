// One headless frame of the home location with its sky and weather, its fish attacks and its ambient sound:
// in fair weather, and in a thunderstorm with the rain at its heaviest (the weather settled on the
// palette's stormiest colour, so the drops fall at their full rate).
#include <benchmark/benchmark.h>

#include "bench/core/LocationRun.h"
#include "engine/render/ParticleSystem.h"
#include "game/world/weather/SkyAndWeatherManager.h"

namespace {

using benchsupport::kFrame;
using Ostrel::skyAndWeather::SkyAndWeatherManager;

void Frame(benchmark::State& state, bool storm) {
  benchsupport::LocationRun location("HomeLocationScene");
  auto* weather = location.ok ? location.engine->world().FindObjectOfType<SkyAndWeatherManager>() : nullptr;
  if (!weather || weather->cloudsColors.empty()) {
    state.SkipWithError("the home location or its weather did not come up");
    return;
  }
  weather->changeWeatherTimer = 1e9f;
  if (storm) {
    engine::Color stormiest = weather->cloudsColors[0];
    for (auto& c : weather->cloudsColors)
      if (c.a > stormiest.a) stormiest = c;
    weather->currentCloudsColor = stormiest;
    // Ten minutes of the blend: the sky settles on the storm and the rain on its full rate.
    for (int i = 0; i < 60 * 600 / 20; ++i) location.engine->Step(kFrame * 20);
  }
  for (int i = 0; i < 120; ++i) location.engine->Step(kFrame);
  for (auto _ : state) location.engine->Step(kFrame);
  auto* rain = weather->rainParticles.get();
  state.counters["drops"] = rain ? static_cast<double>(rain->particleCount()) : 0;
  state.counters["objects"] = static_cast<double>(location.engine->world().objectCount());
}

void BM_LocationFrameFairWeather(benchmark::State& state) { Frame(state, false); }
void BM_LocationFrameThunderstorm(benchmark::State& state) { Frame(state, true); }
BENCHMARK(BM_LocationFrameFairWeather)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_LocationFrameThunderstorm)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
