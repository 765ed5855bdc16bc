/*
 * Fits a root canvas to the screen by scaling its transform and sizing its rectangle, and converts
 * points between screen pixels and canvas units. OnEnable registers the canvas with the UiSystem
 * and lays it out at once. The setters mark the interface dirty, and SetScaling also refits
 * immediately. A nested canvas takes its scale from the outermost one, and Refit passes it over.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

void Canvas::Visit(FieldVisitor& v) {
  Field(v, "sortingOrder", sortingOrder_);
  Field(v, "overrideSorting", overrideSorting_);
  Field(v, "raycasts", raycasts_);
  Field(v, "scaleMode", scaleMode_);
  Field(v, "referenceResolution", referenceResolution_);
  Field(v, "matchWidthOrHeight", match_);
  Field(v, "scaleFactor", constantScale_);
}

void Canvas::Awake() { RequireRect(gameObject()); }

void Canvas::OnEnable() {
  // The flag is set only if a UiSystem took the canvas, so OnDisable removes nothing that was not
  // added.
  if (auto* s = UiSystem::current(); s && !registered_) {
    s->AddCanvas(this);
    registered_ = true;
  }
  Refit();
  UiSystem::Dirty();
}

void Canvas::Refit() {
  // Laid out at once, so rectangles read right before the next refresh.
  if (auto* s = UiSystem::current(); s && isActiveAndEnabled() && isRootCanvas()) FitScreen(s->screenSize());
}

void Canvas::OnDisable() {
  if (auto* s = UiSystem::current(); s && registered_) s->RemoveCanvas(this);
  registered_ = false;
  UiSystem::Dirty();
}

void Canvas::SetSortingOrder(int order) {
  sortingOrder_ = order;
  UiSystem::Dirty();
}
void Canvas::SetOverrideSorting(bool v) {
  overrideSorting_ = v;
  UiSystem::Dirty();
}
void Canvas::SetRaycasts(bool v) {
  raycasts_ = v;
  UiSystem::Dirty();
}

void Canvas::SetScaling(ScaleMode mode, Vector2 reference, float match, float constantScale) {
  scaleMode_ = mode;
  referenceResolution_ = reference;
  match_ = Mathf::Clamp01(match);
  constantScale_ = constantScale;
  Refit();
  UiSystem::Dirty();
}

// The result is screen pixels per canvas unit, since FitScreen divides the screen size by it. It
// falls back to 1 when a constant scale, the reference or the screen size is not positive, which
// keeps that division and the logarithms valid.
float Canvas::scaleFactor() const {
  if (!isRootCanvas()) return const_cast<Canvas*>(this)->rootCanvas()->scaleFactor();
  if (scaleMode_ == ScaleMode::ConstantPixelSize) return constantScale_ > 0 ? constantScale_ : 1.0f;
  auto* s = UiSystem::current();
  Vector2 screen = s ? s->screenSize() : referenceResolution_;
  if (referenceResolution_.x <= 0 || referenceResolution_.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
  // Blend in log space, so that a screen twice as wide and half as tall as the reference keeps scale 1
  // at a match of one half.
  float logW = std::log2(screen.x / referenceResolution_.x);
  float logH = std::log2(screen.y / referenceResolution_.y);
  float m = Mathf::Clamp01(match_);
  // A 3840x1080 screen against a 1920x1080 reference has logW 1 and logH 0: match 0 gives scale 2,
  // match 1 gives 1, and match 0.5 gives about 1.41.
  return std::exp2(logW + (logH - logW) * m);
}

bool Canvas::isRootCanvas() const {
  for (Transform* t = transform()->parent(); t; t = t->parent())
    if (t->gameObject()->GetComponent<Canvas>()) return false;
  return true;
}

Canvas* Canvas::rootCanvas() {
  // The walk does not stop at the first canvas found; later hits overwrite it, so the topmost one
  // is returned.
  Canvas* found = this;
  for (Transform* t = transform()->parent(); t; t = t->parent())
    if (auto* c = t->gameObject()->GetComponent<Canvas>()) found = c;
  return found;
}

Vector2 Canvas::ScreenToCanvas(Vector2 screen) const {
  auto* rt = gameObject()->GetComponent<RectTransform>();
  Vector2 local;
  if (!rt || !rt->ScreenPointToLocal(screen, local)) return screen;
  // Local points are measured from the pivot. On a fitted 1920x1080 canvas the rectangle starts at
  // (-960, -540), so local (0, 0) becomes (960, 540).
  Rect r = rt->rect();
  return {local.x - r.x, local.y - r.y};
}

Vector2 Canvas::CanvasToScreen(Vector2 canvas) const {
  auto* rt = gameObject()->GetComponent<RectTransform>();
  if (!rt) return canvas;
  Rect r = rt->rect();
  return rt->LocalToScreen().Apply({canvas.x + r.x, canvas.y + r.y});
}

void Canvas::FitScreen(Vector2 screenSize) {
  auto* rt = RequireRect(gameObject());
  float s = scaleFactor();
  // At 2560x1440 with a 1920x1080 reference the scale is 1.333, so the size stays 1920x1080 units
  // and the centre lies at pixel (1280, 720).
  Vector2 size{screenSize.x / s, screenSize.y / s};
  Transform* t = transform();
  if (t->localScale() != Vector3{s, s, 1}) t->SetLocalScale({s, s, 1});
  if (t->localRotation() != Quaternion::identity()) t->SetLocalRotation(Quaternion::identity());
  Vector2 centre{screenSize.x * 0.5f, screenSize.y * 0.5f};
  if (rt->sizeDelta() != size || rt->anchorMin() != Vector2{} || rt->anchorMax() != Vector2{} ||
      rt->pivot() != Vector2{0.5f, 0.5f}) {
    // With both anchors at the same point, sizeDelta is the full size and not an offset from the
    // parent's size.
    rt->SetAnchors({}, {});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta(size);
  }
  if (rt->anchoredPosition() != centre) rt->SetAnchoredPosition(centre);
  else rt->Sync();
}

}  // namespace engine::ui
