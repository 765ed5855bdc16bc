#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void Image::Visit(FieldVisitor& v) {
  Graphic::Visit(v);
  Field(v, "sprite", spriteName_);
  // "type" names the component itself in templates, so the image kind has a name of its own.
  Field(v, "imageType", type_);
  Field(v, "fillMethod", fillMethod_);
  Field(v, "fillOrigin", fillOrigin_);
  Field(v, "fillClockwise", fillClockwise_);
  Field(v, "fillAmount", fillAmount_);
  Field(v, "preserveAspect", preserveAspect);
  Field(v, "renderTexture", renderTexture);
  if (v.reading()) {
    fillAmount_ = Mathf::Clamp01(fillAmount_);
    resolved_ = false;
  }
}

void Image::Resolve() const {
  if (resolved_) return;
  if (spriteName_.empty()) {
    sprite_.reset();
  } else if (auto* r = SpriteRegistry::current()) {
    sprite_ = r->Find(spriteName_);
  } else {
    // No registry (a bare test engine): nothing to look the name up in, so it stays unresolved.
    return;
  }
  resolved_ = true;
}

const Sprite* Image::sprite() const {
  Resolve();
  return sprite_.get();
}

void Image::SetSprite(std::string_view name) {
  spriteName_ = std::string(name);
  resolved_ = false;
  Changed();
}

void Image::SetSprite(std::shared_ptr<const Sprite> sprite) {
  spriteName_ = sprite ? sprite->name : std::string();
  sprite_ = std::move(sprite);
  resolved_ = true;
  Changed();
}

void Image::SetType(Type t) {
  type_ = t;
  Changed();
}
void Image::SetFillMethod(FillMethod m) {
  fillMethod_ = m;
  Changed();
}
void Image::SetFillOrigin(int origin) {
  fillOrigin_ = origin;
  Changed();
}
void Image::SetFillClockwise(bool v) {
  fillClockwise_ = v;
  Changed();
}
void Image::SetFillAmount(float amount) {
  amount = std::isnan(amount) ? 0.0f : Mathf::Clamp01(amount);
  if (amount == fillAmount_) return;
  fillAmount_ = amount;
  Changed();
}

LayoutSizes Image::LayoutAlong(int axis) {
  const Sprite* s = sprite();
  return {0, s ? s->size[axis] : 0.0f, 0};
}

namespace {

// Where a ray from `o` at angle `a` (radians, counter-clockwise from +x) leaves the rectangle that holds `o`.
Vector2 Exit(const Rect& r, Vector2 o, float a) {
  float dx = std::cos(a), dy = std::sin(a);
  float t = INFINITY;
  if (dx > 1e-6f) t = std::min(t, (r.xMax() - o.x) / dx);
  if (dx < -1e-6f) t = std::min(t, (r.xMin() - o.x) / dx);
  if (dy > 1e-6f) t = std::min(t, (r.yMax() - o.y) / dy);
  if (dy < -1e-6f) t = std::min(t, (r.yMin() - o.y) / dy);
  if (!std::isfinite(t)) t = 0;
  return {o.x + dx * t, o.y + dy * t};
}

// The part of the rectangle swept from `start` by `sweep` radians around `o` (positive: counter-clockwise).
std::vector<Vector2> Sector(const Rect& r, Vector2 o, float start, float sweep) {
  std::vector<Vector2> out;
  // Sweep counter-clockwise always, so the polygon winds one way.
  if (sweep < 0) {
    start += sweep;
    sweep = -sweep;
  }
  out.push_back(o);
  out.push_back(Exit(r, o, start));
  Vector2 corners[4] = {{r.xMin(), r.yMin()}, {r.xMax(), r.yMin()}, {r.xMax(), r.yMax()}, {r.xMin(), r.yMax()}};
  struct At {
    float angle;
    Vector2 p;
  };
  std::vector<At> inside;
  for (auto& c : corners) {
    Vector2 d = c - o;
    if (d.SqrMagnitude() < 1e-10f) continue;  // the pivot itself is a corner (radial 90)
    float rel = std::atan2(d.y, d.x) - start;
    const float tau = 2 * Mathf::PI;
    rel = rel - std::floor(rel / tau) * tau;
    if (rel > 1e-6f && rel < sweep - 1e-6f) inside.push_back({rel, c});
  }
  std::sort(inside.begin(), inside.end(), [](const At& a, const At& b) { return a.angle < b.angle; });
  for (auto& i : inside) out.push_back(i.p);
  out.push_back(Exit(r, o, start + sweep));
  return out;
}

}  // namespace

std::vector<Vector2> Image::FillPolygon() const {
  auto* rt = rectTransform();
  Rect r = rt ? rt->rect() : Rect{};
  std::vector<Vector2> whole = {{r.xMin(), r.yMin()}, {r.xMax(), r.yMin()}, {r.xMax(), r.yMax()}, {r.xMin(), r.yMax()}};
  if (type_ != Type::Filled || fillAmount_ >= 1.0f) return whole;
  if (fillAmount_ <= 0.0f) return {};
  float f = fillAmount_;
  const float pi = Mathf::PI;
  switch (fillMethod_) {
    case FillMethod::Horizontal: {
      float w = r.width * f;
      float x0 = fillOrigin_ == 1 ? r.xMax() - w : r.xMin();
      return {{x0, r.yMin()}, {x0 + w, r.yMin()}, {x0 + w, r.yMax()}, {x0, r.yMax()}};
    }
    case FillMethod::Vertical: {
      float h = r.height * f;
      float y0 = fillOrigin_ == 1 ? r.yMax() - h : r.yMin();
      return {{r.xMin(), y0}, {r.xMax(), y0}, {r.xMax(), y0 + h}, {r.xMin(), y0 + h}};
    }
    case FillMethod::Radial90: {
      // Around a corner, starting along the edge that a clockwise hand would leave first.
      Vector2 corner[4] = {{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
      float firstEdge[4] = {pi / 2, 0, -pi / 2, pi};  // clockwise start: up, right, down, left
      int o = std::clamp(fillOrigin_, 0, 3);
      float sweep = pi / 2 * f;
      float start = fillClockwise_ ? firstEdge[o] : firstEdge[o] - pi / 2;
      return fillClockwise_ ? Sector(r, corner[o], start, -sweep) : Sector(r, corner[o], start, sweep);
    }
    case FillMethod::Radial180: {
      // Around the middle of an edge, from one end of that edge over the far side to the other.
      Vector2 mid[4] = {{r.center().x, r.yMin()}, {r.xMin(), r.center().y}, {r.center().x, r.yMax()}, {r.xMax(), r.center().y}};
      float leftEnd[4] = {pi, pi / 2, 0, -pi / 2};  // clockwise start for bottom, left, top, right
      int o = std::clamp(fillOrigin_, 0, 3);
      float sweep = pi * f;
      return fillClockwise_ ? Sector(r, mid[o], leftEnd[o], -sweep) : Sector(r, mid[o], leftEnd[o] - pi, sweep);
    }
    case FillMethod::Radial360: {
      float startAt[4] = {-pi / 2, 0, pi / 2, pi};  // bottom, right, top, left
      int o = std::clamp(fillOrigin_, 0, 3);
      float sweep = 2 * pi * f;
      return Sector(r, r.center(), startAt[o], fillClockwise_ ? -sweep : sweep);
    }
  }
  return whole;
}

}  // namespace engine::ui
