/*
 * Checks 2D drawing by its geometry, without opening a window. Images and text end up as vertices,
 * indices and commands in a DrawList2D, and the tests measure those by area, position and uv. Text
 * takes a longer path: the atlas rasterises glyphs, LayoutText places them, and DrawText turns the
 * layout into quads. The y axis points up, so the lowest values are at the bottom of the screen.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/ui2d/DrawList2D.h"
#include "engine/render/ui2d/GlyphAtlas.h"
#include "engine/render/ui2d/ImageDrawing.h"
#include "engine/render/ui2d/TextLayout.h"

using namespace engine;
using namespace engine::render;

namespace {

// Adds half the cross product of two sides for each triangle. The absolute value makes winding
// irrelevant, and overlapping triangles count twice, so this is the sum of what is drawn and not
// the area covered.
float Area(const DrawList2D& list) {
  float a = 0;
  auto& v = list.vertices();
  auto& i = list.indices();
  // Written as t + 2 < size because size() - 2 would wrap to a huge number on an empty list.
  for (size_t t = 0; t + 2 < i.size(); t += 3) {
    Vector2 p = v[i[t]].position, q = v[i[t + 1]].position, r = v[i[t + 2]].position;
    a += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
  }
  return a;
}

TEST(DrawList2D, ClipsToTheNestedRectanglesAndCarriesUvs) {
  DrawList2D list;
  list.PushClip({0, 0, 100, 100});
  list.PushClip({50, 50, 100, 100});  // meets the outer one in 50..100
  list.AddQuad({0, 0, 200, 200}, {0, 0, 1, 1}, Color::white(), nullptr);
  // Only 50..100 is left on both axes of the 200 x 200 quad: 50 x 50 = 2500.
  EXPECT_FLOAT_EQ(Area(list), 2500.0f);
  for (const Vertex2D& v : list.vertices()) {
    EXPECT_GE(v.position.x, 50.0f);
    EXPECT_LE(v.position.x, 100.0f);
    // Clipping must cut the uvs along with the positions: x = 50 keeps 0.25 and x = 100 keeps 0.5.
    // Uvs left at 0 and 1 would squeeze the whole texture into the visible part.
    EXPECT_NEAR(v.uv.x, v.position.x / 200.0f, 1e-6);
  }
  list.PopClip();
  list.PopClip();
  // With both clips popped this quad is drawn whole and adds 100 to the 2500 already in the list.
  list.AddQuad({300, 300, 10, 10}, {0, 0, 1, 1}, Color::white(), nullptr);
  EXPECT_FLOAT_EQ(Area(list), 2600.0f);
  list.PushClip({0, 0, 10, 10});
  list.AddQuad({20, 20, 10, 10}, {0, 0, 1, 1}, Color::white(), nullptr);  // wholly outside: nothing
  EXPECT_FLOAT_EQ(Area(list), 2600.0f);
}

TEST(DrawList2D, BatchesByTexture) {
  DrawList2D list;
  // The two textures are the same size but separate objects, and that is enough to split a batch.
  auto t1 = std::make_shared<Texture2D>(2, 2), t2 = std::make_shared<Texture2D>(2, 2);
  list.AddQuad({0, 0, 1, 1}, {}, Color::white(), t1);
  list.AddQuad({0, 0, 1, 1}, {}, Color::white(), t1);
  list.AddQuad({0, 0, 1, 1}, {}, Color::white(), t2);
  ASSERT_EQ(list.commands().size(), 2u);
  // Two quads of two triangles each, 2 x 6 = 12 indices, share the first command.
  EXPECT_EQ(list.commands()[0].indexCount, 12u);
}

TEST(ImageDrawing, FilledImagesCoverTheirShareOfTheRectangle) {
  using M = ImageStyle::FillMethod;
  struct Case {
    M method;
    int origin;
    bool clockwise;
    float amount;
    float share;
  };
  // The radial rows stop at angles where symmetry makes the swept share of a square equal the
  // amount. An eighth of a full turn, for example, cuts off one of eight equal triangles.
  const Case cases[] = {
      {M::Horizontal, 0, true, 0.25f, 0.25f}, {M::Vertical, 1, true, 0.6f, 0.6f},
      {M::Radial360, 0, true, 0.5f, 0.5f},    {M::Radial360, 2, false, 0.125f, 0.125f},
      {M::Radial360, 1, true, 0.75f, 0.75f},  {M::Radial180, 0, true, 0.5f, 0.5f},
      {M::Radial90, 0, true, 0.5f, 0.5f},     {M::Radial90, 2, false, 1.0f, 1.0f},
      {M::Radial360, 0, true, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    DrawList2D list;
    ImageStyle s;
    s.type = ImageStyle::Type::Filled;
    s.fillMethod = c.method;
    s.fillOrigin = c.origin;
    s.fillClockwise = c.clockwise;
    s.fillAmount = c.amount;
    DrawImage(list, {10, 20, 100, 100}, s, nullptr);
    // The rectangle holds 100 x 100 = 10000, so an amount of 0.6 should give 6000. Area does not
    // tell which part is filled; the next test looks at the place.
    EXPECT_NEAR(Area(list), c.share * 10000.0f, 1.0f) << static_cast<int>(c.method) << " origin " << c.origin;
  }
}

TEST(ImageDrawing, RadialFillStartsAtItsOrigin) {
  // A quarter of a 360 fill from the bottom, clockwise, covers the bottom-left quadrant.
  DrawList2D list;
  ImageStyle s;
  s.type = ImageStyle::Type::Filled;
  // Method, origin and direction keep their defaults, so this test also pins those down.
  s.fillAmount = 0.25f;
  DrawImage(list, {0, 0, 100, 100}, s, nullptr);
  for (const Vertex2D& v : list.vertices()) {
    EXPECT_LE(v.position.x, 50.0f + 1e-3f);
    EXPECT_LE(v.position.y, 50.0f + 1e-3f);
  }
}

TEST(ImageDrawing, SlicedKeepsItsBorders) {
  DrawList2D list;
  ImageStyle s;
  s.type = ImageStyle::Type::Sliced;
  s.border = {8, 8, 8, 8};
  auto tex = std::make_shared<Texture2D>(32, 32);
  DrawImage(list, {0, 0, 200, 50}, s, tex);
  // The cells must tile the 200 x 50 rectangle: a gap would lower the sum and an overlap would
  // raise it.
  EXPECT_FLOAT_EQ(Area(list), 10000.0f);
  // The first cell is the bottom-left corner: 8 x 8 pixels with a quarter of the texture's uvs.
  const auto& v = list.vertices();
  EXPECT_FLOAT_EQ(v[2].position.x, 8.0f);
  // 8 of the texture's 32 pixels give 0.25. Plain stretching would give 8 / 200 = 0.04 at this
  // position.
  EXPECT_FLOAT_EQ(v[2].uv.x, 0.25f);
}

class TextTest : public ::testing::Test {
 protected:
  // The atlas is 512 pixels a side, the same number that turns uvs back into pixels below.
  GlyphAtlas atlas{512};
};

TEST_F(TextTest, DefaultFacesLoadAndGlyphsAreRasterised) {
  // A face is a number from zero up, and -1 means that it could not be loaded.
  ASSERT_GE(atlas.DefaultFace(false), 0);
  ASSERT_GE(atlas.DefaultFace(true), 0);
  const GlyphAtlas::Glyph* a = atlas.Get(atlas.DefaultFace(false), 'A', 24);
  ASSERT_NE(a, nullptr);
  EXPECT_GT(a->size.x, 5);
  EXPECT_GT(a->advance, 10);
  // Its pixels are in the atlas.
  int inked = 0;
  auto& t = *atlas.texture();
  for (int y = 0; y < static_cast<int>(a->size.y); ++y)
    for (int x = 0; x < static_cast<int>(a->size.x); ++x)
      if (t.GetPixel(static_cast<int>(a->uv.x * 512) + x, static_cast<int>(a->uv.y * 512) + y).a > 0.5f) ++inked;
  EXPECT_GT(inked, 20);
  EXPECT_EQ(atlas.AddFace("/no/such/font.ttf"), -1);
}

TEST_F(TextTest, WrapsAtSpacesAndAligns) {
  TextStyle style;
  style.size = 20;
  auto one = LayoutText(atlas, {{"fish fish fish fish"}}, {0, 0, 1000, 100}, style);
  EXPECT_EQ(one.lines, 1);
  // The width is taken from the measured line, so the test holds for whichever font is found. Two
  // of the four words need less than half of it and three need at least two thirds, so 0.55 gives
  // two lines.
  auto wrapped = LayoutText(atlas, {{"fish fish fish fish"}}, {0, 0, one.extent.x * 0.55f, 100}, style);
  EXPECT_EQ(wrapped.lines, 2);
  EXPECT_LT(wrapped.extent.x, one.extent.x * 0.55f);
  auto forced = LayoutText(atlas, {{"a\nb\nc"}}, {0, 0, 1000, 100}, style);
  EXPECT_EQ(forced.lines, 3);

  style.align = TextStyle::Align::Right;
  auto right = LayoutText(atlas, {{"x"}}, {0, 0, 300, 100}, style);
  ASSERT_EQ(right.glyphs.size(), 1u);
  EXPECT_GT(right.glyphs[0].corners[0].x, 280);
  EXPECT_LT(right.glyphs[0].corners[2].y, 100.5f);
}

TEST_F(TextTest, RunsKeepTheirColourBoldnessAndSlant) {
  TextStyle style;
  // The first run sets only its colour; the second is also bold, slanted and of size 30.
  std::vector<TextRun> runs = {{"ab", Color::red()}, {"cd", Color::green(), true, true, 30}};
  auto layout = LayoutText(atlas, runs, {0, 0, 500, 100}, style);
  ASSERT_EQ(layout.glyphs.size(), 4u);
  EXPECT_EQ(layout.glyphs[0].color, Color::red());
  EXPECT_EQ(layout.glyphs[3].color, Color::green());
  // Corners run from the bottom left (0) round to the top left (3), which share one x in an
  // upright glyph.
  const auto& c = layout.glyphs[2].corners;
  EXPECT_GT(c[3].x, c[0].x);  // the top leans right
  EXPECT_GT(layout.glyphs[2].corners[2].y - layout.glyphs[2].corners[0].y,
            layout.glyphs[0].corners[2].y - layout.glyphs[0].corners[0].y);
  DrawList2D list;
  DrawText(list, layout, atlas.texture());
  // Four glyphs make four quads of six indices each.
  EXPECT_EQ(list.indices().size(), 24u);
}

TEST(Utf8, DecodesAndReplacesBrokenSequences) {
  // The literal is split before the last letter because "a" is a hex digit and would be read as
  // part of the \xff escape.
  std::string s = "\xc5\x82\xe2\x82\xac\xff" "a";  // ł, €, a stray byte, a
  size_t i = 0;
  EXPECT_EQ(NextCodepoint(s, i), 0x142u);
  EXPECT_EQ(NextCodepoint(s, i), 0x20ACu);
  // The stray byte gives one replacement character and uses up only itself, so the letter after it
  // is still decoded.
  EXPECT_EQ(NextCodepoint(s, i), 0xFFFDu);
  EXPECT_EQ(NextCodepoint(s, i), static_cast<uint32_t>('a'));
  // The first two of the three bytes of €: the decoder must notice the end of the string instead
  // of reading on.
  std::string cut = "\xe2\x82";
  i = 0;
  EXPECT_EQ(NextCodepoint(cut, i), 0xFFFDu);
}

}  // namespace
