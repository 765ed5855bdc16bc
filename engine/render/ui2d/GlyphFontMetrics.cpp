#include "engine/render/ui2d/GlyphFontMetrics.h"

#include "engine/render/ui2d/GlyphAtlas.h"

namespace engine::render {

namespace {
// Measured at a large size, where the font's units lose nothing to the scale.
constexpr float kReferenceSize = 1000.0f;
}  // namespace

GlyphFontMetrics::GlyphFontMetrics(GlyphAtlas& atlas) : atlas_(atlas) {
  regular_ = atlas_.DefaultFace(false);
  bold_ = atlas_.DefaultFace(true);
  if (regular_ >= 0)
    lineHeightPerPixel_ = atlas_.LineHeight(regular_, static_cast<int>(kReferenceSize)) / kReferenceSize;
}

float GlyphFontMetrics::Advance(char32_t c, float size, bool bold, bool italic) const {
  int face = bold ? bold_ : regular_;
  if (face < 0) return fallback_.Advance(c, size, bold, italic);
  if (c == U'\n') return 0;
  // Italic is drawn as a slant of the same face: it advances as the upright letters do.
  uint64_t key = (static_cast<uint64_t>(face) << 32) | static_cast<uint32_t>(c);
  auto it = perPixel_.find(key);
  if (it == perPixel_.end())
    it = perPixel_.emplace(key, atlas_.Advance(face, static_cast<uint32_t>(c), kReferenceSize) / kReferenceSize).first;
  return it->second * size;
}

float GlyphFontMetrics::LineHeight(float size) const {
  if (regular_ < 0) return fallback_.LineHeight(size);
  return lineHeightPerPixel_ * size;
}

}  // namespace engine::render
