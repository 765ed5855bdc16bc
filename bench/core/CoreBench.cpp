// Frame, template and coroutine costs of the engine core, each against a baseline in the same run.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

struct Spinner : Component {
  ENGINE_TYPE_NAME("Spinner")
  float angle = 0, speed = 1;
  void Visit(FieldVisitor& v) override {
    Field(v, "angle", angle);
    Field(v, "speed", speed);
  }
  void Update() override { angle += speed; }
};

struct Harness {
  ManualClock clock;
  std::unique_ptr<Engine> engine;
  Harness() {
    Log::SetQuiet(true);
    ComponentRegistry::Global().Register<Spinner>();
    EngineConfig c;
    c.seed = 1;
    c.clock = &clock;
    engine = std::make_unique<Engine>(c);
  }
};

// (a) One frame over 10,000 objects with one updating component each.
void BM_Frame(benchmark::State& state) {
  Harness h;
  for (int i = 0; i < 10000; ++i) GameObject::Create("o")->AddComponent<Spinner>();
  h.engine->Step(0.0);
  for (auto _ : state) h.engine->Step(0.0);
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);

// The baseline: a plain loop of 10,000 virtual calls on heap objects.
void BM_FrameBaseline(benchmark::State& state) {
  std::vector<std::unique_ptr<Component>> comps;
  std::vector<Component*> list;
  for (int i = 0; i < 10000; ++i) {
    comps.push_back(std::make_unique<Spinner>());
    list.push_back(comps.back().get());
  }
  for (auto _ : state) {
    for (Component* c : list) c->Update();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_FrameBaseline)->Unit(benchmark::kMicrosecond);

// (b) Instantiating a 50-object template; the figure is the time per object.
std::string FiftyObjectTemplate() {
  std::string children;
  for (int i = 0; i < 49; ++i) {
    if (i) children += ",";
    children += R"({"name": "c)" + std::to_string(i) + R"(", "position": [1, 2, 3], "components": [{"type": "Spinner", "speed": 2.5}]})";
  }
  return R"({"object": {"name": "root", "components": [{"type": "Spinner"}], "children": [)" + children + "]}}";
}

void BM_InstantiateTemplate(benchmark::State& state) {
  Harness h;
  std::vector<std::string> errors;
  auto t = h.engine->templates().Parse(FiftyObjectTemplate(), "bench", false, errors);
  if (!t) {
    state.SkipWithError("template did not load");
    return;
  }
  for (auto _ : state) {
    GameObject* g = Instantiate(*t);
    benchmark::DoNotOptimize(g);
    state.PauseTiming();
    DestroyImmediate(g);
    state.ResumeTiming();
  }
  // Items are objects: the reported time per item is the time per object.
  state.SetItemsProcessed(state.iterations() * 50);
  state.counters["us_per_object"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * 50, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_InstantiateTemplate)->Unit(benchmark::kMicrosecond);

// (c) Resuming 1,000 coroutines in one frame.
struct Yielder : Component {
  long resumes = 0;
  Coroutine Loop() {
    for (;;) {
      ++resumes;
      co_await NextFrame{};
    }
  }
};

void BM_Coroutines(benchmark::State& state) {
  Harness h;
  auto* y = GameObject::Create("y")->AddComponent<Yielder>();
  for (int i = 0; i < 1000; ++i) y->StartCoroutine(y->Loop());
  h.engine->Step(0.0);
  for (auto _ : state) h.engine->scheduler().RunTimers();
  benchmark::DoNotOptimize(y->resumes);
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Coroutines)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
