#pragma once
// The interface's text measurement from the faces the renderer draws with, so that where a line breaks and
// how wide a label is match the glyphs on screen. Advances are linear in the size: each glyph is measured
// once and scaled.
#include <cstdint>
#include <unordered_map>

#include "engine/ui/FontMetrics.h"

namespace engine::render {

class GlyphAtlas;

class GlyphFontMetrics final : public ui::FontMetrics {
 public:
  // The atlas must outlive the metrics.
  explicit GlyphFontMetrics(GlyphAtlas& atlas);
  float Advance(char32_t c, float size, bool bold, bool italic) const override;
  float LineHeight(float size) const override;
  // False when the default faces are missing; the metrics then fall back to a fixed advance.
  bool hasFaces() const { return regular_ >= 0; }

 private:
  GlyphAtlas& atlas_;
  int regular_ = -1, bold_ = -1;
  float lineHeightPerPixel_ = 1.2f;
  mutable std::unordered_map<uint64_t, float> perPixel_;  // (face, codepoint) -> advance at size 1
  ui::FixedAdvanceMetrics fallback_;
};

}  // namespace engine::render
