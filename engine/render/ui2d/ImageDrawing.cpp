/*
 * Turns one rectangle and its ImageStyle into textured quads or triangles appended to a
 * DrawList2D. DrawImage chooses the route: a single quad, nine quads from Sliced, one cropped quad
 * for a straight fill, or a triangle fan from Radial. The filled routes cut position and texture
 * coordinates by the same share, so a growing fill uncovers the picture instead of stretching it.
 * Nothing is kept between calls, and y points up throughout.
 */
#include "engine/render/ui2d/ImageDrawing.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine::render {

namespace {

// Maps a point linearly from the rectangle to its texture part: with x 10 and width 40, p.x 20
// lies a quarter of the way across uv. A rectangle without size gives the low edge of uv instead
// of dividing by zero.
Vector2 UvAt(const Rect& rect, const Rect& uv, Vector2 p) {
  float u = rect.width > 0 ? (p.x - rect.x) / rect.width : 0;
  float v = rect.height > 0 ? (p.y - rect.y) / rect.height : 0;
  return {uv.x + u * uv.width, uv.y + v * uv.height};
}

// Where a ray from a point inside (or on the edge of) the rectangle leaves it.
Vector2 Exit(const Rect& r, Vector2 c, Vector2 d) {
  // The nearest of the sides the ray heads toward wins. A direction component within 1e-7 of zero
  // sets no limit, which also keeps the divisions away from zero.
  float t = 1e30f;
  if (d.x > 1e-7f) t = std::min(t, (r.xMax() - c.x) / d.x);
  if (d.x < -1e-7f) t = std::min(t, (r.xMin() - c.x) / d.x);
  if (d.y > 1e-7f) t = std::min(t, (r.yMax() - c.y) / d.y);
  if (d.y < -1e-7f) t = std::min(t, (r.yMin() - c.y) / d.y);
  return c + d * std::max(0.0f, t);
}

// fmod keeps the sign of its argument, so -90 first stays -90 and then becomes 270.
float Wrap360(float a) {
  a = std::fmod(a, 360.0f);
  return a < 0 ? a + 360.0f : a;
}

void Radial(DrawList2D& list, Rect rect, const ImageStyle& s, const std::shared_ptr<Texture2D>& tex) {
  Vector2 center;
  float start, sweep;
  // Keeps the index within the four-entry tables for any integer, so 5 acts as 1.
  int o = s.fillOrigin & 3;
  if (s.fillMethod == ImageStyle::FillMethod::Radial360) {
    center = rect.center();
    const float dirs[4] = {270, 0, 90, 180};  // bottom, right, top, left
    start = dirs[o];
    sweep = 360.0f;
  } else if (s.fillMethod == ImageStyle::FillMethod::Radial180) {
    const Vector2 mids[4] = {{rect.center().x, rect.yMin()}, {rect.xMin(), rect.center().y},
                             {rect.center().x, rect.yMax()}, {rect.xMax(), rect.center().y}};
    // Direction from each edge's middle into the rectangle; the sweep starts a quarter turn to one
    // side of it. From the bottom, clockwise, it runs from 180 down to 0, so a half fill covers
    // the left half.
    const float inward[4] = {90, 0, 270, 180};
    center = mids[o];
    start = inward[o] + (s.fillClockwise ? 90.0f : -90.0f);
    sweep = 180.0f;
  } else {
    const Vector2 corners[4] = {{rect.xMin(), rect.yMin()}, {rect.xMin(), rect.yMax()},
                                {rect.xMax(), rect.yMax()}, {rect.xMax(), rect.yMin()}};
    const float inward[4] = {45, 315, 225, 135};
    center = corners[o];
    // From the bottom-left corner, clockwise, this gives 45 + 45 = 90, and the sweep then falls
    // from the left side to the bottom one.
    start = inward[o] + (s.fillClockwise ? 45.0f : -45.0f);
    sweep = 90.0f;
  }
  float amount = Mathf::Clamp01(s.fillAmount) * sweep;
  if (amount <= 0) return;
  float dir = s.fillClockwise ? -1.0f : 1.0f;  // clockwise turns toward smaller angles (y up)
  auto ray = [&](float deg) {
    float a = deg * Mathf::Deg2Rad;
    return Exit(rect, center, {std::cos(a), std::sin(a)});
  };
  std::vector<Vector2> pts{center, ray(start)};
  // Corners passed on the way, in order.
  std::vector<std::pair<float, Vector2>> passed;
  const Vector2 corners[4] = {{rect.xMin(), rect.yMin()}, {rect.xMax(), rect.yMin()},
                              {rect.xMax(), rect.yMax()}, {rect.xMin(), rect.yMax()}};
  for (Vector2 c : corners) {
    Vector2 d = c - center;
    // In a 90 degree fill the centre is itself a corner and has no direction from itself.
    if (d.SqrMagnitude() < 1e-6f) continue;
    float ang = std::atan2(d.y, d.x) * Mathf::Rad2Deg;
    // Measured from the start in the turning direction, so one ascending sort serves both
    // directions. Clockwise from 270, a corner at -135 gives 405, wrapped to 45.
    float off = Wrap360(dir > 0 ? ang - start : start - ang);
    // The small margins leave out corners that the first or last ray already reaches, which would
    // add triangles without area.
    if (off > 1e-4f && off < amount - 1e-4f) passed.push_back({off, c});
  }
  std::sort(passed.begin(), passed.end(), [](auto& a, auto& b) { return a.first < b.first; });
  for (auto& [off, c] : passed) pts.push_back(c);
  pts.push_back(ray(start + dir * amount));
  // The region is star-shaped about the centre, so fan triangles from it cover it exactly.
  for (size_t i = 1; i + 1 < pts.size(); ++i) {
    std::vector<Vector2> tri{pts[0], pts[i], pts[i + 1]};
    std::vector<Vector2> uvs{UvAt(rect, s.uv, tri[0]), UvAt(rect, s.uv, tri[1]), UvAt(rect, s.uv, tri[2])};
    list.AddPolygon(tri, uvs, s.color, tex);
  }
}

void Sliced(DrawList2D& list, Rect rect, const ImageStyle& s, const std::shared_ptr<Texture2D>& tex) {
  float tw = tex ? static_cast<float>(tex->width()) : 1.0f, th = tex ? static_cast<float>(tex->height()) : 1.0f;
  // Borders shrink together when the rectangle is smaller than both of them.
  float l = s.border.x, b = s.border.y, r = s.border.z, t = s.border.w;
  // Borders of 20 and 20 in a width of 30 scale by 0.75 to 15 each, leaving a middle of zero
  // width.
  float fx = l + r > rect.width && l + r > 0 ? rect.width / (l + r) : 1.0f;
  float fy = b + t > rect.height && b + t > 0 ? rect.height / (b + t) : 1.0f;
  float xs[4] = {rect.xMin(), rect.xMin() + l * fx, rect.xMax() - r * fx, rect.xMax()};
  float ys[4] = {rect.yMin(), rect.yMin() + b * fy, rect.yMax() - t * fy, rect.yMax()};
  // Texture borders are not scaled by fx, so a shrunken border still shows its whole strip of the
  // texture.
  float us[4] = {s.uv.xMin(), s.uv.xMin() + l / tw, s.uv.xMax() - r / tw, s.uv.xMax()};
  float vs[4] = {s.uv.yMin(), s.uv.yMin() + b / th, s.uv.yMax() - t / th, s.uv.yMax()};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i)
      list.AddQuad({xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]}, {us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]},
                   s.color, tex);
}

}  // namespace

void DrawImage(DrawList2D& list, Rect rect, const ImageStyle& s, const std::shared_ptr<Texture2D>& texture) {
  if (rect.width <= 0 || rect.height <= 0) return;
  if (s.type == ImageStyle::Type::Sliced) return Sliced(list, rect, s, texture);
  // A full fill covers the same area as a simple image, so it needs no cutting.
  if (s.type != ImageStyle::Type::Filled || s.fillAmount >= 1.0f) return list.AddQuad(rect, s.uv, s.color, texture);
  float a = Mathf::Clamp01(s.fillAmount);
  if (s.fillMethod == ImageStyle::FillMethod::Horizontal || s.fillMethod == ImageStyle::FillMethod::Vertical) {
    bool horizontal = s.fillMethod == ImageStyle::FillMethod::Horizontal;
    // Only the lowest bit counts here, so origin 2 acts as 0.
    bool fromFar = (s.fillOrigin & 1) == 1;
    Rect part = rect, uv = s.uv;
    if (horizontal) {
      part.width = rect.width * a;
      uv.width = s.uv.width * a;
      if (fromFar) {
        part.x = rect.xMax() - part.width;
        uv.x = s.uv.xMax() - uv.width;
      }
    } else {
      part.height = rect.height * a;
      uv.height = s.uv.height * a;
      if (fromFar) {
        part.y = rect.yMax() - part.height;
        uv.y = s.uv.yMax() - uv.height;
      }
    }
    return list.AddQuad(part, uv, s.color, texture);
  }
  Radial(list, rect, s, texture);
}

}  // namespace engine::render
