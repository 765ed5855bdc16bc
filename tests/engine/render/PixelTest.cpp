// Draws the renderer's test scene through OpenGL in a hidden window (run under Xvfb with Mesa's software
// renderer) and checks what the picture shows.
#include <gtest/gtest.h>

#include <SDL.h>
#include <stb/stb_image.h>

#include <cstdlib>
#include <filesystem>

#include "../core/TestSupport.h"
#include "UiBuild.h"
#include "engine/anim/AnimModule.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralMesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Services.h"
#include "engine/render/WaterSurface.h"
#include "engine/render/ui2d/ImageDrawing.h"
#include "engine/render/ui2d/TextLayout.h"
#include "engine/render/ui2d/UiRenderer.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiModule.h"

using namespace engine;
using namespace engine::render;

namespace {

constexpr int kWidth = 640, kHeight = 360;

struct Picture {
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  Color At(int x, int y) const {
    size_t i = (static_cast<size_t>(std::clamp(y, 0, h - 1)) * w + std::clamp(x, 0, w - 1)) * 4;
    return {rgba[i] / 255.0f, rgba[i + 1] / 255.0f, rgba[i + 2] / 255.0f, 1};
  }
  // The mean colour of a square around a point.
  Color Mean(Vector2 p, int radius = 3) const {
    Color sum{0, 0, 0, 0};
    int n = 0;
    for (int y = -radius; y <= radius; ++y)
      for (int x = -radius; x <= radius; ++x, ++n) sum = sum + At(static_cast<int>(p.x) + x, static_cast<int>(p.y) + y);
    return sum * (1.0f / static_cast<float>(n));
  }
  int CountBright(Rect r) const {
    int n = 0;
    for (int y = static_cast<int>(r.yMin()); y < static_cast<int>(r.yMax()); ++y)
      for (int x = static_cast<int>(r.xMin()); x < static_cast<int>(r.xMax()); ++x) {
        Color c = At(x, y);
        if (c.r > 0.85f && c.g > 0.85f && c.b > 0.85f) ++n;
      }
    return n;
  }
};

float Difference(Color a, Color b) { return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b); }

const Rect kPanel{20, 20, 300, 70};
const Rect kLabel{95, 30, 215, 50};

class PixelTest : public ::testing::Test {
 protected:
  enginetest::TestEngine eng;
  Services services;
  Camera* camera = nullptr;
  WaterSurface* water = nullptr;

  void SetUp() override {
    RegisterAllComponents();
    ServiceOptions options;
    options.contentDir = enginetest::FixtureData();
    options.window = {"pixel test", kWidth, kHeight, false, false, true};
    options.sound = false;
    options.quality = 2;
    std::string error;
    ASSERT_TRUE(InstallWindowServices(*eng.engine, options, services, error)) << error << " (run under xvfb-run)";
    ASSERT_TRUE(eng->scenes().LoadScene("RenderTestScene").IsValid());
    camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    water = eng->world().FindObjectOfType<WaterSurface>();
    ASSERT_NE(water, nullptr);
    auto spot = Texture2D::MakeSoftDot(32);
    // The canvas of the scene: a panel, a filled image and a text label.
    services.renderer->AddOverlay(0, [this, spot](DrawList2D& list, Vector2Int) {
      list.AddRect(kPanel, Color{0.08f, 0.12f, 0.3f, 0.9f});
      ImageStyle fill;
      fill.type = ImageStyle::Type::Filled;
      fill.fillAmount = 0.75f;
      fill.color = {1, 0.55f, 0.1f, 1};
      DrawImage(list, {30, 30, 50, 50}, fill, nullptr);
      TextStyle style;
      style.size = 30;
      style.valign = TextStyle::VAlign::Middle;
      GlyphAtlas& glyphs = services.renderer->glyphs();
      DrawText(list, LayoutText(glyphs, {{"Fishing 42", Color::white()}}, kLabel, style), glyphs.texture());
    });
  }

  Picture Frame(int frames = 3) {
    eng.Frames(frames);
    Picture p;
    EXPECT_TRUE(services.renderer->backend().ReadPixels(p.rgba, p.w, p.h));
    return p;
  }
  Vector2 Screen(Vector3 world) const {
    Vector3 s = camera->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
};

TEST_F(PixelTest, SkyWaterLabelAndReflection) {
  Picture on = Frame(4);
  ASSERT_EQ(on.w, kWidth);
  ASSERT_EQ(on.h, kHeight);

  Color sky = on.Mean({kWidth * 0.5f, kHeight - 8.0f});
  Color waterFar = on.Mean(Screen({-8, 0, 30}));
  EXPECT_GT(sky.b, sky.r) << "the sky is blue";
  EXPECT_GT(sky.r + sky.g + sky.b, 1.2f) << "and bright";
  EXPECT_GT(Difference(sky, waterFar), 0.15f) << "the water does not look like the sky";
  EXPECT_GT(waterFar.b + waterFar.g, waterFar.r * 1.5f) << "water is blue-green";

  // White letters on the dark panel, none on the panel beside them.
  EXPECT_GT(on.CountBright(kLabel), 150);
  EXPECT_EQ(on.CountBright({kPanel.x + 2, kPanel.y + 2, 6, kPanel.height - 4}), 0);
  // Three quarters of the image are filled, clockwise from the bottom: all but the bottom-right quarter.
  Color filled = on.Mean({42, 68}, 2), empty = on.Mean({68, 42}, 2);
  EXPECT_GT(filled.r, 0.8f);
  EXPECT_LT(filled.b, 0.3f);
  EXPECT_LT(empty.r, 0.3f);

  // The red buoy shows in the water under it while the reflection is on.
  Vector2 mirrored = Screen({0, -1.0f, 4});
  Color reflected = on.Mean(mirrored);
  water->reflection = false;
  Picture off = Frame(1);
  Color plain = off.Mean(mirrored);
  EXPECT_GT((reflected.r - reflected.b) - (plain.r - plain.b), 0.1f) << "the buoy's reflection is red";
  int changed = 0;
  for (int y = 0; y < static_cast<int>(Screen({0, 0, 6}).y); y += 4)
    for (int x = 0; x < kWidth; x += 4)
      if (Difference(on.At(x, y), off.At(x, y)) > 0.06f) ++changed;
  EXPECT_GT(changed, 100) << "switching the reflection off changes the water";
  // The sky does not change with it.
  EXPECT_LT(Difference(sky, off.Mean({kWidth * 0.5f, kHeight - 8.0f})), 0.05f);
}

TEST_F(PixelTest, ScreenshotWritesThePictureAsPng) {
  std::string path = std::string(FISHING_BINARY_DIR) + "/pixel-test-shot.png";
  std::filesystem::remove(path);
  bool ok = false;
  services.renderer->RequestScreenshot(path, [&](bool r) { ok = r; });
  Picture p = Frame(1);
  ASSERT_TRUE(ok);
  int w = 0, h = 0, n = 0;
  stbi_set_flip_vertically_on_load(1);
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(w, kWidth);
  EXPECT_EQ(h, kHeight);
  // The file holds the same picture, bottom row first once flipped back.
  EXPECT_EQ(std::vector<uint8_t>(data, data + 4 * w * h), p.rgba);
  stbi_image_free(data);
}

TEST_F(PixelTest, WindowKeysAndClosing) {
  // F12 writes a screenshot into the working folder.
  auto before = std::filesystem::directory_iterator(".");
  int shotsBefore = 0;
  for (auto& e : before) shotsBefore += e.path().filename().string().starts_with("screenshot-") ? 1 : 0;
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_F12;
  SDL_PushEvent(&key);
  Frame(2);
  int shotsAfter = 0;
  for (auto& e : std::filesystem::directory_iterator(".")) {
    if (!e.path().filename().string().starts_with("screenshot-")) continue;
    ++shotsAfter;
    std::filesystem::remove(e.path());
  }
  EXPECT_EQ(shotsAfter, shotsBefore + 1);

  // Closing the window runs the game's quit callbacks, then stops the run.
  bool callbackRan = false, quitWhenCalled = true;
  eng->OnQuit([&] {
    callbackRan = true;
    quitWhenCalled = eng->quitRequested();
  });
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  Frame(1);
  EXPECT_TRUE(callbackRan);
  EXPECT_FALSE(quitWhenCalled);
  EXPECT_TRUE(eng->quitRequested());
}

TEST_F(PixelTest, EveryQualityLevelDraws) {
  for (int q = 0; q <= 3; ++q) {
    services.renderer->SetQuality(q);
    Picture p = Frame(1);
    Color sky = p.Mean({kWidth * 0.5f, kHeight - 8.0f});
    EXPECT_GT(sky.b, sky.r) << "quality " << q;
    EXPECT_GT(p.CountBright(kLabel), 150) << "quality " << q;
  }
}

TEST_F(PixelTest, AlikeSurfacesTakeOneCallAndAStillShadowIsNotDrawnAgain) {
  services.renderer->SetQuality(2);
  Frame(3);
  BackendStats before = services.renderer->backend().lastFrame();
  // Thirty copies of one template: one shape, each with its own instance of one look.
  MeshShape shape;
  shape.shape = "box";
  shape.size = {0.4f, 0.4f, 0.4f};
  MaterialDesc look;
  look.colors.push_back({"_Color", Color{0.9f, 0.1f, 0.1f, 1}});
  std::vector<GameObject*> posts;
  Vector3 ahead = camera->transform()->position() + camera->transform()->forward() * 8.0f;
  for (int i = 0; i < 30; ++i) {
    auto* g = GameObject::Create("Post");
    g->transform()->SetPosition(ahead + Vector3{static_cast<float>(i % 6) - 2.5f, static_cast<float>(i / 6) * 0.5f - 1.0f, 0});
    auto* r = g->AddComponent<MeshRenderer>();
    r->SetMesh(shape.Build());
    r->SetSharedMaterial(look.Build());
    posts.push_back(g);
  }
  // A surface counts as standing still after two frames in one place; the kept map is made after that.
  Picture p = Frame(5);
  BackendStats after = services.renderer->backend().lastFrame();
  EXPECT_GE(after.instances - before.instances, 30);
  // One call in the picture, one in the mirror if they show there, none in the kept shadow.
  EXPECT_LE(after.drawCalls - before.drawCalls, 2);
  Color post = p.Mean(Screen(posts[14]->transform()->position()), 1);
  EXPECT_GT(post.r, post.g + 0.2f) << "the copies are drawn, in their own colour";
  EXPECT_EQ(after.shadowCasterCalls, 0) << "nothing moved: the shadow map is kept";

  posts[0]->transform()->SetPosition(ahead + Vector3{0, 2, 0});
  Frame(1);
  EXPECT_GT(services.renderer->backend().lastFrame().shadowCasterCalls, 0) << "a moved caster draws its shadow";
  Frame(5);
  EXPECT_EQ(services.renderer->backend().lastFrame().shadowCasterCalls, 0) << "once it stands still again, kept";
}

TEST_F(PixelTest, MultisamplingFromQualityTwoUp) {
  for (int q = 0; q <= 3; ++q) {
    services.renderer->SetQuality(q);
    Frame(1);
    int samples = services.renderer->backend().lastFrame().samples;
    if (q < 2) EXPECT_EQ(samples, 1) << "quality " << q;
    else EXPECT_GT(samples, 1) << "quality " << q;
  }
}

// The interface through its adapter, on a black screen (no camera), written to a PNG file and read back.
class UiPixelTest : public ::testing::Test {
 protected:
  enginetest::TestEngine eng{FISHING_DATA_DIR};
  Services services;

  void SetUp() override {
    anim::RegisterComponents();
    ui::RegisterComponents();
    RegisterAllComponents();
    ServiceOptions options;
    options.window = {"interface pixel test", kWidth, kHeight, false, false, true};
    options.sound = false;
    std::string error;
    ASSERT_TRUE(InstallWindowServices(*eng.engine, options, services, error)) << error << " (run under xvfb-run)";
    anim::Install(*eng.engine);
    ui::Install(*eng.engine);
    ASSERT_NE(InstallUiRenderer(*eng.engine), nullptr);
  }

  Picture Shot(const std::string& name) {
    std::string path = std::string(FISHING_BINARY_DIR) + "/" + name;
    std::filesystem::remove(path);
    bool ok = false;
    services.renderer->RequestScreenshot(path, [&](bool r) { ok = r; });
    eng.Frames(2);
    Picture p;
    EXPECT_TRUE(ok);
    stbi_set_flip_vertically_on_load(1);
    int n = 0;
    unsigned char* data = stbi_load(path.c_str(), &p.w, &p.h, &n, 4);
    if (!data) return p;
    p.rgba.assign(data, data + 4 * p.w * p.h);
    stbi_image_free(data);
    return p;
  }
};

TEST_F(UiPixelTest, ImagesFillsTextAndAMaskedScrollView) {
  // Canvas units are three times the 640 x 360 screen's pixels.
  const Color background{0.1f, 0.15f, 0.35f, 1}, orange{1, 0.55f, 0.1f, 1}, green{0.1f, 0.9f, 0.2f, 1};
  GameObject* canvas = uibuild::Canvas();
  uibuild::Image(canvas, {0, 0, 1920, 1080}, background);
  // A quarter of a radial fill from the top, clockwise: the top-right quarter of (40, 180, 120, 120).
  ui::Image* fill = uibuild::Image(canvas, {120, 540, 360, 360}, orange);
  fill->SetType(ui::Image::Type::Filled);
  fill->SetFillMethod(ui::Image::FillMethod::Radial360);
  fill->SetFillOrigin(2);
  fill->SetFillAmount(0.25f);
  // A sprite from the atlas: a white disc in (40, 40, 100, 100).
  uibuild::Image(canvas, {120, 120, 300, 300}, Color::white())->SetSprite("UI/Circle");
  // A label in (200, 240, 400, 40) with a red word.
  auto* label = uibuild::Box(canvas, {600, 720, 1200, 120})->AddComponent<ui::Text>();
  label->SetFontSize(60);
  label->SetText("Fish <color=#FF3030>red</color> bait");
  // A scroll view in (400, 40, 200, 120) whose content reaches 100 pixels beyond either side.
  GameObject* view = uibuild::Box(canvas, {1200, 120, 600, 360});
  view->AddComponent<ui::RectMask>();
  auto* scroll = view->AddComponent<ui::ScrollRect>();
  scroll->movementType = ui::ScrollRect::MovementType::Unrestricted;
  ui::Image* content = uibuild::Image(view, {-300, -720, 1200, 1080}, green);
  scroll->SetContent(content->rectTransform());

  Picture p = Shot("ui-pixel-test.png");
  ASSERT_EQ(p.w, kWidth);
  ASSERT_EQ(p.h, kHeight);
  auto near = [](Color a, Color b) { return Difference(a, b) < 0.08f; };
  EXPECT_TRUE(near(p.Mean({600, 300}), background)) << "the background panel covers the screen";

  EXPECT_TRUE(near(p.Mean({130, 270}, 2), orange)) << "the filled quarter";
  for (Vector2 empty : {Vector2{70, 270}, Vector2{70, 210}, Vector2{130, 210}})
    EXPECT_TRUE(near(p.Mean(empty, 2), background)) << "no fill at " << empty.x << ", " << empty.y;

  EXPECT_TRUE(near(p.Mean({90, 90}, 2), Color::white())) << "the disc's middle";
  EXPECT_TRUE(near(p.Mean({43, 43}, 1), background)) << "its square's corner stays clear";

  int inked = 0, red = 0;
  for (int y = 240; y < 280; ++y)
    for (int x = 200; x < 600; ++x) {
      Color c = p.At(x, y);
      if (Difference(c, background) > 0.3f) ++inked;
      if (c.r > 0.7f && c.g < 0.4f && c.b < 0.4f) ++red;
    }
  EXPECT_GT(inked, 150) << "letters in the label's rectangle";
  EXPECT_GT(red, 20) << "the red run";
  int outside = 0;
  for (int y = 200; y < 235; ++y)
    for (int x = 200; x < 600; ++x) outside += Difference(p.At(x, y), background) > 0.3f ? 1 : 0;
  EXPECT_EQ(outside, 0) << "nothing under the label";

  EXPECT_TRUE(near(p.Mean({500, 100}), green)) << "the content inside its view";
  EXPECT_TRUE(near(p.Mean({390, 100}, 2), background)) << "clipped on the left";
  EXPECT_TRUE(near(p.Mean({610, 100}, 2), background)) << "clipped on the right";
  EXPECT_TRUE(near(p.Mean({500, 170}, 2), background)) << "clipped above";
}

// A camera that draws into a target shows in the interface image that names it, its clear background
// letting the panel under the image show through; the screen's own picture is not drawn over.
TEST_F(UiPixelTest, ACamerasTargetShowsInAnImage) {
  const Color panel{0.1f, 0.15f, 0.35f, 1}, red{0.9f, 0.1f, 0.1f, 1};
  GameObject* canvas = uibuild::Canvas();
  uibuild::Image(canvas, {0, 0, 1920, 1080}, panel);
  // The view: a red box far from the world's middle, half the width of the camera's picture.
  GameObject* box = GameObject::Create("Box");
  box->transform()->SetPosition({0, -500, 0});
  auto* r = box->AddComponent<MeshRenderer>();
  r->SetMesh(MakeBox({1, 1, 1}));
  auto m = std::make_shared<Material>("Unlit");
  m->SetColor("_Color", red);
  r->SetSharedMaterial(m);
  GameObject* eye = GameObject::Create("PreviewCamera");
  eye->transform()->SetPosition({0, -500, -2});
  auto* camera = eye->AddComponent<Camera>();
  camera->targetTexture = "Preview";
  camera->targetSize = {256, 256};
  camera->clearFlags = Camera::ClearFlags::SolidColor;
  camera->backgroundColor = Color::clear();
  camera->fieldOfView = 53.13f;  // two units across at the box
  // The image in (200, 100, 200, 200) of the screen: the box in its middle half.
  uibuild::Image(canvas, {600, 300, 600, 600}, Color::white())->renderTexture = "Preview";

  Picture p = Shot("ui-target-test.png");
  auto near = [](Color a, Color b) { return Difference(a, b) < 0.1f; };
  EXPECT_TRUE(near(p.Mean({300, 200}), red)) << "the box in the image's middle";
  EXPECT_TRUE(near(p.Mean({215, 115}, 2), panel)) << "the target's clear corner shows the panel";
  EXPECT_TRUE(near(p.Mean({100, 300}), panel)) << "outside the image the screen has no box";
}

// The shaders keep to OpenGL ES 3.0, so a phone build can take them as they are.
TEST(Shaders, BuildUnderOpenGlEs3) {
  std::string error;
  WindowConfig config{"es check", 64, 64, false, false, true, true};
  auto window = Window::Create(config, error);
  ASSERT_TRUE(window) << error;
  EXPECT_TRUE(BuildShaders(true, error)) << error;
}

}  // namespace
