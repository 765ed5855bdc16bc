#pragma once
// The map from an element's local plane to screen pixels: x' = a x + c y + tx, y' = b x + d y + ty.
// Screen-space canvases are drawn flat, so a rotation out of the screen plane shows foreshortened.
#include "engine/math/Geometry.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine::ui {

struct Affine2D {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Affine2D FromTRS(Vector3 position, Quaternion rotation, Vector3 scale) {
    const Quaternion& q = rotation;
    float r00 = 1 - 2 * (q.y * q.y + q.z * q.z), r01 = 2 * (q.x * q.y - q.z * q.w);
    float r10 = 2 * (q.x * q.y + q.z * q.w), r11 = 1 - 2 * (q.x * q.x + q.z * q.z);
    return {r00 * scale.x, r10 * scale.x, r01 * scale.y, r11 * scale.y, position.x, position.y};
  }
  Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  // this after o: (this * o)(p) = this(o(p))
  Affine2D operator*(const Affine2D& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
            a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  float Determinant() const { return a * d - b * c; }
  // False when the map squashes the plane to a line (a scale of 0).
  bool Invert(Affine2D& out) const {
    float det = Determinant();
    if (det == 0.0f || !std::isfinite(det)) return false;
    float id = 1.0f / det;
    out.a = d * id;
    out.b = -b * id;
    out.c = -c * id;
    out.d = a * id;
    out.tx = -(out.a * tx + out.c * ty);
    out.ty = -(out.b * tx + out.d * ty);
    return true;
  }
  bool axisAligned() const { return b == 0.0f && c == 0.0f; }
  // Bounds of a local rectangle's image.
  Rect Bounds(const Rect& r) const {
    Vector2 p[4] = {Apply({r.xMin(), r.yMin()}), Apply({r.xMin(), r.yMax()}), Apply({r.xMax(), r.yMax()}),
                    Apply({r.xMax(), r.yMin()})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (auto& v : p) {
      x0 = std::fmin(x0, v.x);
      x1 = std::fmax(x1, v.x);
      y0 = std::fmin(y0, v.y);
      y1 = std::fmax(y1, v.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
  }
};

}  // namespace engine::ui
