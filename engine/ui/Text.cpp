/*
 * Turns a string and its style settings into styled runs, then into lines of positioned pieces.
 * Two caches carry the state: the parsed runs and the laid-out lines. Setters drop both, and the
 * const getters rebuild them on demand, which is why the caches are mutable. Layout only breaks
 * rows and measures them from runs(); lines() then truncates and aligns the result for the current
 * rectangle. The preferred sizes call Layout directly, so they neither use nor disturb the cached
 * lines.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

void Text::Visit(FieldVisitor& v) {
  Graphic::Visit(v);
  Field(v, "text", text_);
  Field(v, "font", font_);
  Field(v, "fontSize", fontSize_);
  Field(v, "fontStyle", fontStyle_);
  Field(v, "alignment", alignment_);
  Field(v, "richText", richText_);
  Field(v, "horizontalOverflow", horizontalOverflow_);
  Field(v, "verticalOverflow", verticalOverflow_);
  Field(v, "lineSpacing", lineSpacing_);
  if (v.reading()) {
    // Written as a negation so that NaN is replaced too, not just zero and negative sizes.
    if (!(fontSize_ > 0)) fontSize_ = 14;
    Invalidate();
  }
}

// Every change to text or style has to end here; otherwise runs() and lines() would go on
// returning results for the old values.
void Text::Invalidate() {
  parsed_ = false;
  laidOut_ = false;
  Changed();
}

void Text::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  Invalidate();
}
void Text::SetFontSize(float size) {
  // Zero, negative and NaN sizes are ignored and the current size stays.
  if (!(size > 0) || size == fontSize_) return;
  fontSize_ = size;
  Invalidate();
}
void Text::SetFontStyle(FontStyle s) {
  fontStyle_ = s;
  Invalidate();
}
void Text::SetAlignment(Alignment a) {
  alignment_ = a;
  Invalidate();
}
void Text::SetRichText(bool v) {
  richText_ = v;
  Invalidate();
}
void Text::SetHorizontalOverflow(HorizontalOverflow o) {
  horizontalOverflow_ = o;
  Invalidate();
}
void Text::SetVerticalOverflow(VerticalOverflow o) {
  verticalOverflow_ = o;
  Invalidate();
}
void Text::SetLineSpacing(float s) {
  lineSpacing_ = s;
  Invalidate();
}
void Text::SetFont(std::string font) {
  font_ = std::move(font);
  Invalidate();
}

// The returned reference is to the cache, so its contents change at the next parse after an
// Invalidate. Empty plain text gives no runs at all, not one empty run.
const std::vector<TextRun>& Text::runs() const {
  if (parsed_) return runs_;
  TextStyle base;
  base.size = fontSize_;
  base.bold = fontStyle_ == FontStyle::Bold || fontStyle_ == FontStyle::BoldAndItalic;
  base.italic = fontStyle_ == FontStyle::Italic || fontStyle_ == FontStyle::BoldAndItalic;
  runs_.clear();
  if (richText_) runs_ = RichText::Parse(text_, base);
  else if (!text_.empty()) runs_.push_back({text_, base});
  parsed_ = true;
  return runs_;
}

std::string Text::displayedText() const {
  std::string s;
  for (auto& r : runs()) s += r.text;
  return s;
}

// A run coloured by markup replaces the component's colour but still fades with it: its alpha is
// multiplied by the alpha of drawColor(), so 0.5 in the markup under 0.5 draws at 0.25. An index
// past the end gets the component's colour.
Color Text::RunColor(size_t run) const {
  Color c = drawColor();
  const auto& rs = runs();
  if (run < rs.size() && rs[run].style.colored) {
    Color own = rs[run].style.color * stateTint();
    own.a = rs[run].style.color.a * c.a;
    return own;
  }
  return c;
}

namespace {

// One UTF-8 sequence at `i`; a broken byte stands for itself so that nothing is lost.
char32_t Decode(const std::string& s, size_t& i) {
  auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = b(i);
  // The leading bits give the length: 0xC3 >> 5 is 6, so two bytes, and C3 A9 becomes (0x03 << 6)
  // | 0x29 = 0xE9. A stray continuation byte matches no pattern and counts as one byte.
  size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
  // A sequence cut off by the end of the string is read as a single byte, which keeps the loop
  // below inside the string.
  if (i + len > s.size()) len = 1;
  char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
  for (size_t k = 1; k < len; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) {
      len = 1;
      cp = c;
      break;
    }
    cp = (cp << 6) | (b(i + k) & 0x3F);
  }
  i += len;
  return cp;
}

// Byte offsets are kept beside the decoded character so that a piece can copy the original bytes,
// broken ones included.
struct Glyph {
  size_t run;
  size_t begin, end;  // bytes in the run's text
  char32_t c;
  float advance;
  float height;
};

}  // namespace

std::vector<Text::Line> Text::Layout(float width, bool wrap) const {
  auto* ui = UiSystem::current();
  static const FixedAdvanceMetrics fallbackMetrics;
  // Without an interface system the text can still be measured, with fixed advances.
  const FontMetrics& m = ui ? ui->fontMetrics() : static_cast<const FontMetrics&>(fallbackMetrics);
  const auto& rs = runs();
  float spacing = lineSpacing_ > 0 ? lineSpacing_ : 1.0f;

  // Starting with one row means that empty text still yields one line, of the base height.
  std::vector<std::vector<Glyph>> rows(1);
  // Greedy word wrap: a line breaks at its last space, or inside a word longer than the line.
  float x = 0;
  // Index of the latest space in the current row; SIZE_MAX means there is none to break at.
  size_t lastSpace = SIZE_MAX;
  for (size_t r = 0; r < rs.size(); ++r) {
    const std::string& t = rs[r].text;
    const TextStyle& st = rs[r].style;
    for (size_t i = 0; i < t.size();) {
      size_t begin = i;
      char32_t c = Decode(t, i);
      if (c == U'\n') {
        rows.emplace_back();
        x = 0;
        lastSpace = SIZE_MAX;
        continue;
      }
      Glyph g{r, begin, i, c, m.Advance(c, st.size, st.bold, st.italic), m.LineHeight(st.size) * spacing};
      auto& row = rows.back();
      // A space never starts a new row, and a glyph wider than the whole line still gets placed
      // because an empty row does not break. With width 50 and advances of 10, "abc defg" breaks
      // at 'e': the space is at 3, 'd' is carried over, the first row keeps "abc" and x restarts
      // at 10.
      if (wrap && width > 0 && x + g.advance > width && !row.empty() && c != U' ') {
        std::vector<Glyph> carry;
        if (lastSpace != SIZE_MAX) {
          carry.assign(row.begin() + static_cast<std::ptrdiff_t>(lastSpace) + 1, row.end());
          row.resize(lastSpace);  // the space at the break is not drawn
        }
        rows.push_back(std::move(carry));
        x = 0;
        for (auto& k : rows.back()) x += k.advance;
        lastSpace = SIZE_MAX;
      }
      // Fetched again because push_back may have moved the rows, and the row to append to may now
      // be the new one.
      auto& cur = rows.back();
      if (c == U' ') lastSpace = cur.size();
      cur.push_back(g);
      x += g.advance;
    }
  }

  std::vector<Line> lines;
  float top = 0;
  float baseHeight = m.LineHeight(fontSize_) * spacing;
  for (auto& row : rows) {
    Line line;
    line.top = top;
    line.height = 0;
    // Trailing spaces take no room at the line's end.
    size_t visible = row.size();
    while (visible > 0 && row[visible - 1].c == U' ') --visible;
    float px = 0;
    for (size_t k = 0; k < row.size(); ++k) {
      const Glyph& g = row[k];
      line.height = std::max(line.height, g.height);
      if (k < visible) {
        // Neighbouring glyphs of one run share a piece; a new piece starts where the run changes,
        // since style and colour belong to the run.
        if (line.pieces.empty() || line.pieces.back().run != g.run) line.pieces.push_back({g.run, {}, px, 0});
        Piece& p = line.pieces.back();
        p.text.append(rs[g.run].text, g.begin, g.end - g.begin);
        p.width += g.advance;
      }
      px += g.advance;
      // The width ends at the last visible glyph, so trailing spaces do not shift centred or
      // right-aligned lines.
      if (k + 1 == visible) line.width = px;
    }
    // An empty row has no glyph to take a height from, so it uses the component's own font size.
    if (line.height == 0) line.height = baseHeight;
    top += line.height;
    lines.push_back(std::move(line));
  }
  return lines;
}

const std::vector<Text::Line>& Text::lines() const {
  auto* rt = rectTransform();
  Vector2 size = rt ? rt->size() : Vector2{};
  auto* ui = UiSystem::current();
  const void* metrics = ui ? &ui->fontMetrics() : nullptr;
  // A resized rectangle or a different metrics object does not go through Invalidate, so both are
  // part of the cache's key.
  if (laidOut_ && size == laidOutFor_ && metrics == laidOutMetrics_) return lines_;
  lines_ = Layout(size.x, horizontalOverflow_ == HorizontalOverflow::Wrap);
  int a = static_cast<int>(alignment_);
  // The alignments are numbered row by row, three to a row: LowerCenter is 7, so 7 % 3 = 1 gives
  // hx 0.5 and 7 / 3 = 2 gives vy 1.
  float hx = (a % 3) * 0.5f, vy = (a / 3) * 0.5f;
  float total = 0;
  for (auto& l : lines_) total += l.height;
  if (verticalOverflow_ == VerticalOverflow::Truncate) {
    // Lines that do not fit the height in full are not shown.
    float used = 0;
    size_t keep = 0;
    while (keep < lines_.size() && used + lines_[keep].height <= size.y + 1e-3f) used += lines_[keep++].height;
    // If not even the first line fits, nothing is kept. The total is replaced as well, so that
    // only the kept lines are aligned.
    lines_.resize(keep);
    total = used;
  }
  // Negative when overflowing lines are taller than the rectangle: height 30 with lines of 40,
  // centred, starts at -5 and sticks out equally at both ends.
  float offset = (size.y - total) * vy;
  for (auto& l : lines_) {
    float shift = (size.x - l.width) * hx;
    l.x = shift;
    l.top += offset;
    // Pieces were placed from the line's start, so they need the same shift as the line.
    for (auto& p : l.pieces) p.x += shift;
  }
  laidOut_ = true;
  laidOutFor_ = size;
  laidOutMetrics_ = metrics;
  return lines_;
}

// Measured without wrapping, so the result is the widest line between newlines and does not depend
// on the rectangle's current width.
float Text::preferredWidth() const {
  float w = 0;
  for (auto& l : Layout(0, false)) w = std::max(w, l.width);
  return w;
}

// Depends on the width the rectangle has now, so the width must be settled before this is asked.
// Truncation is not applied: the sum covers every line.
float Text::preferredHeight() const {
  auto* rt = rectTransform();
  float width = rt ? rt->size().x : 0.0f;
  float h = 0;
  for (auto& l : Layout(width, horizontalOverflow_ == HorizontalOverflow::Wrap)) h += l.height;
  return h;
}

LayoutSizes Text::LayoutAlong(int axis) {
  return {0, axis == 0 ? preferredWidth() : preferredHeight(), 0};
}

}  // namespace engine::ui
