#pragma once
// Pictures of the interface's sprites, made from their authored description (a shape and its colours at a
// size) rather than from image files: each shape is a few distance fields, painted with one pixel of
// anti-aliasing. The first colour is the shape's body, the second its detail or outline, a third (flags)
// one more band.
#include <vector>

#include "engine/math/Color.h"
#include "engine/ui/SpriteRegistry.h"

namespace engine::render {

class SpritePainter {
 public:
  // The sprite at `width` x `height` pixels, bottom row first, straight (not premultiplied) alpha. Where a
  // pixel is empty its colour is the body's, so filtering at the shape's edge does not darken it. An unknown
  // shape is painted as the cross of a missing picture.
  static std::vector<Color> Paint(const ui::Sprite& sprite, int width, int height);
};

}  // namespace engine::render
