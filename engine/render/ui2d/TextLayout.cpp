/*
 * Turns runs of styled UTF-8 text into placed glyph quads and adds them to a draw list. LayoutText
 * flattens the runs into one list of characters, breaks it into lines, measures them, then aligns
 * and places each glyph within the box. Texture coordinates are fixed at layout time, so DrawText
 * needs the texture of the atlas that the layout was made with.
 */
#include "engine/render/ui2d/TextLayout.h"

#include <cmath>

namespace engine::render {

// i must be below s.size(). It moves on by at least one byte even for broken input, so a decoding
// loop ends.
uint32_t NextCodepoint(const std::string& s, size_t& i) {
  auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = b(i++);
  if (c < 0x80) return c;
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
  if (extra < 0 || i + static_cast<size_t>(extra) > s.size()) return 0xFFFD;
  // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or three further
  // bytes. C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9.
  uint32_t cp = c & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    // The offending byte is not consumed, so it is decoded afresh as the start of the next
    // character.
    if ((b(i) & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (b(i++) & 0x3F);
  }
  return cp;
}

namespace {

struct Item {
  uint32_t cp;
  const TextRun* run;
  int face;
  int size;
};

// end is exclusive, and the space or newline that caused a break belongs to neither line.
struct Line {
  size_t begin, end;  // items
  float width = 0;
  float ascent = 0, height = 0;
};

}  // namespace

TextLayout LayoutText(GlyphAtlas& atlas, const std::vector<TextRun>& runs, Rect box, const TextStyle& style) {
  TextLayout out;
  std::vector<Item> items;
  for (const TextRun& r : runs) {
    int face = atlas.DefaultFace(r.bold);
    int size = std::max(1, static_cast<int>(std::lround(r.size > 0 ? r.size : style.size)));
    for (size_t i = 0; i < r.text.size();) items.push_back({NextCodepoint(r.text, i), &r, face, size});
  }
  if (items.empty()) return out;

  auto advance = [&](size_t k) {
    const Item& it = items[k];
    const GlyphAtlas::Glyph* g = atlas.Get(it.face, it.cp, it.size);
    float a = g ? g->advance : 0;
    // Kerning applies just between neighbours of the same face and size.
    if (k + 1 < items.size() && items[k + 1].face == it.face && items[k + 1].size == it.size)
      a += atlas.Kerning(it.face, it.cp, items[k + 1].cp, it.size);
    return a;
  };

  // Break into lines: at newlines, and at the last space before the box's width when wrapping.
  std::vector<Line> lines;
  size_t start = 0, lastSpace = SIZE_MAX;
  float width = 0, widthAtSpace = 0;
  // Runs one step past the last item to close the final line, so text ending in a newline gets an
  // empty line after it.
  for (size_t k = 0; k <= items.size(); ++k) {
    bool end = k == items.size();
    if (!end && items[k].cp == '\n') {
      lines.push_back({start, k, width});
      start = k + 1;
      width = 0;
      lastSpace = SIZE_MAX;
      continue;
    }
    if (end) {
      lines.push_back({start, k, width});
      break;
    }
    float a = advance(k);
    if (items[k].cp == ' ') {
      lastSpace = k;
      widthAtSpace = width;
    }
    // A space may hang over the edge without causing a break, and a word with no space before it
    // on its line runs past the box.
    if (style.wrap && box.width > 0 && width + a > box.width && items[k].cp != ' ' && lastSpace != SIZE_MAX && lastSpace >= start) {
      lines.push_back({start, lastSpace, widthAtSpace});
      start = lastSpace + 1;
      width = 0;
      // The characters after the space move to the new line, so their width is measured again.
      for (size_t j = start; j < k; ++j) width += advance(j);
      lastSpace = SIZE_MAX;
    }
    width += a;
  }

  float total = 0;
  for (Line& l : lines) {
    // Starting from the style's size gives empty lines a height and keeps smaller runs from
    // tightening a line.
    int biggest = static_cast<int>(style.size);
    int face = atlas.DefaultFace(false);
    for (size_t k = l.begin; k < l.end; ++k) biggest = std::max(biggest, items[k].size);
    l.ascent = atlas.Ascent(face, biggest);
    l.height = atlas.LineHeight(face, biggest) * style.lineSpacing;
    total += l.height;
    out.extent.x = std::max(out.extent.x, l.width);
  }
  out.extent.y = total;
  out.lines = static_cast<int>(lines.size());

  float top = box.yMax();
  // A 40 high text in a 100 high box starts 30 below the top; taller text sticks out equally at
  // both ends.
  if (style.valign == TextStyle::VAlign::Middle) top = box.yMax() - (box.height - total) * 0.5f;
  if (style.valign == TextStyle::VAlign::Bottom) top = box.yMin() + total;
  float y = top;
  for (const Line& l : lines) {
    float baseline = y - l.ascent;
    float x = box.x;
    if (style.align == TextStyle::Align::Center) x = box.x + (box.width - l.width) * 0.5f;
    if (style.align == TextStyle::Align::Right) x = box.xMax() - l.width;
    for (size_t k = l.begin; k < l.end; ++k) {
      const Item& it = items[k];
      const GlyphAtlas::Glyph* g = atlas.Get(it.face, it.cp, it.size);
      if (g && g->size.x > 0) {
        // Glyphs snap to whole pixels while x keeps its fraction, so rounding does not add up
        // along the line.
        float x0 = std::round(x + g->offset.x), y0 = std::round(baseline + g->offset.y);
        float x1 = x0 + g->size.x, y1 = y0 + g->size.y;
        // A slant of about 12 degrees about the baseline.
        float sb = it.run->italic ? (y0 - baseline) * 0.21f : 0, st = it.run->italic ? (y1 - baseline) * 0.21f : 0;
        PlacedGlyph p;
        p.corners[0] = {x0 + sb, y0};
        p.corners[1] = {x1 + sb, y0};
        p.corners[2] = {x1 + st, y1};
        p.corners[3] = {x0 + st, y1};
        p.uv = g->uv;
        p.color = it.run->color;
        out.glyphs.push_back(p);
      }
      x += advance(k);
    }
    y -= l.height;
  }
  return out;
}

void DrawText(DrawList2D& list, const TextLayout& layout, const std::shared_ptr<Texture2D>& atlasTexture) {
  for (const PlacedGlyph& g : layout.glyphs) {
    // Same corner order as LayoutText stores: bottom-left, bottom-right, top-right, top-left.
    const Vector2 uvs[4] = {{g.uv.xMin(), g.uv.yMin()}, {g.uv.xMax(), g.uv.yMin()}, {g.uv.xMax(), g.uv.yMax()}, {g.uv.xMin(), g.uv.yMax()}};
    list.AddPolygon(g.corners, uvs, 4, g.color, atlasTexture);
  }
}

}  // namespace engine::render
