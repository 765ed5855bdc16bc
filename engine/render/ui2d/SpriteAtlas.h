#pragma once
// The interface's sprites painted into one texture where the sprite registry placed them, plus a slot below
// them for the registry's fallback, which also stands in for any sprite the atlas does not hold (one made in
// code). The texture has no mipmaps: sprites sit two pixels apart, and smaller levels would bleed them into
// one another.
#include <memory>
#include <unordered_map>

#include "engine/math/Geometry.h"
#include "engine/render/Texture.h"
#include "engine/ui/SpriteRegistry.h"

namespace engine::render {

class SpriteAtlas {
 public:
  SpriteAtlas();
  // Paints every sprite of the registry; replaces what was painted before.
  void Build(const ui::SpriteRegistry& sprites);
  // Whether the atlas holds this very sprite (a registry that was loaded again has new ones).
  bool Holds(const ui::Sprite& sprite) const { return uvs_.count(&sprite) > 0; }
  // The sprite's part of the texture, as texture coordinates (bottom-left origin); the fallback's for a
  // sprite the atlas does not hold.
  Rect UvOf(const ui::Sprite& sprite) const;
  const std::shared_ptr<Texture2D>& texture() const { return texture_; }
  int builds() const { return builds_; }

 private:
  struct Entry {
    std::shared_ptr<const ui::Sprite> sprite;  // kept, so that no other sprite can take its address
    Rect uv;
  };
  void PaintAt(const ui::Sprite& sprite, int x, int top, int width, int height, Rect& uv);
  std::shared_ptr<Texture2D> texture_;
  std::unordered_map<const ui::Sprite*, Entry> uvs_;
  Rect fallbackUv_;
  int builds_ = 0;
};

}  // namespace engine::render
