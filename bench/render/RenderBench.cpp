// Frame time of the renderer's test scene at 1280 x 720 for each quality level. Run under Xvfb with Mesa's
// software renderer (scripts/bench does): xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/render/bench_render
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "engine/anim/AnimModule.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/render/Services.h"
#include "engine/render/ui2d/UiRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiModule.h"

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

// The interface over the test scene: 500 widgets on a 1920 x 1080 canvas shown at 1280 x 720, in a grid of
// 25 by 20 cells: sprites, sliced buttons, filled bars and two-coloured labels, a quarter of each.
engine::render::UiRenderer* AddInterface(engine::Engine& e) {
  using namespace engine;
  anim::RegisterComponents();
  ui::RegisterComponents();
  anim::Install(e);
  ui::Install(e);
  render::UiRenderer* drawer = render::InstallUiRenderer(e);
  auto* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<ui::RectTransform>();
  canvas->AddComponent<ui::Canvas>();
  const char* sprites[] = {"Items/Hook", "Fish/Roach", "Flags/pl"};
  for (int i = 0; i < 500; ++i) {
    auto* g = GameObject::Create("Widget");
    g->transform()->SetParent(canvas->transform(), false);
    auto* r = g->AddComponent<ui::RectTransform>();
    r->SetAnchors({0, 0}, {0, 0});
    r->SetPivot({0, 0});
    r->SetSizeDelta({72, 48});
    r->SetAnchoredPosition({static_cast<float>(i % 25) * 76.0f + 4, static_cast<float>(i / 25) * 53.0f + 4});
    switch (i % 4) {
      case 0: g->AddComponent<ui::Image>()->SetSprite(sprites[(i / 4) % 3]); break;
      case 1: {
        auto* img = g->AddComponent<ui::Image>();
        img->SetSprite("Unknown");
        img->SetType(ui::Image::Type::Sliced);
        break;
      }
      case 2: {
        auto* img = g->AddComponent<ui::Image>();
        img->SetType(ui::Image::Type::Filled);
        img->SetFillAmount(static_cast<float>(i % 10) / 10.0f + 0.05f);
        break;
      }
      default: {
        auto* t = g->AddComponent<ui::Text>();
        t->SetFontSize(18);
        t->SetText("Fish <color=#FFD040>" + std::to_string(i) + "</color> kg");
      }
    }
  }
  for (int i = 0; i < 3; ++i) e.Step(1.0 / 60.0);  // laid out, glyphs in the atlas
  return drawer;
}

// The interface of the shared scene's engine, made once.
engine::render::UiRenderer* Interface(Scene& s) {
  static engine::render::UiRenderer* drawer = AddInterface(*s.engine);
  return drawer;
}

// The adapter alone: the walk over the interface into a 2D draw list, on the CPU (no GL call in it).
void BM_InterfaceDrawList(benchmark::State& state) {
  Scene& s = Shared();
  engine::render::UiRenderer* drawer = s.ok ? Interface(s) : nullptr;
  if (!drawer) {
    state.SkipWithError("no window, no test scene or no interface");
    return;
  }
  engine::render::DrawList2D list;
  for (auto _ : state) {
    list.Clear();
    drawer->Draw(list, {1280, 720});
    benchmark::DoNotOptimize(list.indices().data());
  }
  state.counters["triangles"] = static_cast<double>(list.indices().size() / 3);
  state.counters["glyphs"] = drawer->stats().glyphs;
}
BENCHMARK(BM_InterfaceDrawList)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// The whole frame of the test scene at quality 2 with the interface over it (BM_RenderFrame/2 without).
void BM_RenderFrameWithInterface(benchmark::State& state) {
  Scene& s = Shared();
  if (!s.ok || !Interface(s)) {
    state.SkipWithError("no window, no test scene or no interface");
    return;
  }
  s.services.renderer->SetQuality(2);
  for (int i = 0; i < 5; ++i) s.engine->Step(1.0 / 60.0);
  for (auto _ : state) s.engine->Step(1.0 / 60.0);
  state.counters["overlayTriangles"] = s.services.renderer->stats().overlayTriangles;
}
BENCHMARK(BM_RenderFrameWithInterface)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
