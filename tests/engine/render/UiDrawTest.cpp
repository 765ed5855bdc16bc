// The interface as the renderer draws it, without GL: what the overlay puts in the 2D draw list.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "../core/TestSupport.h"
#include "UiBuild.h"
#include "engine/anim/AnimModule.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Services.h"
#include "engine/render/ui2d/SpritePainter.h"
#include "engine/render/ui2d/UiRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiSystem.h"

using namespace engine;
using namespace engine::render;

namespace {

// The triangles of a draw list that pass a test on their first vertex.
struct Drawn {
  float area = 0;
  Vector2 centroid;
  Rect bounds;
  int triangles = 0;
  size_t firstVertex = SIZE_MAX;
  std::shared_ptr<Texture2D> texture;

  // A triangle is picked by its first vertex alone, which suits shapes of one colour. With no
  // match, area and triangles stay 0, bounds keeps its default and firstVertex stays SIZE_MAX. The
  // texture is that of the last match.
  static Drawn Of(const DrawList2D& list, const std::function<bool(const Vertex2D&)>& pick) {
    Drawn d;
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    Vector2 weighted;
    const auto& v = list.vertices();
    const auto& idx = list.indices();
    for (const DrawCommand2D& c : list.commands())
      for (uint32_t i = c.firstIndex; i + 3 <= c.firstIndex + c.indexCount; i += 3) {
        const Vertex2D& a = v[idx[i]];
        if (!pick(a)) continue;
        Vector2 p = a.position, q = v[idx[i + 1]].position, r = v[idx[i + 2]].position;
        // Half the cross product of two edges, made positive so that the winding does not matter:
        // (0, 0), (200, 0), (0, 100) gives 20000 / 2 = 10000 square pixels.
        float area = std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
        d.area += area;
        // A triangle's centre is a third of the sum of its corners. Weighting it by area makes the
        // centroid independent of how a shape is cut into triangles.
        weighted = weighted + (p + q + r) * (area / 3.0f);
        for (Vector2 k : {p, q, r}) {
          x0 = std::min(x0, k.x), y0 = std::min(y0, k.y), x1 = std::max(x1, k.x), y1 = std::max(y1, k.y);
        }
        d.firstVertex = std::min<size_t>(d.firstVertex, idx[i]);
        d.texture = c.texture;
        ++d.triangles;
      }
    if (d.area > 0) d.centroid = weighted / d.area;
    if (d.triangles) d.bounds = {x0, y0, x1 - x0, y1 - y0};
    return d;
  }
};

// Alpha counts as much as the other channels. The default of 0.02 is about 5 steps of 255, so a
// colour that went through 8 bits still matches: 0.5 stored as 128 comes back as 0.502.
bool Near(Color a, Color b, float tolerance = 0.02f) {
  return std::fabs(a.r - b.r) < tolerance && std::fabs(a.g - b.g) < tolerance && std::fabs(a.b - b.b) < tolerance &&
         std::fabs(a.a - b.a) < tolerance;
}
auto Colored(Color c) {
  return [c](const Vertex2D& v) { return Near(v.color, c); };
}

void ExpectRect(const Rect& got, const Rect& want, float tolerance = 0.01f) {
  EXPECT_NEAR(got.x, want.x, tolerance);
  EXPECT_NEAR(got.y, want.y, tolerance);
  EXPECT_NEAR(got.width, want.width, tolerance);
  EXPECT_NEAR(got.height, want.height, tolerance);
}

// A 640 x 360 screen under canvases made for 1920 x 1080: one canvas unit is a third of a pixel.
constexpr float kScale = 1.0f / 3.0f;

class UiDrawTest : public ::testing::Test {
 protected:
  enginetest::TestEngine eng{FISHING_DATA_DIR};
  Services services;
  ui::UiSystem* ui = nullptr;
  UiRenderer* drawer = nullptr;

  // Component types are registered before any object is made, and the interface renderer is
  // installed last, once the services and the interface it draws are there. The check at the end
  // stops a test before it would use a null drawer.
  void SetUp() override {
    anim::RegisterComponents();
    ui::RegisterComponents();
    RegisterAllComponents();
    ServiceOptions o;
    o.headlessSize = {640, 360};
    services = InstallHeadlessServices(*eng.engine, o);
    anim::Install(*eng.engine);
    ui::Install(*eng.engine);
    drawer = InstallUiRenderer(*eng.engine);
    ui = eng->GetService<ui::UiSystem>();
    ASSERT_NE(drawer, nullptr);
  }

  GameObject* Canvas(int sortingOrder = 0) { return uibuild::Canvas(sortingOrder); }
  GameObject* Box(GameObject* parent, float x, float y, float w, float h) { return uibuild::Box(parent, {x, y, w, h}); }
  ui::Image* ImageBox(GameObject* parent, Rect r, Color c) { return uibuild::Image(parent, r, c); }
  // Fills a list of its own without stepping the engine, so a test can change an element and look
  // at the result at once.
  DrawList2D Draw() {
    DrawList2D list;
    drawer->Draw(list, {640, 360});
    return list;
  }
};

TEST_F(UiDrawTest, ImagesLandOnTheirScreenRectanglesWithTheirSpritesAndGroupAlpha) {
  auto* canvas = Canvas();
  ui::Image* plain = ImageBox(canvas, {300, 150, 600, 300}, {1, 0, 0, 1});
  // The group's alpha multiplies into the vertex colour, so the quad is found below as red with an
  // alpha of 0.5.
  plain->gameObject()->AddComponent<ui::CanvasGroup>()->SetAlpha(0.5f);
  ui::Image* circle = ImageBox(canvas, {0, 600, 300, 300}, {0, 1, 0, 1});
  circle->SetSprite("UI/Circle");

  DrawList2D list = Draw();
  Drawn red = Drawn::Of(list, Colored({1, 0, 0, 0.5f}));
  // A third of each canvas number: (300, 150, 600, 300) becomes (100, 50, 200, 100), with y
  // counted from the bottom of the screen.
  ExpectRect(red.bounds, {100, 50, 200, 100});
  EXPECT_EQ(red.texture, nullptr);  // a plain colour quad

  Drawn green = Drawn::Of(list, Colored({0, 1, 0, 1}));
  ExpectRect(green.bounds, {0, 200, 100, 100});
  ASSERT_EQ(green.texture, drawer->atlas().texture());
  // Its texture coordinates are the sprite's part of the atlas.
  Rect uv = drawer->atlas().UvOf(*circle->sprite());
  float u0 = 1, u1 = 0, v0 = 1, v1 = 0;
  // The four corners of the quad stand one after another in the vertex list, starting at the first
  // one found.
  for (size_t i = green.firstVertex; i < green.firstVertex + 4; ++i) {
    const Vertex2D& v = list.vertices()[i];
    u0 = std::min(u0, v.uv.x), u1 = std::max(u1, v.uv.x), v0 = std::min(v0, v.uv.y), v1 = std::max(v1, v.uv.y);
  }
  ExpectRect({u0, v0, u1 - u0, v1 - v0}, uv, 1e-5f);

  // The renderer's frame draws the same through its overlay.
  eng.Step();
  EXPECT_EQ(services.renderer->stats().overlayTriangles, static_cast<int>(list.indices().size() / 3));
  EXPECT_EQ(drawer->stats().images, 2);
}

// A picture sprite is drawn from its own texture, the picture at its own size, not from the atlas; a
// sprite naming a picture there is not shows the fallback.
TEST_F(UiDrawTest, PictureSpritesDrawTheirOwnPicture) {
  eng->AddService(std::make_unique<Resources>(std::string(FISHING_DATA_DIR) + "/pictures"));
  auto* canvas = Canvas();
  ImageBox(canvas, {0, 0, 900, 360}, {1, 0, 1, 1})->SetSprite("Locations/HomeLocationScene");
  auto missing = std::make_shared<ui::Sprite>();
  missing->name = "Made/Missing";
  missing->shape = "picture";
  missing->picture = "Nowhere/Nothing";
  ImageBox(canvas, {900, 0, 300, 300}, {0, 1, 1, 1})->SetSprite(missing);

  DrawList2D list = Draw();
  Drawn picture = Drawn::Of(list, Colored({1, 0, 1, 1}));
  ASSERT_NE(picture.texture, nullptr);
  EXPECT_NE(picture.texture, drawer->atlas().texture());
  // The picture's own size, though on screen it covers only 300 by 120: the texture is not cut
  // down to the rectangle.
  EXPECT_EQ(picture.texture->width(), 800);
  EXPECT_EQ(picture.texture->height(), 320);
  Drawn fallback = Drawn::Of(list, Colored({0, 1, 1, 1}));
  EXPECT_EQ(fallback.texture, drawer->atlas().texture());
}

// An image naming a render target draws what a camera draws into it, and nothing before any camera does.
TEST_F(UiDrawTest, ImagesShowACamerasTarget) {
  auto* canvas = Canvas();
  ui::Image* view = ImageBox(canvas, {300, 150, 600, 300}, {1, 1, 0, 1});
  view->renderTexture = "Preview";
  // A target name that no camera has drawn to gives no triangles at all, not a plain rectangle in
  // the image's colour.
  EXPECT_EQ(Drawn::Of(Draw(), Colored({1, 1, 0, 1})).triangles, 0);

  auto* camera = GameObject::Create("Preview")->AddComponent<Camera>();
  camera->targetTexture = "Preview";
  camera->targetSize = {320, 160};
  // The target comes into being when the camera draws, so a frame has to pass before it can be
  // found by name.
  eng.Step();
  std::shared_ptr<Texture2D> target = services.renderer->FindRenderTarget("Preview");
  ASSERT_NE(target, nullptr);
  EXPECT_TRUE(target->renderTarget());
  EXPECT_EQ(target->width(), 320);
  Drawn drawn = Drawn::Of(Draw(), Colored({1, 1, 0, 1}));
  EXPECT_EQ(drawn.texture, target);
  ExpectRect(drawn.bounds, {100, 50, 200, 100});
}

TEST_F(UiDrawTest, FilledImagesShowWhatTheInterfaceSaysIsVisible) {
  using M = ui::Image::FillMethod;
  struct Case {
    M method;
    int origin;
    bool clockwise;
    float amount;
  };
  const Case cases[] = {
      {M::Horizontal, 1, true, 0.3f}, {M::Vertical, 0, true, 0.7f},   {M::Radial90, 0, true, 0.4f},
      {M::Radial90, 2, false, 0.6f},  {M::Radial180, 1, true, 0.35f}, {M::Radial180, 3, false, 0.8f},
      {M::Radial360, 0, true, 0.3f},  {M::Radial360, 2, false, 0.55f}, {M::Radial360, 1, true, 0.9f},
  };
  auto* canvas = Canvas();
  ui::Image* img = ImageBox(canvas, {300, 150, 600, 300}, {1, 1, 0, 1});
  img->SetType(ui::Image::Type::Filled);
  for (const Case& c : cases) {
    // All four settings are written in each round, since one image serves every case and would
    // keep those of the last.
    img->SetFillMethod(c.method);
    img->SetFillOrigin(c.origin);
    img->SetFillClockwise(c.clockwise);
    img->SetFillAmount(c.amount);
    Drawn d = Drawn::Of(Draw(), Colored({1, 1, 0, 1}));
    // The interface's polygon, in the image's plane (pivot at its lower-left corner), onto the screen.
    std::vector<Vector2> poly = img->FillPolygon();
    float area = 0;
    Vector2 weighted;
    // Cuts the polygon into a fan around its first corner. The areas keep their sign: it cancels
    // out in the centre but not in the total, which must be positive to match the drawn area, so
    // the polygon has to run counter-clockwise.
    for (size_t i = 1; i + 1 < poly.size(); ++i) {
      Vector2 p = poly[0], q = poly[i], r = poly[i + 1];
      float a = ((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
      area += a;
      weighted = weighted + (p + q + r) * (a / 3.0f);
    }
    Vector2 centre = weighted / area;
    std::string what = "method " + std::to_string(static_cast<int>(c.method)) + " origin " + std::to_string(c.origin) +
                       (c.clockwise ? " clockwise" : " counter-clockwise");
    // Areas shrink by the square of the scale: 0.3 of a 600 by 300 image is 54000 square units,
    // and a ninth of that is 6000 square pixels.
    EXPECT_NEAR(d.area, area * kScale * kScale, 1.0f) << what;
    // The same part, not a mirror of it.
    EXPECT_NEAR(d.centroid.x, 100 + centre.x * kScale, 0.5f) << what;
    EXPECT_NEAR(d.centroid.y, 50 + centre.y * kScale, 0.5f) << what;
  }
}

TEST_F(UiDrawTest, MasksClipTheContentOfAScrollView) {
  auto* canvas = Canvas();
  GameObject* view = Box(canvas, 300, 300, 600, 300);
  view->AddComponent<ui::RectMask>();
  auto* scroll = view->AddComponent<ui::ScrollRect>();
  // The content is 1200 high in a view of 300, so 900 units of scrolling lie between positions 0
  // and 1, and the content fills the view at both ends.
  GameObject* content = Box(view, 0, -900, 600, 1200);
  scroll->SetContent(content->GetComponent<ui::RectTransform>());
  scroll->horizontal = false;
  ImageBox(content, {0, 0, 600, 1200}, {0, 1, 0, 1});
  // Drawn after the scroll view, outside any mask.
  ImageBox(canvas, {1200, 0, 300, 900}, {0, 0, 1, 1});

  for (float position : {0.0f, 0.5f, 1.0f}) {
    scroll->SetVerticalNormalizedPosition(position);
    DrawList2D list = Draw();
    Drawn green = Drawn::Of(list, Colored({0, 1, 0, 1}));
    ExpectRect(green.bounds, {100, 100, 200, 100}, 1e-3f);
    // Checked besides the bounds, because a gap or a triangle drawn twice inside the rectangle
    // would leave the bounds right.
    EXPECT_NEAR(green.area, 200 * 100, 0.5f) << "at " << position;
    Drawn blue = Drawn::Of(list, Colored({0, 0, 1, 1}));
    // Part of this image lies below y 100, outside the scroll view's mask, so a clip still in
    // force would cut it. clipping() confirms that the mask was taken off.
    ExpectRect(blue.bounds, {400, 0, 100, 300}, 1e-3f);
    EXPECT_FALSE(list.clipping());
  }
}

TEST_F(UiDrawTest, TextIsDrawnWhereItsLayoutPutItInItsRunsColours) {
  // The interface measures with the fonts that draw it.
  const ui::FontMetrics& m = ui->fontMetrics();
  EXPECT_GT(m.Advance(U'W', 60, false, false), 2.5f * m.Advance(U'i', 60, false, false));
  EXPECT_GT(m.Advance(U'W', 60, true, false), m.Advance(U'W', 60, false, false));

  auto* canvas = Canvas();
  auto* label = Box(canvas, 300, 300, 1500, 120)->AddComponent<ui::Text>();
  label->SetFontSize(60);
  label->SetText("Grey and <color=#FF0000>red</color> tail");
  label->SetColor({0.5f, 0.5f, 0.5f, 1});
  DrawList2D list = Draw();
  ASSERT_EQ(label->lines().size(), 1u);
  const auto& pieces = label->lines()[0].pieces;
  // The tag splits the line in three: the grey text before it, the red word and the grey tail.
  // pieces[1] below is the red one.
  ASSERT_EQ(pieces.size(), 3u);

  Drawn red = Drawn::Of(list, Colored({1, 0, 0, 1}));
  Drawn grey = Drawn::Of(list, Colored({0.5f, 0.5f, 0.5f, 1}));
  ASSERT_GT(red.triangles, 0);
  EXPECT_EQ(red.triangles, 2 * 3);  // r, e, d
  EXPECT_EQ(red.texture, services.renderer->glyphs().texture());
  // The red letters stand where the interface put the red piece, and the grey ones around them.
  float left = 100;
  // The label starts at 300 / 3 = 100 pixels, and a piece's x is in canvas units from there. The
  // slack of 2 pixels allows for letters whose ink does not fill their advance.
  EXPECT_NEAR(red.bounds.xMin(), left + pieces[1].x * kScale, 2.0f);
  EXPECT_NEAR(red.bounds.xMax(), left + (pieces[1].x + pieces[1].width) * kScale, 2.0f);
  EXPECT_LT(grey.bounds.xMin(), red.bounds.xMin());
  EXPECT_GT(grey.bounds.xMax(), red.bounds.xMax());
  EXPECT_NEAR(grey.bounds.xMax(), left + label->preferredWidth() * kScale, 2.0f);
  // Inside the label's rectangle, from its top.
  EXPECT_LE(grey.bounds.yMax(), 140.5f);
  EXPECT_GE(grey.bounds.yMin(), 100.0f);

  // Too narrow for one line: the interface's second line is drawn under the first.
  label->SetText("Grey and red tail");
  // 420 units are 140 pixels, too few for the text on one line. Draw brings the layout up to date
  // before lines() is read.
  label->rectTransform()->SetSizeDelta({420, 200});
  list = Draw();
  ASSERT_GE(label->lines().size(), 2u);
  Drawn all = Drawn::Of(list, Colored({0.5f, 0.5f, 0.5f, 1}));
  EXPECT_GT(all.bounds.height, label->lines()[0].height * kScale);
  EXPECT_LE(all.bounds.xMax(), 100 + 420 * kScale + 1.0f);
}

TEST_F(UiDrawTest, CanvasesDrawInSortingOrderAndTurnedElementsTurn) {
  // Made first but given the higher order, so drawing in the order of creation would fail the
  // test.
  auto* top = Canvas(5);
  ImageBox(top, {0, 0, 300, 300}, {1, 0, 0, 1});
  auto* below = Canvas(1);
  ui::Image* turned = ImageBox(below, {900, 300, 600, 300}, {0, 0, 1, 1});
  turned->rectTransform()->SetPivot({0.5f, 0.5f});
  turned->transform()->SetLocalEulerAngles({0, 0, 90});

  DrawList2D list = Draw();
  Drawn red = Drawn::Of(list, Colored({1, 0, 0, 1}));
  Drawn blue = Drawn::Of(list, Colored({0, 0, 1, 1}));
  EXPECT_LT(blue.firstVertex, red.firstVertex) << "the canvas of the lower sorting order first";
  // A quarter turn about its centre: 200 x 100 pixels become 100 x 200.
  EXPECT_NEAR(blue.bounds.width, 100, 0.01f);
  EXPECT_NEAR(blue.bounds.height, 200, 0.01f);
  EXPECT_NEAR(blue.area, 200 * 100, 0.5f);

  // A label turned a quarter reads upwards: its letters stand in a column, not a row.
  auto* label = Box(below, 300, 300, 900, 90)->AddComponent<ui::Text>();
  label->SetFontSize(60);
  label->SetText("Upwards");
  label->SetColor({0, 1, 0, 1});
  label->rectTransform()->SetPivot({0.5f, 0.5f});
  label->transform()->SetLocalEulerAngles({0, 0, 90});
  Drawn letters = Drawn::Of(Draw(), Colored({0, 1, 0, 1}));
  // Seven letters of two triangles each.
  ASSERT_EQ(letters.triangles, 2 * 7);
  EXPECT_GT(letters.bounds.height, 3 * letters.bounds.width);
}

TEST_F(UiDrawTest, SlicedImagesKeepTheirBordersInCanvasUnits) {
  auto* canvas = Canvas();
  ui::Image* panel = ImageBox(canvas, {300, 300, 600, 300}, {1, 1, 1, 1});
  panel->SetSprite("UI/Panel");  // a border of 16 pixels all round
  panel->SetType(ui::Image::Type::Sliced);
  DrawList2D list = Draw();
  Drawn d = Drawn::Of(list, Colored({1, 1, 1, 1}));
  // Three by three cells of two triangles each: the corners keep their size while the cells
  // between them stretch.
  EXPECT_EQ(d.triangles, 18);
  ExpectRect(d.bounds, {100, 100, 200, 100}, 1e-3f);
  // The first cell is the bottom-left corner: 16 canvas units, a third of that on screen.
  const Vertex2D& corner = list.vertices()[d.firstVertex + 2];
  // Vertex 2 of the first cell is the corner diagonally across from its start, so it lies 16 / 3 =
  // 5.33 pixels in from both edges.
  EXPECT_NEAR(corner.position.x - 100, 16 * kScale, 1e-3f);
  EXPECT_NEAR(corner.position.y - 100, 16 * kScale, 1e-3f);
}

TEST_F(UiDrawTest, ASpriteMadeInCodeShowsTheFallback) {
  auto* canvas = Canvas();
  ui::Image* img = ImageBox(canvas, {0, 0, 300, 300}, Color::white());
  auto odd = std::make_shared<ui::Sprite>();
  odd->name = "Made/InCode";
  odd->shape = "star";
  odd->colors = {Color::red()};
  img->SetSprite(odd);
  DrawList2D list = Draw();
  Rect fallback = drawer->atlas().UvOf(*eng->GetService<ui::SpriteRegistry>()->fallback());
  // The image is the only thing drawn, so the first vertex of the list is its lower-left corner,
  // which carries the lowest u and v.
  const Vertex2D& v = list.vertices()[0];
  EXPECT_NEAR(v.uv.x, fallback.xMin(), 1e-5f);
  EXPECT_NEAR(v.uv.y, fallback.yMin(), 1e-5f);
}

// Every authored sprite is painted: something shows in its rectangle, in its own colours, and flags keep
// their bands exactly.
TEST(SpritePainter, EveryAuthoredSpriteIsPaintedInItsColours) {
  Log::SetQuiet(true);
  ui::SpriteRegistry sprites;
  ASSERT_TRUE(sprites.Load(std::string(FISHING_DATA_DIR) + "/sprites.json"));
  for (const std::string& name : sprites.names()) {
    auto s = sprites.Find(name);
    if (s->shape == "picture") continue;  // drawn from its own file, not painted
    int w = static_cast<int>(s->size.x), h = static_cast<int>(s->size.y);
    std::vector<Color> px = SpritePainter::Paint(*s, w, h);
    ASSERT_EQ(px.size(), static_cast<size_t>(w * h));
    int inked = 0, own = 0;
    for (const Color& c : px) {
      if (c.a < 0.5f) continue;
      ++inked;
      // Alpha is set to 1 on both sides so that colour alone is compared. The break counts a pixel
      // once even if it is near two of the colours.
      for (const Color& k : s->colors)
        if (Near({c.r, c.g, c.b, 1}, {k.r, k.g, k.b, 1}, 0.03f)) {
          ++own;
          break;
        }
    }
    // A twentieth of the picture: a sprite of 64 by 64 needs more than 204 of its 4096 pixels.
    EXPECT_GT(inked, w * h / 20) << name << " shows next to nothing";
    EXPECT_GT(own, inked / 2) << name << " is not mostly its own colours";
    if (s->shape == "hstripes") {
      // The first colour on top, the last at the bottom.
      EXPECT_TRUE(Near(px[static_cast<size_t>(h - 1) * w + w / 2], s->colors.front())) << name;
      EXPECT_TRUE(Near(px[static_cast<size_t>(w / 2)], s->colors.back())) << name;
    }
    if (s->shape == "vstripes") {
      // Reads the two ends of the middle row: its first pixel is at the left edge, and the one w -
      // 1 further on is at the right.
      EXPECT_TRUE(Near(px[static_cast<size_t>(h / 2) * w], s->colors.front())) << name;
      EXPECT_TRUE(Near(px[static_cast<size_t>(h / 2) * w + w - 1], s->colors.back())) << name;
    }
  }
}

}  // namespace
