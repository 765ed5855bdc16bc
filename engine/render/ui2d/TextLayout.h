#pragma once
// Lays styled runs of text (the output of a rich-text parser: colour, bold, italic, size) into a box:
// line breaks at "\n", word wrap at spaces, horizontal and vertical alignment. Italic is a slant of the
// regular or bold face, as fonts-dejavu-core ships no oblique faces.
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Geometry.h"
#include "engine/render/ui2d/DrawList2D.h"
#include "engine/render/ui2d/GlyphAtlas.h"

namespace engine::render {

struct TextRun {
  std::string text;  // UTF-8
  Color color = Color::white();
  bool bold = false;
  bool italic = false;
  float size = 0;  // pixels; 0 takes the style's size
};

struct TextStyle {
  enum class Align { Left, Center, Right };
  enum class VAlign { Top, Middle, Bottom };
  float size = 16;
  Align align = Align::Left;
  VAlign valign = VAlign::Top;
  bool wrap = true;
  float lineSpacing = 1.0f;
};

struct PlacedGlyph {
  Vector2 corners[4];  // bottom-left, bottom-right, top-right, top-left (slanted for italic)
  Rect uv;
  Color color;
};

struct TextLayout {
  std::vector<PlacedGlyph> glyphs;
  Vector2 extent;  // width of the widest line, height of all lines
  int lines = 0;
};

TextLayout LayoutText(GlyphAtlas& atlas, const std::vector<TextRun>& runs, Rect box, const TextStyle& style);
void DrawText(DrawList2D& list, const TextLayout& layout, const std::shared_ptr<Texture2D>& atlasTexture);

// The next codepoint of UTF-8 text at `i` (advanced past it); U+FFFD for a broken sequence.
uint32_t NextCodepoint(const std::string& s, size_t& i);

}  // namespace engine::render
