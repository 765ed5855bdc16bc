// Frame time of the renderer's test scene and of the real home location at 1280 x 720 for each quality
// level, and the cost of gathering a frame's draw list. Run under Xvfb with Mesa's software renderer
// (scripts/bench does): xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/render/bench_render
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "app/Components.h"
#include "engine/anim/AnimModule.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/PlatformServices.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralMesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Services.h"
#include "engine/render/ui2d/UiRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiModule.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerData.h"
#include "game/core/PlayerDataManager.h"

namespace {

// One engine runs at a time: each benchmark family holds the stage it needs, and taking another stage ends
// the one before (benchmarks run in the order they are registered, so each stage is made once).
struct Stage {
  virtual ~Stage() = default;
};

std::unique_ptr<Stage> current;

template <class S>
S& Use() {
  if (auto* s = dynamic_cast<S*>(current.get())) return *s;
  current.reset();
  current = std::make_unique<S>();
  return static_cast<S&>(*current);
}

// An engine over `dataDir` on a manual clock, seeded, and a hidden 1280 x 720 window; `beforeWindow` adds
// what must come before the window's services. False, and why on stderr, without a display.
struct WindowStage : Stage {
  engine::ManualClock clock;
  std::unique_ptr<engine::Engine> engine;
  engine::render::Services services;

  bool Open(const std::string& dataDir, const std::function<void(engine::Engine&)>& beforeWindow = {}) {
    engine::Log::SetQuiet(true);
    engine::EngineConfig c;
    c.dataDir = dataDir;
    c.seed = 1;
    c.clock = &clock;
    engine = std::make_unique<engine::Engine>(c);
    if (beforeWindow) beforeWindow(*engine);
    engine::render::ServiceOptions o;
    o.contentDir = dataDir;
    o.window = {"bench", 1280, 720, false, false, true};
    o.sound = false;
    std::string error;
    if (engine::render::InstallWindowServices(*engine, o, services, error)) return true;
    std::fprintf(stderr, "bench_render: %s (run it under xvfb-run)\n", error.c_str());
    return false;
  }
};

struct Scene : WindowStage {
  bool ok = false;

  Scene() {
    engine::render::RegisterAllComponents();
    ok = Open(std::string(FISHING_SOURCE_DIR) + "/tests/fixtures/data") &&
         engine->scenes().LoadScene("RenderTestScene").IsValid();
  }
};

Scene& Shared() { return Use<Scene>(); }  // one window and GL context for every level

// The frames in a window report their wall-clock time and the CPU time of every thread of the process,
// Mesa's rasteriser threads included: on a busy machine the wall clock swings with the other load, the CPU
// time stays the measure of the work a frame takes.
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
  state.counters["drawCalls"] = s.services.renderer->backend().lastFrame().drawCalls;
}
BENCHMARK(BM_RenderFrame)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->MinTime(6.0)->MeasureProcessCPUTime()->UseRealTime();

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
BENCHMARK(BM_RenderFrameWithInterface)->Unit(benchmark::kMillisecond)->MinTime(6.0)->MeasureProcessCPUTime()->UseRealTime();

// The real home location ("HomeLocationScene") as the game shows it: every game component and module, the
// real data, a player's folder of its own, and the menu that opens over a fresh location closed again.
struct Location : WindowStage {
  std::string folder;
  bool ok = false;

  Location() {
    char pattern[] = "/tmp/bench-render-XXXXXX";
    if (!mkdtemp(pattern)) return;
    folder = pattern;
    app::RegisterAllComponents();
    bool opened = Open(FISHING_DATA_DIR, [this](engine::Engine& e) {
      engine::platform::PlatformConfig platform;
      platform.backend = engine::platform::PlatformConfig::Backend::Headless;
      platform.userDataDir = folder;
      platform.language = "en";
      platform.getenv = [](const char*) -> const char* { return nullptr; };
      engine::platform::InstallServices(e, platform);
    });
    if (!opened) return;
    app::InstallGameModules(*engine);
    if (!engine->scenes().LoadScene("HomeLocationScene").IsValid()) return;
    auto menuOpen = [] {
      GameManager* hub = GameManager::Instance();
      return hub && hub->IsScreenOpen() && engine::Time::timeScale() == 0.0f;
    };
    auto playing = [] {
      GameManager* hub = GameManager::Instance();
      return hub && !hub->IsScreenOpen() && !hub->IsSceneOperationUnderWay() && engine::Time::timeScale() == 1.0f;
    };
    if (!Until(menuOpen)) return;
    GameManager::Instance()->UnloadAddectiveScene();
    ok = Until(playing);
    // The location fades in from its mask: three seconds, and the picture is the player's.
    for (int i = 0; ok && i < 180; ++i) engine->Step(1.0 / 60.0);
  }
  ~Location() override {
    if (engine) engine->RequestQuit();
    services = {};
    engine.reset();
    std::error_code ec;
    if (!folder.empty()) std::filesystem::remove_all(folder, ec);
  }
  bool Until(const std::function<bool()>& done) {
    for (int i = 0; i < 600 && !done(); ++i) engine->Step(1.0 / 60.0);
    return done();
  }
};

void BM_RenderLocation(benchmark::State& state) {
  Location& s = Use<Location>();
  if (!s.ok) {
    state.SkipWithError("no window, or the home location did not come up with its menu closed");
    return;
  }
  // As the settings screen sets it: the profile's level (the location's controller sets the water's
  // reflection from it) and the renderer's.
  int level = static_cast<int>(state.range(0));
  if (auto profile = PlayerDataManager::instance()->GetPlayerData())
    profile->graphicsQuality = static_cast<PlayerData::GraphicsQuality>(level);
  s.services.renderer->SetQuality(level);
  for (int i = 0; i < 5; ++i) s.engine->Step(1.0 / 60.0);
  // BENCH_RENDER_SHOTS=folder keeps a picture of the location at each level, to look at what was timed.
  if (const char* shots = std::getenv("BENCH_RENDER_SHOTS"); shots && *shots) {
    s.services.renderer->RequestScreenshot(std::string(shots) + "/location-q" + std::to_string(level) + ".png");
    s.engine->Step(1.0 / 60.0);
  }
  for (auto _ : state) s.engine->Step(1.0 / 60.0);
  const auto& stats = s.services.renderer->stats();
  state.counters["drawCalls"] = s.services.renderer->backend().lastFrame().drawCalls;
  state.counters["triangles"] = s.services.renderer->backend().lastFrame().triangles;
  state.counters["opaque"] = stats.opaque;
  state.counters["reflected"] = stats.reflected;
}
BENCHMARK(BM_RenderLocation)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->MinTime(6.0)->MeasureProcessCPUTime()->UseRealTime();

// A location's worth of renderers on the headless backend, so only the gathering of the draw list is timed:
// 2,000 boxes over 400 x 400 m around one camera, every other one disabled.
struct Crowd : Stage {
  engine::ManualClock clock;
  std::unique_ptr<engine::Engine> engine;
  engine::render::Services services;
  engine::render::Camera* camera = nullptr;
  std::vector<engine::render::MeshRenderer*> enabled;

  Crowd() {
    using namespace engine;
    Log::SetQuiet(true);
    EngineConfig c;
    c.dataDir = std::string(FISHING_SOURCE_DIR) + "/tests/fixtures/data";
    c.seed = 1;
    c.clock = &clock;
    engine = std::make_unique<Engine>(c);
    render::RegisterAllComponents();
    render::ServiceOptions o;
    o.sound = false;
    services = render::InstallHeadlessServices(*engine, o);
    services.renderer->SetQuality(2);
    auto* eye = GameObject::Create("Main Camera");
    eye->SetTag("MainCamera");
    eye->transform()->SetPosition({0, 2, 0});
    camera = eye->AddComponent<render::Camera>();
    auto mesh = render::MakeBox({1, 1, 1});
    auto material = std::make_shared<render::Material>("Standard");
    for (int i = 0; i < 2000; ++i) {
      auto* g = GameObject::Create("Box");
      g->transform()->SetPosition({static_cast<float>(i % 50) * 8.0f - 200.0f, 0.5f, static_cast<float>(i / 50) * 10.0f - 200.0f});
      auto* r = g->AddComponent<render::MeshRenderer>();
      r->SetMesh(mesh);
      r->SetSharedMaterial(material);
      if (i % 2) r->SetEnabled(false);
      else enabled.push_back(r);
    }
    engine->Step(1.0 / 60.0);
  }
};

// One frame's draw list over the crowd: what the renderer does in step 7, the backend drawing nothing.
void BM_RenderGather(benchmark::State& state) {
  Crowd& s = Use<Crowd>();
  for (auto _ : state) s.services.renderer->Render();
  state.counters["drawn"] = s.services.renderer->stats().opaque;
  state.counters["culled"] = s.services.renderer->stats().culled;
}
BENCHMARK(BM_RenderGather)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// The floor under BM_RenderGather: a plain loop over the 1,000 enabled renderers that takes each one's box
// and model matrix into a list, with no test of what the camera sees.
void BM_RenderGatherPlainLoop(benchmark::State& state) {
  Crowd& s = Use<Crowd>();
  struct Item {
    engine::Bounds bounds;
    engine::Matrix4x4 model;
  };
  std::vector<Item> items;
  items.reserve(s.enabled.size());
  for (auto _ : state) {
    items.clear();
    for (engine::render::MeshRenderer* r : s.enabled) items.push_back({r->worldBounds(), r->transform()->localToWorldMatrix()});
    benchmark::DoNotOptimize(items.data());
  }
  state.counters["drawn"] = static_cast<double>(items.size());
}
BENCHMARK(BM_RenderGatherPlainLoop)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  // The last stage ends before the program's statics do: its engine still reaches them.
  current.reset();
  benchmark::Shutdown();
  return 0;
}
