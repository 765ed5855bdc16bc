/*
 * Drives the renderer without a window and judges its frames by stats counters, mesh and material
 * data and counted allocations. The frame tests place objects, step the engine so that a frame is
 * drawn, and then read the stats, which tell of the latest frame and so must be read before the
 * next step. RenderTest supplies the engine, the renderer and a camera at (0, 2, -10) facing +z,
 * and ParticleTest adds a stopped particle system to that. Other tests stand alone and check
 * shapes, materials, window sizes and picture rows.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "../core/TestSupport.h"
#include "AllocationCounter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProceduralMesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/platform/Resources.h"
#include "engine/render/Services.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Template.h"
#include "engine/render/Terrain.h"
#include "engine/render/WaterSurface.h"
#include "engine/render/Window.h"

#include <filesystem>
#include <functional>
#include <fstream>

using namespace engine;
using namespace engine::render;

namespace {

TEST(ProceduralMesh, EveryShapeFacesOutwardAndFitsItsSize) {
  TerrainData field = TerrainData::FromFunction(5, 5, {8, 8}, {}, [](float, float) { return 1.0f; });
  // A wire's cross-section 1 from the axis: turned half way it is the arc of a hook's bend.
  std::vector<Vector2> wire;
  // Runs to 12 inclusive, so the last point repeats the first and closes the section: x goes from
  // 0.8 to 1.2, y from -0.2 to 0.2. Swept half a turn, it spans -1.2 to 1.2 on one axis but 0 to
  // 1.2 on the other, hence the half extents 1.2 and 0.6 below.
  for (int i = 0; i <= 12; ++i) {
    float a = static_cast<float>(i) / 12.0f * 2.0f * Mathf::PI;
    wire.push_back({1 + 0.2f * std::cos(a), 0.2f * std::sin(a)});
  }
  struct Case {
    const char* name;
    std::shared_ptr<Mesh> mesh;
    Vector3 extents;
  };
  // The expected extents are half sizes. The capsule's height of 3 includes its round ends, which
  // gives 1.5.
  const Case cases[] = {
      {"box", MakeBox({2, 4, 6}), {1, 2, 3}},
      {"sphere", MakeSphere(1.5f), {1.5f, 1.5f, 1.5f}},
      {"capsule", MakeCapsule(0.5f, 3), {0.5f, 1.5f, 0.5f}},
      {"cylinder", MakeCylinder(1, 2), {1, 1, 1}},
      {"cone", MakeCone(1, 2), {1, 1, 1}},
      {"plane", MakePlane(10, 4, 3), {5, 0, 2}},
      {"lathe", MakeLathe({{0, -1}, {0.4f, -0.6f}, {0.5f, 0}, {0.3f, 0.8f}, {0, 1}}), {0.5f, 1, 0.5f}},
      {"half ring", MakeLathe(wire, 16, 180), {1.2f, 0.2f, 0.6f}},
      {"terrain", MakeTerrain(field, {}), {4, 0, 4}},
  };
  for (const Case& c : cases) {
    const Mesh& m = *c.mesh;
    ASSERT_GT(m.triangleCount(), 0u) << c.name;
    EXPECT_TRUE(Vector3::Approximately(m.bounds().extents, c.extents, 1e-3f)) << c.name;
    for (size_t t = 0; t < m.indices.size(); t += 3) {
      uint32_t a = m.indices[t], b = m.indices[t + 1], d = m.indices[t + 2];
      ASSERT_LT(std::max({a, b, d}), m.positions.size()) << c.name;
      Vector3 face = Vector3::Cross(m.positions[b] - m.positions[a], m.positions[d] - m.positions[a]);
      // The cross product's length is twice the triangle's area. A triangle squeezed to a line, as
      // can happen where a profile meets the axis at radius 0, has no direction to test.
      if (face.SqrMagnitude() < 1e-12f) continue;
      // Left unnormalized, since only the sign of the dot product counts: positive means that the
      // winding and the stored normals agree on which side is out.
      Vector3 n = m.normals[a] + m.normals[b] + m.normals[d];
      ASSERT_GT(Vector3::Dot(face, n), 0.0f) << c.name << " triangle " << t / 3 << " faces inward";
    }
  }
  // The dome is seen from inside.
  auto dome = MakeDome(10);
  // A position on the dome, read as a vector from the origin, points outward, so a negative dot
  // product means that the normal there faces in.
  EXPECT_LT(Vector3::Dot(dome->normals[dome->normals.size() / 2], dome->positions[dome->positions.size() / 2]), 0.0f);
}

TEST(ProceduralMesh, UnknownShapeBuildsNothing) {
  MeshShape s;
  EXPECT_EQ(s.Build(), nullptr);
  s.shape = "teapot";
  EXPECT_EQ(s.Build(), nullptr);
  s.shape = "cylinder";
  EXPECT_NE(s.Build(), nullptr);
}

// The engine takes over the renderer, and the renderer its backend, so headless, renderer and
// camera are borrowed pointers that must not be used after eng is gone.
class RenderTest : public ::testing::Test {
 protected:
  enginetest::TestEngine eng{""};
  HeadlessRenderBackend* headless = nullptr;
  Renderer* renderer = nullptr;
  Camera* camera = nullptr;
  void SetUp() override {
    auto b = std::make_unique<HeadlessRenderBackend>(Vector2Int{800, 600});
    headless = b.get();
    renderer = eng->AddService(std::make_unique<Renderer>(std::move(b)));
    auto* g = GameObject::Create("Camera");
    g->SetTag("MainCamera");
    g->transform()->SetPosition({0, 2, -10});
    camera = g->AddComponent<Camera>();
  }
  MeshRenderer* Box(Vector3 at, int layer = 0, std::string shader = "Standard") {
    auto* g = GameObject::Create("Box");
    g->transform()->SetPosition(at);
    g->SetLayer(layer);
    auto* r = g->AddComponent<MeshRenderer>();
    r->SetMesh(MakeBox({1, 1, 1}));
    r->SetSharedMaterial(std::make_shared<Material>(shader));
    return r;
  }
};

// Screen points carry the distance along the view in z. From the camera at z -10, the point (0, 2,
// 0) lands in the middle of the 800 by 600 picture with a z of 10.
TEST_F(RenderTest, CameraMapsWorldAndScreenBothWays) {
  EXPECT_EQ(Camera::main(), camera);
  Vector3 ahead = camera->WorldToScreenPoint({0, 2, 0});
  EXPECT_NEAR(ahead.x, 400, 1e-3);
  EXPECT_NEAR(ahead.y, 300, 1e-3);
  EXPECT_NEAR(ahead.z, 10, 1e-4);
  EXPECT_LT(camera->WorldToScreenPoint({0, 2, -20}).z, 0.0f);
  Vector3 upRight = camera->WorldToScreenPoint({3, 4, 5});
  EXPECT_GT(upRight.x, 400);
  EXPECT_GT(upRight.y, 300);
  Ray ray = camera->ScreenPointToRay({upRight.x, upRight.y});
  Vector3 toPoint = (Vector3{3, 4, 5} - ray.origin).Normalized();
  EXPECT_TRUE(Vector3::Approximately(ray.direction, toPoint, 1e-3f));
  // upRight still holds its z of 15, the depth that picks one world point; x and y alone would
  // give a whole ray.
  EXPECT_TRUE(Vector3::Approximately(camera->ScreenToWorldPoint(upRight), {3, 4, 5}, 1e-2f));
}

TEST_F(RenderTest, CullingByMaskViewAndDrawDistance) {
  Box({0, 2, 0});
  Box({0, 2, 0}, 9);
  Box({0, 2, -30});  // behind the camera
  Box({0, 2, 600});  // beyond every quality level's draw distance but the highest
  camera->cullingMask = ~(1 << 9);
  // Pushed well past the far box, which is 610 from the camera, so that the quality's draw
  // distance decides. Level 2 leaves that box out and level 3 lets it in.
  camera->farClipPlane = 2000;
  renderer->SetQuality(2);
  eng.Step();
  EXPECT_EQ(renderer->stats().opaque, 1);
  EXPECT_EQ(renderer->stats().culled, 3);
  renderer->SetQuality(3);
  eng.Step();
  EXPECT_EQ(renderer->stats().opaque, 2);
  EXPECT_EQ(headless->frames(), 2);
}

// The renderer keeps each world box from frame to frame: a box that moves, or whose mesh is reshaped or
// replaced, is culled by where it is now.
TEST_F(RenderTest, CullingFollowsAMovedOrReshapedMesh) {
  MeshRenderer* box = Box({0, 2, 0});
  renderer->SetQuality(2);
  // The steps build on each other, so their order matters: the reshaping starts from a box back in
  // view, and the new mesh replaces one that lies behind the camera.
  const struct {
    const char* change;
    std::function<void()> apply;
    int seen;
  } steps[] = {
      {"in view", [] {}, 1},
      {"moved behind the camera", [&] { box->transform()->SetPosition({0, 2, -30}); }, 0},
      {"moved back", [&] { box->transform()->SetPosition({0, 2, 0}); }, 1},
      {"mesh reshaped to lie behind the camera", [&] {
         // Shifts the vertices from around z 0 to around z -30 while the transform stays put.
         // Positions are written directly, so MarkChanged is the call that announces the edit.
         for (Vector3& p : box->mesh()->positions) p.z -= 30;
         box->mesh()->MarkChanged();
       }, 0},
      {"a new mesh in its place", [&] { box->SetMesh(MakeBox({1, 1, 1})); }, 1},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.change);
    step.apply();
    eng.Step();
    // The second frame has nothing new to notice, so it shows that what the first one stored is
    // still right.
    eng.Step();
    EXPECT_EQ(renderer->stats().opaque, step.seen);
  }
}

TEST_F(RenderTest, TransparentSurfacesAreSortedApartFromOpaqueOnes) {
  Box({0, 2, 0}, 0, "Transparent");
  Box({0, 2, 5}, 0, "Standard");
  eng.Step();
  EXPECT_EQ(renderer->stats().opaque, 1);
  EXPECT_EQ(renderer->stats().transparent, 1);
}

TEST_F(RenderTest, WaterReflectionFollowsItsSwitchAndTheQuality) {
  auto* w = GameObject::Create("Water")->AddComponent<WaterSurface>();
  w->gameObject()->SetLayer(4);
  struct Case {
    bool on;
    int quality;
    int reflections;
  };
  // A reflection needs both the water's switch and a quality that allows it: levels 1 and 2 do,
  // level 0 does not. The water itself is drawn in every row.
  const Case cases[] = {{true, 2, 1}, {false, 2, 0}, {true, 0, 0}, {true, 1, 1}};
  for (const Case& c : cases) {
    w->reflection = c.on;
    renderer->SetQuality(c.quality);
    eng.Step();
    EXPECT_EQ(renderer->stats().water, 1);
    EXPECT_EQ(renderer->stats().reflections, c.reflections) << "on " << c.on << " quality " << c.quality;
  }
}

// The main view and the mirror are counted apart: opaque holds both boxes, while reflected holds
// those whose layer bit is in the mask, with 1 << 9 the box on layer 9 alone.
TEST_F(RenderTest, ReflectionShowsOnlyTheLayersOfItsMask) {
  auto* w = GameObject::Create("Water")->AddComponent<WaterSurface>();
  w->gameObject()->SetLayer(4);
  Box({0, 2, 0}, 9);
  Box({1, 2, 0}, 0);
  w->reflectionMask = 1 << 9;
  eng.Step();
  EXPECT_EQ(renderer->stats().opaque, 2);
  EXPECT_EQ(renderer->stats().reflected, 1);
  w->reflectionMask = ~0;  // the water's own layer still never mirrors itself
  eng.Step();
  EXPECT_EQ(renderer->stats().reflected, 2);
}

TEST_F(RenderTest, RenderersAreDrawnExactlyWhileEnabledInAnActiveObject) {
  MeshRenderer* r = Box({0, 2, 0});
  struct Step {
    const char* what;
    std::function<void()> act;
    int drawn;
  };
  // The steps are cumulative. Destroying the object comes last because r dangles afterwards; the
  // one still drawn is the second renderer.
  const Step steps[] = {
      {"enabled", [] {}, 1},
      {"disabled", [&] { r->SetEnabled(false); }, 0},
      {"enabled again", [&] { r->SetEnabled(true); }, 1},
      {"its object deactivated", [&] { r->gameObject()->SetActive(false); }, 0},
      {"its object active again", [&] { r->gameObject()->SetActive(true); }, 1},
      {"a second renderer", [&] { Box({1, 2, 0}); }, 2},
      {"the first destroyed", [&] { DestroyImmediate(r->gameObject()); }, 1},
  };
  for (const Step& s : steps) {
    s.act();
    eng.Step();
    EXPECT_EQ(renderer->stats().opaque, s.drawn) << s.what;
  }
}

// Turns the fixture's order round: camera and mesh are enabled while there is no renderer, and one
// added later has to pick both up. Even with a null backend it gathers the frame and fills the
// stats.
TEST(RendererService, ComponentsEnabledBeforeTheRendererJoinIt) {
  enginetest::TestEngine eng{""};
  auto* g = GameObject::Create("Camera");
  g->SetTag("MainCamera");
  g->transform()->SetPosition({0, 2, -10});
  auto* camera = g->AddComponent<Camera>();
  auto* box = GameObject::Create("Box");
  box->transform()->SetPosition({0, 2, 0});
  auto* r = box->AddComponent<MeshRenderer>();
  r->SetMesh(MakeBox({1, 1, 1}));
  r->SetSharedMaterial(std::make_shared<Material>());
  EXPECT_EQ(Camera::main(), camera) << "found without a renderer too";
  auto* renderer = eng->AddService(std::make_unique<Renderer>(nullptr));
  eng.Step();
  EXPECT_EQ(Camera::main(), camera);
  EXPECT_EQ(renderer->stats().passes, 1);
  EXPECT_EQ(renderer->stats().opaque, 1);
}

// Depth sets the drawing order, not which camera is main: the second one, at depth -1, comes first
// in the list, yet the one made earlier stays main until it is disabled.
TEST_F(RenderTest, CamerasDrawByDepthAndTheFirstMadeMainCameraIsMain) {
  auto* second = GameObject::Create("Second");
  second->SetTag("MainCamera");
  Camera* later = second->AddComponent<Camera>();
  later->depth = -1;
  EXPECT_EQ(Camera::main(), camera);
  std::vector<Camera*> order = Camera::allCameras();
  ASSERT_EQ(order.size(), 2u);
  EXPECT_EQ(order[0], later);
  camera->SetEnabled(false);
  EXPECT_EQ(Camera::main(), later);
  EXPECT_EQ(Camera::allCameras().size(), 1u);
}

// Ground enters the mirror through reflectGround and other objects through reflectionMask. Bit 14
// matches nothing here, so the first count is the terrain's alone; with reflectGround off too, the
// mirror is empty.
TEST_F(RenderTest, TheWaterMirrorsTheGroundItLiesInWhateverItsMask) {
  auto* w = GameObject::Create("Water")->AddComponent<WaterSurface>();
  w->gameObject()->SetLayer(4);
  auto* ground = GameObject::Create("Ground");
  ground->SetLayer(8);
  ground->transform()->SetPosition({-50, 0, -20});
  auto* terrain = ground->AddComponent<Terrain>();
  terrain->size = {100, 100};
  terrain->resolution = 33;
  terrain->baseHeight = -1;
  terrain->hillHeight = 4;
  terrain->Awake();
  Box({0, 2, 0}, 9);
  w->reflectionMask = 1 << 14;  // neither the ground's layer nor the box's
  eng.Step();
  int groundOnly = renderer->stats().reflected;
  EXPECT_GT(groundOnly, 0) << "the banks";
  w->reflectGround = false;
  eng.Step();
  EXPECT_EQ(renderer->stats().reflected, 0);
  w->reflectionMask = 1 << 9;
  eng.Step();
  EXPECT_EQ(renderer->stats().reflected, 1);
}

TEST(RendererService, TheWaterNeverMirrorsTheLayerNamedWater) {
  // A project whose "Water" is layer 7: the name counts, not the number.
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "render-layers-test";
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "layers.json") << R"({"layers": {"0": "Default", "4": "Boats", "7": "Water"}})";
  enginetest::TestEngine eng{dir.string()};
  ASSERT_TRUE(eng->layers().Load((dir / "layers.json").string()));
  auto* renderer = eng->AddService(std::make_unique<Renderer>(nullptr));
  auto* g = GameObject::Create("Camera");
  g->transform()->SetPosition({0, 2, -10});
  g->AddComponent<Camera>();
  auto* w = GameObject::Create("Water")->AddComponent<WaterSurface>();
  w->gameObject()->SetLayer(7);
  for (int layer : {4, 7}) {
    auto* box = GameObject::Create("Box");
    box->SetLayer(layer);
    box->transform()->SetPosition({static_cast<float>(layer), 2, 0});
    auto* r = box->AddComponent<MeshRenderer>();
    r->SetMesh(MakeBox({1, 1, 1}));
    r->SetSharedMaterial(std::make_shared<Material>());
  }
  eng.Step();
  EXPECT_EQ(renderer->stats().opaque, 2);
  EXPECT_EQ(renderer->stats().reflected, 1) << "the boat's layer 4 is mirrored, the water's layer 7 is not";
  std::filesystem::remove_all(dir);
}

// Both boxes are about 110 from the camera, but one is 1 wide and the other 0.05, a twentieth. The
// camera draws both, so the missing one is dropped by the mirror's own size limit.
TEST_F(RenderTest, TheMirrorLeavesOutWhatWouldBeTooSmallToSee) {
  auto* w = GameObject::Create("Water")->AddComponent<WaterSurface>();
  w->gameObject()->SetLayer(4);
  camera->farClipPlane = 2000;
  MeshRenderer* pebble = Box({0, 0.5f, 100});
  pebble->transform()->SetLocalScale({0.05f, 0.05f, 0.05f});
  Box({0, 2, 100});
  renderer->SetQuality(2);
  eng.Step();
  EXPECT_EQ(renderer->stats().opaque, 2) << "the camera still sees both";
  EXPECT_EQ(renderer->stats().reflected, 1) << "a 5 cm pebble 100 m away is under a pixel of the mirror";
}

TEST_F(RenderTest, AFrameAllocatesNothingOnceItsListsHaveGrown) {
  auto* w = GameObject::Create("Water")->AddComponent<WaterSurface>();
  w->gameObject()->SetLayer(4);
  for (int i = 0; i < 50; ++i) Box({static_cast<float>(i % 10) - 5.0f, 1.0f + static_cast<float>(i / 10), 5});
  auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
  line->SetPositions({{0, 1, 0}, {1, 2, 3}, {2, 1, 6}});
  auto* spray = GameObject::Create("Spray")->AddComponent<ParticleSystem>();
  spray->Emit(40);
  // The first frames let the renderer's lists grow to what this scene needs; counting from the
  // start would record that growth.
  eng.Frames(3);
  long made = rendertest::CountAllocations([&] { renderer->Render(); });
  // A frame with nothing in it would also allocate nothing, so these counts show that mirror, line
  // and particles took part.
  EXPECT_GT(renderer->stats().reflected, 0);
  EXPECT_EQ(renderer->stats().lines, 1);
  EXPECT_GT(renderer->stats().particles, 0);
  EXPECT_EQ(made, 0) << "gathering and sorting a frame reuses the last frame's memory";
}

TEST(Materials, AlikeLooksAreFoundWhateverInstanceHoldsThem) {
  MaterialDesc desc;
  desc.colors.push_back({"_Color", Color{0.3f, 0.6f, 0.2f, 1}});
  desc.floats.push_back({"_Glossiness", 0.1f});
  auto a = desc.Build(), b = desc.Build();
  EXPECT_NE(a, b);
  EXPECT_TRUE(a->SameLook(*b));
  EXPECT_EQ(a->lookKey(), b->lookKey());
  struct Change {
    const char* what;
    std::function<void(Material&)> apply;
  };
  const Change changes[] = {
      {"colour", [](Material& m) { m.SetColor("_Color", Color::red()); }},
      {"float", [](Material& m) { m.SetFloat("_Glossiness", 0.5f); }},
      {"new property", [](Material& m) { m.SetColor("_EmissionColor", Color::yellow()); }},
      {"shader", [](Material& m) { m.SetShader("Unlit"); }},
  };
  for (const Change& c : changes) {
    auto changed = a->Clone();
    EXPECT_TRUE(changed->SameLook(*a)) << c.what;
    c.apply(*changed);
    EXPECT_FALSE(changed->SameLook(*a)) << c.what;
    EXPECT_NE(changed->lookKey(), a->lookKey()) << c.what;
  }
}

// Equal descriptions get the same mesh object, so writing to its vertices would show wherever that
// shape is used. A height of 1.6 asks for another mesh, with a half extent of 0.8.
TEST(ProceduralMesh, EqualShapesShareOneMesh) {
  MeshShape reed;
  reed.shape = "cylinder";
  reed.radius = 0.035f;
  reed.height = 1.9f;
  reed.segments = 5;
  MeshShape shorter = reed;
  shorter.height = 1.6f;
  auto first = reed.Build();
  EXPECT_EQ(reed.Build(), first);
  EXPECT_NE(shorter.Build(), first);
  EXPECT_NEAR(shorter.Build()->bounds().extents.y, 0.8f, 1e-4f);
}

TEST(Window, AWindowLargerThanTheDisplayIsShrunkToFit) {
  struct Case {
    Vector2Int asked, display, opens;
  };
  // An oversized window is scaled by the smaller of the two ratios, which keeps its proportions.
  // For 1920 x 1080 on 1280 x 1024 they are 0.67 and 0.95, and 0.67 gives 1280 x 720. A window
  // that fits is not enlarged, and a display of 0 x 0 leaves the size as asked.
  const Case cases[] = {
      {{1280, 720}, {1920, 1080}, {1280, 720}},
      {{1280, 720}, {1280, 720}, {1280, 720}},
      {{1920, 1080}, {1280, 1024}, {1280, 720}},
      {{1280, 720}, {800, 600}, {800, 450}},
      {{1000, 2000}, {1920, 1000}, {500, 1000}},
      {{1280, 720}, {0, 0}, {1280, 720}},
  };
  for (const Case& c : cases) {
    Vector2Int got = FitToDisplay(c.asked, c.display);
    EXPECT_EQ(got.x, c.opens.x) << c.asked.x << "x" << c.asked.y << " on " << c.display.x << "x" << c.display.y;
    EXPECT_EQ(got.y, c.opens.y) << c.asked.x << "x" << c.asked.y << " on " << c.display.x << "x" << c.display.y;
  }
}

TEST_F(RenderTest, MaterialInstancesCopyOnceAndSwapsRestore) {
  auto shared = std::make_shared<Material>("Standard");
  shared->SetColor("_Color", Color::red());
  MeshRenderer* a = Box({0, 0, 0});
  MeshRenderer* b = Box({0, 0, 0});
  a->SetSharedMaterial(shared);
  b->SetSharedMaterial(shared);
  Material* own = a->material();
  EXPECT_EQ(a->material(), own);
  own->SetColor("_EmissionColor", Color::yellow());
  EXPECT_FALSE(shared->HasProperty("_EmissionColor"));
  EXPECT_EQ(b->sharedMaterial(), shared);

  auto ghost = std::make_shared<Material>("UnlitTransparent");
  a->SwapMaterials(ghost);
  a->SwapMaterials(ghost);  // a second swap keeps the first originals
  EXPECT_EQ(a->sharedMaterial(), ghost);
  // Had the second swap saved what it found, the ghost would come back here. What returns is a's
  // own copy, edit included.
  a->RestoreMaterials();
  EXPECT_EQ(a->material(), own);
  EXPECT_EQ(own->GetColor("_EmissionColor"), Color::yellow());
  EXPECT_EQ(own->GetColor("_Missing", Color::black()), Color::black());
}

// The headless backend has no picture to give, yet the request is closed within the step: the
// callback gets false and nothing stays pending. result starts as true, so a false must come from
// the callback.
TEST_F(RenderTest, ScreenshotWithoutAPictureFailsCleanly) {
  bool called = false, result = true;
  renderer->RequestScreenshot("/tmp/never-written.png", [&](bool ok) {
    called = true;
    result = ok;
  });
  eng.Step();
  EXPECT_TRUE(called);
  EXPECT_FALSE(result);
  EXPECT_FALSE(renderer->screenshotPending());
}

// Each particle lives exactly one second and 100 are born per second, which makes the counts below
// predictable. The clearing Stop removes whatever may have started before these settings were
// made.
class ParticleTest : public RenderTest {
 protected:
  ParticleSystem* ps = nullptr;
  void SetUp() override {
    RenderTest::SetUp();
    auto* g = GameObject::Create("Rain");
    ps = g->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->startLifetime = {1, 1};
    ps->SetRateOverTime(100);
    ps->Stop(ParticleSystem::StopBehavior::StopEmittingAndClear);
  }
};

TEST_F(ParticleTest, PlayStopAndLiveCount) {
  EXPECT_FALSE(ps->isPlaying());
  ps->Play();
  eng.Frames(10, 0.05);  // half a second at 100 a second
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_TRUE(ps->isEmitting());
  EXPECT_NEAR(ps->particleCount(), 50, 2);
  ps->Stop();
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_TRUE(ps->isPlaying());  // until the last particle dies
  eng.Frames(21, 0.05);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());

  ps->Play();
  eng.Step(0.1);
  // The new rate applies from here on, not to time already played: 0.1 s at 100 plus 0.1 s at 1000
  // makes 110, not 200.
  ps->SetRateOverTime(1000);
  eng.Step(0.1);
  EXPECT_NEAR(ps->particleCount(), 110, 2);
  ps->Stop(ParticleSystem::StopBehavior::StopEmittingAndClear);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
}

// The burst comes whole in the first step. At time scale 0, fifty steps of 0.05 s would be 2.5 s,
// well over a lifetime, yet none dies; back at 1, thirty steps make 1.5 s.
TEST_F(ParticleTest, OneShotBurstEndsOnItsOwnAndStandsStillAtTimeScaleZero) {
  ps->looping = false;
  ps->duration = 0.2f;
  ps->burstCount = 30;
  ps->SetRateOverTime(0);
  ps->Play();
  eng.Step(0.05);
  EXPECT_EQ(ps->particleCount(), 30);
  Time::SetTimeScale(0);
  eng.Frames(50, 0.05);
  EXPECT_EQ(ps->particleCount(), 30);
  Time::SetTimeScale(1);
  eng.Frames(30, 0.05);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
}

// The same seed is set twice, so the value drawn after the effect equals the first only if
// emission takes nothing from the game's sequence. The particle count proves that something was
// emitted.
TEST_F(ParticleTest, EffectsLeaveTheGameRandomSequenceAlone) {
  Random::InitState(42);
  float expected = Random::value();
  Random::InitState(42);
  ps->Play();
  eng.Frames(5, 0.05);
  EXPECT_GT(ps->particleCount(), 0);
  EXPECT_EQ(Random::value(), expected);
}

// 0.1 s at 20000 a second makes about 2000 particles. The cap limits drawing, not simulation, and
// the lower bound of half the cap catches thinning that goes too far.
TEST_F(ParticleTest, DrawnParticlesKeepToTheQualityCap) {
  ps->maxParticles = 100000;
  ps->SetRateOverTime(20000);
  ps->transform()->SetPosition({0, 2, 0});
  ps->Play();
  renderer->SetQuality(0);
  eng.Step(0.1);
  EXPECT_GT(ps->particleCount(), QualityLevelOf(0).particleCap);
  EXPECT_LE(renderer->stats().particles, QualityLevelOf(0).particleCap);
  EXPECT_GT(renderer->stats().particles, QualityLevelOf(0).particleCap / 2);
}

TEST_F(ParticleTest, SystemsOutOfViewDrawNothing) {
  ps->transform()->SetPosition({0, 2, -40});  // behind the camera
  ps->Emit(50);
  auto* seen = GameObject::Create("Seen")->AddComponent<ParticleSystem>();
  seen->playOnAwake = false;
  seen->transform()->SetPosition({0, 2, 0});
  seen->Emit(50);
  renderer->SetQuality(0);
  eng.Step();
  EXPECT_EQ(renderer->stats().particles, 50);
  EXPECT_EQ(renderer->stats().transparent, 1);
}

}  // namespace

namespace {

// Component types are registered first, so that the scene file can name them. Loading and
// test-building the document before the scene gives a readable error where LoadScene would only
// return an invalid scene.
TEST(HeadlessServices, TestSceneRunsWithTheSameStateAsInAWindow) {
  enginetest::TestEngine eng;
  RegisterAllComponents();
  ServiceOptions options;
  options.contentDir = FISHING_DATA_DIR;
  Services s = InstallHeadlessServices(*eng.engine, options);
  ASSERT_TRUE(s.input && s.renderer && s.audio);
  EXPECT_EQ(s.window, nullptr);
  EXPECT_TRUE(s.audio->HasClip("ButtonClick"));
  std::vector<std::string> errors;
  auto doc = eng->templates().LoadFile(enginetest::FixtureData() + "/scenes/RenderTestScene.json", true, errors);
  ASSERT_NE(doc, nullptr) << (errors.empty() ? "" : errors[0]);
  EXPECT_TRUE(BuildForCheck(*doc, errors)) << (errors.empty() ? "" : errors[0]);
  ASSERT_TRUE(eng->scenes().LoadScene("RenderTestScene").IsValid());
  eng.Frames(10);
  const FrameStats& st = s.renderer->stats();
  EXPECT_EQ(st.passes, 1);
  EXPECT_EQ(st.water, 1);
  EXPECT_EQ(st.reflections, 1);
  EXPECT_EQ(st.lines, 1);
  EXPECT_GT(st.particles, 20);
  EXPECT_GE(st.opaque, 4);  // terrain tiles, buoy, float, post
  EXPECT_EQ(st.transparent, 3);  // clouds, spray, line
}

}  // namespace

namespace {
// A picture one pixel wide: red on the top row, blue under it.
TEST(PictureRows, TexturesAndInterfacePicturesKeepTheirOrderWhicheverLoadsFirst) {
  const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / "rows-red-over-blue.png";
  // The writer takes rows as the renderer reads them back, bottom row first.
  ASSERT_TRUE(WritePng(file.string(), {0, 0, 255, 255, 255, 0, 0, 255}, 1, 2));
  engine::Picture picture;
  picture.path = file.string();
  // The second round loads the texture after a decoded picture, the reverse of the first, so a row
  // order that one loader left set would show in the other.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    std::string error;
    auto texture = Texture2D::Load(file.string(), error);
    ASSERT_TRUE(texture) << error;
    // Textures run bottom row first.
    EXPECT_EQ(texture->pixels()[2], 255) << "blue at the bottom";
    // Byte 4 is the red of the second pixel, as byte 2 is the blue of the first. The decoded
    // picture below is the other way up: red at 0, blue at 6.
    EXPECT_EQ(texture->pixels()[4], 255) << "red on top";
    engine::PicturePixels pixels = engine::Resources::LoadPixels(picture);
    ASSERT_EQ(pixels.rgba.size(), 8u);
    EXPECT_EQ(pixels.rgba[0], 255) << "decoded pictures run top row first";
    EXPECT_EQ(pixels.rgba[6], 255);
  }
}
}  // namespace
