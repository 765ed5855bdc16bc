/*
 * Checks the sprite table, its atlas packing and the outline of filled images against worked
 * numbers. Tests on the UiTest fixture use the engine's SpriteRegistry, either through its lookups
 * or by parsing JSON into it. The fill tests take the polygon an Image returns and measure it with
 * the Area and Inside helpers. The last test needs no engine: it loads the game's own sprites and
 * animator controllers and reports what does not parse.
 */
#include <cmath>
#include <filesystem>
#include <fstream>

#include "UiTestSupport.h"
#include "engine/anim/AnimatorController.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/SpriteRegistry.h"

using namespace engine;
using namespace engine::ui;
using uitest::UiTest;

namespace {

class ImageTest : public UiTest {};

TEST_F(ImageTest, SpritesAreFoundByNameWithAFallback) {
  auto* sprites = eng->GetService<SpriteRegistry>();
  ASSERT_TRUE(sprites->Has("Items/Hook"));
  auto hook = sprites->Find("Items/Hook");
  EXPECT_EQ(hook->shape, "hook");
  EXPECT_EQ(hook->colors.size(), 2u);
  EXPECT_FALSE(hook->isFallback);
  auto roach = sprites->Find("Fish/Roach");
  EXPECT_NEAR(roach->colors[1].a, 128.0f / 255.0f, 1e-6f);
  // Packed left to right, then on a new shelf: the fallback, the hook, then the roach below them.
  EXPECT_EQ(sprites->Find("Unknown")->atlasRect, (engine::Rect{0, 0, 32, 32}));
  // Neighbours are kept two pixels apart: the fallback is 32 wide, so the hook starts at 34, and
  // the hook is 64 high, so the next shelf starts at 66.
  EXPECT_EQ(hook->atlasRect, (engine::Rect{34, 0, 64, 64}));
  EXPECT_EQ(roach->atlasRect, (engine::Rect{0, 66, 96, 48}));
  auto missing = sprites->Find("Flags/xx");
  EXPECT_TRUE(missing->isFallback);
  // An unknown name gives the fallback sprite under its own name, not null and not the name that
  // was asked for.
  EXPECT_EQ(missing->name, "Unknown");

  auto* canvas = MakeCanvas();
  auto* image = Box("Icon", canvas, 0, 0, 10, 10)->GetComponent<Image>();
  image->SetSprite("Fish/Roach");
  EXPECT_EQ(image->sprite()->name, "Fish/Roach");
  // The preferred width comes from the sprite, 96, and not from the box, which is 10 wide.
  EXPECT_EQ(ComputeLayoutSizes(image->rectTransform(), 0).preferred, 96.0f);
  image->SetSprite("Fish/Nothing");
  EXPECT_TRUE(image->sprite()->isFallback);
  image->SetSprite("");
  EXPECT_EQ(image->sprite(), nullptr) << "no sprite: a plain colour quad";
}

TEST_F(ImageTest, BadAtlasDescriptionsAreRefusedAndTheTableKept) {
  // The message is a part of the expected error text, so the wording around it may change.
  struct Case {
    const char* what;
    const char* json;
    const char* message;
  };
  const Case cases[] = {
      {"unknown shape", R"({"sprites":[{"name":"A","shape":"blob","colors":["#FFFFFF"]}]})", "unknown shape \"blob\""},
      {"bad colour", R"({"sprites":[{"name":"A","shape":"rect","colors":["#12345"]}]})", "is not #RRGGBB"},
      {"no colour", R"({"sprites":[{"name":"A","shape":"rect"}]})", "at least one colour"},
      {"two of a name", R"({"sprites":[{"name":"A","shape":"rect","colors":["#FFFFFF"]},{"name":"A","shape":"rect","colors":["#FFFFFF"]}]})",
       "a second sprite named \"A\""},
      {"fallback missing", R"({"fallback":"Z","sprites":[{"name":"A","shape":"rect","colors":["#FFFFFF"]}]})",
       "fallback \"Z\" is not one of the sprites"},
      {"too large", R"({"atlas":{"width":64},"sprites":[{"name":"A","shape":"rect","colors":["#FFFFFF"],"size":[65,8]}]})",
       "size must be"},
      {"misspelt field", R"({"sprites":[{"name":"A","shape":"rect","colours":["#FFFFFF"]}]})", "unknown field \"sprites[0].colours\""},
      {"polygon of two points", R"({"sprites":[{"name":"A","shape":"polygon","colors":["#FFFFFF"],"points":[[0,0],[1,1]]}]})",
       "at least three points"},
      {"picture without a name", R"({"sprites":[{"name":"A","shape":"picture"}]})", "the name of its picture"},
  };
  auto* sprites = eng->GetService<SpriteRegistry>();
  for (auto& c : cases) {
    std::vector<std::string> errors;
    // The cases run against the same registry, so a refused table must leave no trace for the next
    // case either. Parsing has to succeed as a whole before the old sprites are replaced.
    EXPECT_FALSE(sprites->Parse(c.json, "sprites.json", errors)) << c.what;
    std::string all = uitest::Join(errors);
    EXPECT_NE(all.find(c.message), std::string::npos) << c.what << ": " << all;
    EXPECT_TRUE(sprites->Has("Items/Hook")) << "the table as it was";
  }
}

// A picture needs no colour and takes no room in the atlas: it is drawn from its own file.
TEST_F(ImageTest, PicturesTakeNoRoomInTheAtlas) {
  auto* sprites = eng->GetService<SpriteRegistry>();
  std::vector<std::string> errors;
  ASSERT_TRUE(sprites->Parse(R"({"sprites":[{"name":"P","shape":"picture","picture":"Places/Pond","size":[800,320]},
                                            {"name":"A","shape":"rect","colors":["#FFFFFF"],"size":[16,8]}]})",
                             "sprites.json", errors))
      << uitest::Join(errors);
  EXPECT_EQ(sprites->Find("P")->picture, "Places/Pond");
  EXPECT_EQ(sprites->Find("A")->atlasRect.x, 0);
  // The height is that of A alone; the picture's 320 rows are not counted.
  EXPECT_EQ(sprites->atlasSize().y, 8);
}

// Twice the area of a polygon, by the shoelace formula.
float Area(const std::vector<Vector2>& p) {
  float a = 0;
  // The last vertex pairs with the first to close the outline. For a square of side 100 the terms
  // add up to 20000, and half of that, 10000, is returned. The result is positive for
  // counter-clockwise points with y upward and negative the other way round, so the area checks
  // also fix the winding.
  for (size_t i = 0; i < p.size(); ++i) {
    const Vector2& u = p[i];
    const Vector2& v = p[(i + 1) % p.size()];
    a += u.x * v.y - v.x * u.y;
  }
  return a * 0.5f;
}

// Inside one of the fan's triangles from the first vertex.
bool Inside(const std::vector<Vector2>& p, Vector2 q) {
  auto left = [](Vector2 a, Vector2 b, Vector2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) >= 0; };
  // A three-quarter pie is not convex, so one test against its outer edges would not do; the fan
  // works as long as the whole shape can be seen from the first vertex. Points on an edge count as
  // inside, the winding must be counter-clockwise, and fewer than three points hold nothing.
  for (size_t i = 1; i + 1 < p.size(); ++i)
    if (left(p[0], p[i], q) && left(p[i], p[i + 1], q) && left(p[i + 1], p[0], q)) return true;
  return false;
}

TEST_F(ImageTest, TemplatesCanAuthorTheImageKind) {
  // The component's own "type" key names it in a template; the image kind is "imageType".
  GameObject* g = Instantiate("UiTest/FilledImage");
  ASSERT_NE(g, nullptr);
  auto* image = g->GetComponent<Image>();
  EXPECT_EQ(image->type(), Image::Type::Filled);
  EXPECT_EQ(image->fillMethod(), Image::FillMethod::Radial360);
  EXPECT_FLOAT_EQ(image->fillAmount(), 0.25f);
}

TEST_F(ImageTest, FillShowsThePartOfTheImageItsMethodSweeps) {
  struct Case {
    const char* what;
    Image::FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    float area;
    Vector2 in, out;
  };
  using M = Image::FillMethod;
  // The image is 100 by 100, so the area is the amount times 10000, and y goes up. A quarter
  // clockwise from the bottom covers the lower left, so {20, 20} is in and {80, 20} is out; the
  // other direction swaps them. Three quarters clockwise from the top leave out just the upper
  // left, where {20, 80} lies. The points are needed because area alone cannot tell which side was
  // kept.
  const Case cases[] = {
      {"bar from the left", M::Horizontal, 0, true, 0.3f, 3000, {10, 50}, {50, 50}},
      {"bar from the right", M::Horizontal, 1, true, 0.3f, 3000, {90, 50}, {50, 50}},
      {"bar from the top", M::Vertical, 1, true, 0.5f, 5000, {50, 90}, {50, 10}},
      {"clock from the bottom", M::Radial360, 0, true, 0.25f, 2500, {20, 20}, {80, 20}},
      {"clock from the bottom, the other way", M::Radial360, 0, false, 0.25f, 2500, {80, 20}, {20, 20}},
      {"clock from the top, three quarters", M::Radial360, 2, true, 0.75f, 7500, {20, 20}, {20, 80}},
      {"corner sweep", M::Radial90, 0, true, 0.5f, 5000, {10, 60}, {60, 10}},
      {"half circle on the bottom edge", M::Radial180, 0, true, 0.5f, 5000, {20, 50}, {80, 50}},
  };
  auto* canvas = MakeCanvas();
  auto* image = Box("Gauge", canvas, 0, 0, 100, 100)->GetComponent<Image>();
  image->SetType(Image::Type::Filled);
  // One image serves all cases, so each sets method, origin, direction and amount anew.
  for (auto& c : cases) {
    image->SetFillMethod(c.method);
    image->SetFillOrigin(c.origin);
    image->SetFillClockwise(c.clockwise);
    image->SetFillAmount(c.amount);
    auto poly = image->FillPolygon();
    EXPECT_NEAR(Area(poly), c.area, 0.5f) << c.what;
    EXPECT_TRUE(Inside(poly, c.in)) << c.what;
    EXPECT_FALSE(Inside(poly, c.out)) << c.what;
  }
  image->SetFillAmount(0);
  // Nothing to show means no points at all, not a polygon of zero area.
  EXPECT_TRUE(image->FillPolygon().empty());
  image->SetFillAmount(7);  // kept in range
  EXPECT_EQ(image->fillAmount(), 1.0f);
  image->SetType(Image::Type::Simple);
  image->SetFillAmount(0.1f);
  EXPECT_NEAR(Area(image->FillPolygon()), 10000, 0.5f) << "only a filled image is cut";
}

TEST(GameDataTest, SpritesAndAnimatorControllersOfTheGameLoad) {
  SpriteRegistry sprites;
  std::vector<std::string> errors;
  ASSERT_TRUE(sprites.Load(std::string(FISHING_DATA_DIR) + "/sprites.json", &errors)) << uitest::Join(errors);
  for (const char* kind : {"Rod", "Reel", "Line", "Float", "Feeder", "Weight", "Hook", "Bait", "Lure", "Groundbait",
                           "RodSupport", "Signalizer", "FishNet", "Slingshot", "FishFinder"})
    EXPECT_TRUE(sprites.Has(std::string("Items/") + kind)) << kind;
  EXPECT_TRUE(sprites.Has("Flags/pl"));
  EXPECT_TRUE(sprites.fallback()->isFallback);

  int controllers = 0;
  for (auto& entry : std::filesystem::recursive_directory_iterator(std::string(FISHING_DATA_DIR) + "/animators")) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    // The extra parentheses around the first argument keep this from being read as a function
    // declaration.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> problems;
    EXPECT_TRUE(anim::AnimatorController::Parse(text, entry.path().string(), problems)) << uitest::Join(problems);
    ++controllers;
  }
  // Without this count, a folder holding no controllers would pass with nothing checked.
  EXPECT_GE(controllers, 1);
}

}  // namespace
