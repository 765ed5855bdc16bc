/*
 * Collects one frame's 2D polygons as vertices, indices and texture batches. Every shape ends in
 * the pointer form of AddPolygon, which cuts it to the top clip, opens a command if the texture
 * changed and appends a triangle fan. PushClip stores rectangles already intersected with the
 * outer ones, so only the top of the stack is ever tested.
 */
#include "engine/render/ui2d/DrawList2D.h"

#include <algorithm>

namespace engine::render {

void DrawList2D::Clear() {
  vertices_.clear();
  indices_.clear();
  commands_.clear();
  clips_.clear();
}

void DrawList2D::PushClip(Rect r) {
  if (!clips_.empty()) {
    const Rect& o = clips_.back();
    float x0 = std::max(o.xMin(), r.xMin()), y0 = std::max(o.yMin(), r.yMin());
    float x1 = std::min(o.xMax(), r.xMax()), y1 = std::min(o.yMax(), r.yMax());
    // An outer clip spanning x 0 to 100 and a new one spanning 80 to 150 leave 80 to 100.
    // Rectangles that do not meet get a size of 0, not a negative one.
    r = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  }
  clips_.push_back(r);
}

void DrawList2D::PopClip() {
  if (!clips_.empty()) clips_.pop_back();
}

void DrawList2D::AddQuad(Rect r, Rect uv, Color c, std::shared_ptr<Texture2D> texture) {
  if (r.width <= 0 || r.height <= 0) return;
  const Vector2 points[4] = {{r.xMin(), r.yMin()}, {r.xMax(), r.yMin()}, {r.xMax(), r.yMax()}, {r.xMin(), r.yMax()}};
  const Vector2 uvs[4] = {{uv.xMin(), uv.yMin()}, {uv.xMax(), uv.yMin()}, {uv.xMax(), uv.yMax()}, {uv.xMin(), uv.yMax()}};
  AddPolygon(points, uvs, 4, c, std::move(texture));
}

void DrawList2D::AddPolygon(const std::vector<Vector2>& points, const std::vector<Vector2>& uvs, Color c,
                            std::shared_ptr<Texture2D> texture) {
  if (uvs.size() != points.size()) return;
  AddPolygon(points.data(), uvs.data(), points.size(), c, std::move(texture));
}

void DrawList2D::AddPolygon(const Vector2* points, const Vector2* uvs, size_t count, Color c,
                            std::shared_ptr<Texture2D> texture) {
  if (count < 3 || c.a <= 0) return;
  // The polygon goes through buffers kept from call to call: an interface draws thousands a frame.
  std::vector<ClipPoint>& poly = clipIn_;
  poly.clear();
  for (size_t i = 0; i < count; ++i) poly.push_back({points[i], uvs[i]});
  if (!clips_.empty()) {
    // Sutherland-Hodgman against the four sides of the clip, carrying the uvs along.
    const Rect& cr = clips_.back();
    for (int side = 0; side < 4 && !poly.empty(); ++side) {
      auto inside = [&](Vector2 p) {
        switch (side) {
          case 0: return p.x >= cr.xMin();
          case 1: return p.x <= cr.xMax();
          case 2: return p.y >= cr.yMin();
          default: return p.y <= cr.yMax();
        }
      };
      // Called only when one end is inside and the other outside, so the ends differ on this axis
      // and the divisor is not zero. From x = 0 to x = 10 with the side at 4, t is 0.4, and the uv
      // moves by the same share.
      auto cut = [&](const ClipPoint& a, const ClipPoint& b) {
        float t;
        switch (side) {
          case 0: t = (cr.xMin() - a.p.x) / (b.p.x - a.p.x); break;
          case 1: t = (cr.xMax() - a.p.x) / (b.p.x - a.p.x); break;
          case 2: t = (cr.yMin() - a.p.y) / (b.p.y - a.p.y); break;
          default: t = (cr.yMax() - a.p.y) / (b.p.y - a.p.y); break;
        }
        return ClipPoint{a.p + (b.p - a.p) * t, a.uv + (b.uv - a.uv) * t};
      };
      std::vector<ClipPoint>& out = clipOut_;
      out.clear();
      for (size_t i = 0; i < poly.size(); ++i) {
        const ClipPoint& cur = poly[i];
        // For i = 0 this wraps to the last point, which covers the closing edge.
        const ClipPoint& prev = poly[(i + poly.size() - 1) % poly.size()];
        bool ci = inside(cur.p), pi = inside(prev.p);
        // Entering adds the crossing and then the point, staying inside adds the point, leaving
        // adds the crossing alone, and staying outside adds nothing.
        if (ci) {
          if (!pi) out.push_back(cut(prev, cur));
          out.push_back(cur);
        } else if (pi) {
          out.push_back(cut(prev, cur));
        }
      }
      // poly refers to clipIn_, so the swap hands this side's result to the next side and leaves
      // the old points in clipOut_ to be overwritten.
      poly.swap(out);
    }
    if (poly.size() < 3) return;
  }
  // Only the last command may grow. Joining an earlier one with the same texture would change what
  // is drawn over what.
  if (commands_.empty() || commands_.back().texture != texture)
    commands_.push_back({std::move(texture), static_cast<uint32_t>(indices_.size()), 0});
  uint32_t base = static_cast<uint32_t>(vertices_.size());
  for (const ClipPoint& p : poly) vertices_.push_back({p.p, p.uv, c});
  // A fan from the first point, which is why the polygon must be convex: four points at base 8
  // give 8, 9, 10 and 8, 10, 11.
  for (uint32_t i = 1; i + 1 < poly.size(); ++i) indices_.insert(indices_.end(), {base, base + i, base + i + 1});
  commands_.back().indexCount = static_cast<uint32_t>(indices_.size()) - commands_.back().firstIndex;
}

}  // namespace engine::render
