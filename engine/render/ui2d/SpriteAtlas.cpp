#include "engine/render/ui2d/SpriteAtlas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/ui2d/SpritePainter.h"

namespace engine::render {

namespace {
constexpr int kPadding = 2;
// Authored sizes are checked against the atlas width, never against this; it only keeps a damaged
// description from asking for a huge texture.
constexpr int kMaximumHeight = 8192;

uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); }
}  // namespace

SpriteAtlas::SpriteAtlas() : texture_(std::make_shared<Texture2D>(1, 1, Color::clear())) {}

void SpriteAtlas::PaintAt(const ui::Sprite& sprite, int x, int top, int width, int height, Rect& uv) {
  int tw = texture_->width(), th = texture_->height();
  width = std::min(width, tw - x);
  height = std::min(height, th - top);
  if (width <= 0 || height <= 0 || x < 0 || top < 0) {
    uv = fallbackUv_;
    return;
  }
  std::vector<Color> px = SpritePainter::Paint(sprite, width, height);
  auto& out = texture_->pixels();
  // The registry places sprites from the top-left; the texture keeps its bottom row first.
  int bottom = th - top - height;
  for (int y = 0; y < height; ++y)
    for (int i = 0; i < width; ++i) {
      const Color& c = px[static_cast<size_t>(y) * width + i];
      size_t o = (static_cast<size_t>(bottom + y) * tw + (x + i)) * 4;
      out[o] = Byte(c.r);
      out[o + 1] = Byte(c.g);
      out[o + 2] = Byte(c.b);
      out[o + 3] = Byte(c.a);
    }
  // Half a texel in from each edge: a sprite stretched far beyond its painted size is filtered between its
  // own edge pixels, never with the clear padding around it, which would blur its sides.
  float fw = static_cast<float>(tw), fh = static_cast<float>(th);
  float ix = width > 1 ? 0.5f : 0.0f, iy = height > 1 ? 0.5f : 0.0f;
  uv = {(x + ix) / fw, (bottom + iy) / fh, (width - 2 * ix) / fw, (height - 2 * iy) / fh};
}

void SpriteAtlas::Build(const ui::SpriteRegistry& sprites) {
  uvs_.clear();
  std::shared_ptr<const ui::Sprite> fallback = sprites.fallback();
  Vector2 area = sprites.atlasSize();
  int width = std::max({1, static_cast<int>(std::ceil(area.x)), static_cast<int>(std::ceil(fallback->size.x))});
  int tableHeight = static_cast<int>(std::ceil(area.y));
  int slotTop = tableHeight > 0 ? tableHeight + kPadding : 0;
  int slotW = std::clamp(static_cast<int>(fallback->size.x), 1, width);
  int slotH = std::clamp(static_cast<int>(fallback->size.y), 1, 256);
  int height = std::min(kMaximumHeight, slotTop + slotH);
  if (slotTop + slotH > kMaximumHeight) Log::Warn("sprites: the atlas is taller than {} pixels; the rest is cut off", kMaximumHeight);

  texture_ = std::make_shared<Texture2D>(width, height, Color::clear());
  texture_->mipmaps = false;
  texture_->repeat = false;
  texture_->linearFilter = true;
  fallbackUv_ = {};
  PaintAt(*fallback, 0, slotTop, slotW, slotH, fallbackUv_);
  for (const std::string& name : sprites.names()) {
    std::shared_ptr<const ui::Sprite> s = sprites.Find(name);
    if (s->shape == "picture") continue;  // drawn from its own texture
    const Rect& r = s->atlasRect;
    Rect uv;
    PaintAt(*s, static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width), static_cast<int>(r.height), uv);
    uvs_[s.get()] = {s, uv};
  }
  uvs_[fallback.get()] = {fallback, fallbackUv_};
  texture_->MarkChanged();
  ++builds_;
}

Rect SpriteAtlas::UvOf(const ui::Sprite& sprite) const {
  auto it = uvs_.find(&sprite);
  return it == uvs_.end() ? fallbackUv_ : it->second.uv;
}

}  // namespace engine::render
