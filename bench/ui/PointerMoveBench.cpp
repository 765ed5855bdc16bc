// Pointer-move dispatch over a screen of 2,000 widgets, against a plain loop over the same rectangles.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/anim/AnimModule.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiSystem.h"

using namespace engine;
using namespace engine::ui;

namespace {

constexpr int kWindows = 20;
constexpr int kPerWindow = 100;  // 2,000 widgets in all

// Twenty windows in a 5 by 4 grid over a 1920x1080 screen, each with a 10 by 10 grid of tiles; every
// other tile is a button, so hovering changes selection states as it would on a real screen.
struct Screen {
  ManualClock clock;
  std::unique_ptr<Engine> engine;
  UiSystem* ui = nullptr;
  EventSystem* events = nullptr;
  std::vector<Vector2> path;

  Screen() {
    Log::SetQuiet(true);
    anim::RegisterComponents();
    RegisterComponents();
    EngineConfig c;
    c.seed = 1;
    c.clock = &clock;
    engine = std::make_unique<Engine>(c);
    anim::Install(*engine);
    Install(*engine);
    ui = engine->GetService<UiSystem>();
    events = engine->GetService<EventSystem>();

    auto* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    auto rect = [](GameObject* g, GameObject* parent, float x, float y, float w, float h) {
      g->transform()->SetParent(parent->transform(), false);
      auto* r = g->AddComponent<RectTransform>();
      r->SetAnchors({0, 0}, {0, 0});
      r->SetPivot({0, 0});
      r->SetSizeDelta({w, h});
      r->SetAnchoredPosition({x, y});
    };
    for (int w = 0; w < kWindows; ++w) {
      auto* window = GameObject::Create("Window");
      float wx = static_cast<float>(w % 5) * 384.0f, wy = static_cast<float>(w / 5) * 270.0f;
      rect(window, canvas, wx, wy, 384, 270);
      window->AddComponent<CanvasGroup>();
      for (int i = 0; i < kPerWindow; ++i) {
        auto* tile = GameObject::Create("Tile");
        rect(tile, window, 4.0f + static_cast<float>(i % 10) * 38.0f, 4.0f + static_cast<float>(i / 10) * 26.0f, 34, 22);
        tile->AddComponent<Image>();
        if (i % 2 == 0) tile->AddComponent<Button>();
      }
    }
    ui->ForceRebuild();
    // A sweep across the screen that crosses a new tile on most steps.
    for (int k = 0; k < 4096; ++k)
      path.push_back({static_cast<float>((k * 37) % 1920), static_cast<float>((k * 23) % 1080)});
  }
};

Screen& TheScreen() {
  static Screen s;
  return s;
}

void BM_PointerMove(benchmark::State& state) {
  Screen& s = TheScreen();
  ScriptedUiInput& input = s.events->scriptedInput();
  size_t i = 0;
  for (auto _ : state) {
    input.MoveTo(s.path[i++ % s.path.size()]);
    s.events->Process();
  }
  state.counters["widgets"] = static_cast<double>(s.ui->drawList().size());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PointerMove);

void BM_PointerMoveBaseline(benchmark::State& state) {
  Screen& s = TheScreen();
  std::vector<engine::Rect> rects;
  for (auto& e : s.ui->drawList()) rects.push_back(e.rect);
  size_t i = 0;
  for (auto _ : state) {
    Vector2 p = s.path[i++ % s.path.size()];
    int hit = -1;
    for (size_t k = rects.size(); k-- > 0;)
      if (rects[k].Contains(p)) {
        hit = static_cast<int>(k);
        break;
      }
    benchmark::DoNotOptimize(hit);
  }
  state.counters["widgets"] = static_cast<double>(rects.size());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PointerMoveBaseline);

// Not a target: what the per-frame change check costs on the same screen when nothing moved.
void BM_UiRefreshUnchanged(benchmark::State& state) {
  Screen& s = TheScreen();
  for (auto _ : state) s.ui->Refresh();
}
BENCHMARK(BM_UiRefreshUnchanged);

// Not a target: a full rebuild of layout and draw order, as after a change.
void BM_UiRebuild(benchmark::State& state) {
  Screen& s = TheScreen();
  for (auto _ : state) s.ui->ForceRebuild();
}
BENCHMARK(BM_UiRebuild);

}  // namespace

BENCHMARK_MAIN();
