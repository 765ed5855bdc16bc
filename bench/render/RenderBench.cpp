// Frame time of the renderer's test scene at 1280 x 720 for each quality level. Run under Xvfb with Mesa's
// software renderer (scripts/bench does): xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/render/bench_render
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Services.h"

namespace {

struct Scene {
  engine::ManualClock clock;
  std::unique_ptr<engine::Engine> engine;
  engine::render::Services services;
  bool ok = false;

  Scene() {
    engine::Log::SetQuiet(true);
    engine::EngineConfig c;
    c.dataDir = std::string(FISHING_SOURCE_DIR) + "/tests/fixtures/data";
    c.seed = 1;
    c.clock = &clock;
    engine = std::make_unique<engine::Engine>(c);
    engine::render::RegisterAllComponents();
    engine::render::ServiceOptions o;
    o.contentDir = c.dataDir;
    o.window = {"bench", 1280, 720, false, false, true};
    o.sound = false;
    std::string error;
    if (!engine::render::InstallWindowServices(*engine, o, services, error)) {
      std::fprintf(stderr, "bench_render: %s (run it under xvfb-run)\n", error.c_str());
      return;
    }
    ok = engine->scenes().LoadScene("RenderTestScene").IsValid();
  }
};

Scene& Shared() {
  static Scene scene;  // one window and GL context for every level
  return scene;
}

void BM_RenderFrame(benchmark::State& state) {
  Scene& s = Shared();
  if (!s.ok) {
    state.SkipWithError("no window or no test scene");
    return;
  }
  s.services.renderer->SetQuality(static_cast<int>(state.range(0)));
  for (int i = 0; i < 5; ++i) s.engine->Step(1.0 / 60.0);  // buffers made, shaders warm
  for (auto _ : state) s.engine->Step(1.0 / 60.0);
  state.counters["particles"] = s.services.renderer->stats().particles;
  state.counters["reflections"] = s.services.renderer->stats().reflections;
}
BENCHMARK(BM_RenderFrame)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
