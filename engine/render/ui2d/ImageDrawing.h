#pragma once
// Images the way the interface draws them: simple, nine-sliced (borders keep their size), or filled
// (horizontal, vertical, radial over 90, 180 or 360 degrees from an origin, clockwise or not).
#include <memory>

#include "engine/math/Color.h"
#include "engine/math/Geometry.h"
#include "engine/render/Texture.h"
#include "engine/render/ui2d/DrawList2D.h"

namespace engine::render {

struct ImageStyle {
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial90: 0 bottom-left, 1 top-left,
  // 2 top-right, 3 bottom-right. Radial180 and Radial360: 0 bottom, 1 left (180) or right (360), 2 top,
  // 3 right (180) or left (360).
  int fillOrigin = 0;
  float fillAmount = 1.0f;
  bool fillClockwise = true;
  Vector4 border;          // sliced: left, bottom, right, top in texture pixels
  Rect uv{0, 0, 1, 1};     // the sprite's part of its texture
  Color color = Color::white();
};

void DrawImage(DrawList2D& list, Rect rect, const ImageStyle& style, const std::shared_ptr<Texture2D>& texture);

}  // namespace engine::render
