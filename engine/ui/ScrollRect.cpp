/*
 * Scrolls a content rectangle behind a viewport by dragging, by the wheel and by gliding on after
 * a drag. Distances are measured in the viewport's plane, and content is moved through
 * MoveContent. Overshoot then tells how far it must go back to cover the view again. LateUpdate
 * glides and pulls back when no drag is on, measures the speed during one, and reports movement.
 * Velocity, the drag's start points and the last origin carry over between calls.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

namespace engine::ui {

void ScrollRect::Visit(FieldVisitor& v) {
  Field(v, "content", content_);
  Field(v, "viewport", viewport_);
  Field(v, "horizontal", horizontal);
  Field(v, "vertical", vertical);
  Field(v, "movementType", movementType);
  Field(v, "inertia", inertia);
  Field(v, "decelerationRate", decelerationRate);
  Field(v, "scrollSensitivity", scrollSensitivity);
  Field(v, "onValueChanged", onValueChanged.persistentCalls());
}

void ScrollRect::Awake() { RequireRect(gameObject()); }

// Without a viewport of its own the element's rectangle serves as one.
RectTransform* ScrollRect::viewport() const {
  if (RectTransform* v = viewport_.get()) return v;
  return gameObject()->GetComponent<RectTransform>();
}

// Brings the content's rectangle into the viewport's plane by way of the screen, so scales and
// turns between the two are accounted for. On false the outputs are left untouched.
bool ScrollRect::Bounds(Rect& view, Rect& content) const {
  RectTransform* vp = viewport();
  RectTransform* ct = content_.get();
  if (!vp || !ct) return false;
  Affine2D toView;
  if (!vp->LocalToScreen().Invert(toView)) return false;
  view = vp->rect();
  content = (toView * ct->LocalToScreen()).Bounds(ct->rect());
  return true;
}

Vector2 ScrollRect::ContentOrigin() const {
  Rect view, content;
  if (!Bounds(view, content)) return {};
  return {content.x, content.y};
}

bool ScrollRect::ViewportPoint(Vector2 screen, Vector2& local) const {
  RectTransform* vp = viewport();
  return vp && vp->ScreenPointToLocal(screen, local);
}

// Takes a delta in the viewport's plane, but the anchored position lives in the plane of the
// content's parent, so the delta goes to the screen and back down. If the parent is squashed to
// nothing, the content stays put.
void ScrollRect::MoveContent(Vector2 delta) {
  RectTransform* ct = content_.get();
  RectTransform* vp = viewport();
  if (!ct || !vp || (delta.x == 0 && delta.y == 0)) return;
  Vector2 world = vp->LocalToScreen().ApplyVector(delta);
  Vector2 local = world;
  if (RectTransform* parent = ct->parentRect()) {
    Affine2D inv;
    if (!parent->LocalToScreen().Invert(inv)) return;
    local = inv.ApplyVector(world);
  }
  ct->SetAnchoredPosition(ct->anchoredPosition() + local);
}

// The share of the hidden length lying before the view's lower or left edge. With the view
// starting at 0 and 100 wide, and content starting at -50 and 300 wide, 200 is hidden and the
// result is 50 / 200 = 0.25.
Vector2 ScrollRect::normalizedPosition() const {
  Rect view, content;
  if (!Bounds(view, content)) return {};
  Vector2 out;
  for (int a = 0; a < 2; ++a) {
    float viewMin = a == 0 ? view.x : view.y, contentMin = a == 0 ? content.x : content.y;
    float hidden = (a == 0 ? content.width - view.width : content.height - view.height);
    // Content that fits the view reads as at one end or the other.
    if (hidden <= 0) out[a] = viewMin > contentMin ? 1.0f : 0.0f;
    else out[a] = (viewMin - contentMin) / hidden;
  }
  return out;
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
  SetNormalizedAlong(0, p.x);
  SetNormalizedAlong(1, p.y);
}

void ScrollRect::SetNormalizedAlong(int a, float value) {
  Rect view, content;
  // A NaN would otherwise pass into the content's position and stay there.
  if (!Bounds(view, content) || std::isnan(value)) return;
  float hidden = a == 0 ? content.width - view.width : content.height - view.height;
  if (hidden <= 0) return;
  float viewMin = a == 0 ? view.x : view.y, contentMin = a == 0 ? content.x : content.y;
  // The inverse of normalizedPosition: 0.25 with 200 hidden and the view at 0 puts the content's
  // start at -50.
  float want = viewMin - value * hidden;
  Vector2 delta;
  delta[a] = want - contentMin;
  MoveContent(delta);
  // Stops the glide on this axis, which would otherwise carry the content away from the place just
  // set.
  velocity_[a] = 0;
}

// The move that brings the content back to the view's edge, zero on an axis that needs none or
// doesn't scroll. With a view from 0 to 100, content from 20 to 320 gives -20, and content from
// -250 to 50 gives 50.
Vector2 ScrollRect::Overshoot() const {
  Vector2 offset;
  if (movementType == MovementType::Unrestricted) return offset;
  Rect view, content;
  if (!Bounds(view, content)) return offset;
  RectTransform* ct = content_.get();
  Vector2 pivot = ct->pivot();
  for (int a = 0; a < 2; ++a) {
    if ((a == 0 && !horizontal) || (a == 1 && !vertical)) continue;
    float vMin = a == 0 ? view.x : view.y, vSize = a == 0 ? view.width : view.height;
    float cMin = a == 0 ? content.x : content.y, cSize = a == 0 ? content.width : content.height;
    // Content smaller than the view is treated as view-sized around its pivot, so it rests by its pivot.
    if (cSize < vSize) {
      // Content 40 high in a view 100 high with pivot 1 is widened downwards by 60, so it rests
      // with its top at the view's top; pivot 0 rests it at the bottom.
      cMin -= (vSize - cSize) * pivot[a];
      cSize = vSize;
    }
    if (cMin > vMin) offset[a] = vMin - cMin;
    else if (cMin + cSize < vMin + vSize) offset[a] = vMin + vSize - (cMin + cSize);
  }
  return offset;
}

// Pressing on a gliding list stops it, even if no drag follows.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity_ = {}; }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left || !content_) return;
  if (!ViewportPoint(e.position, pointerStart_)) return;
  contentStart_ = ContentOrigin();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!dragging_ || e.button != PointerEventData::InputButton::Left) return;
  Vector2 local;
  if (!ViewportPoint(e.position, local)) return;
  // Measured from the start of the drag and not from the last event, so content held at an edge
  // moves off it only once the pointer has come back far enough.
  Vector2 want = contentStart_ + (local - pointerStart_);
  Vector2 now = ContentOrigin();
  Vector2 delta = want - now;
  if (!horizontal) delta.x = 0;
  if (!vertical) delta.y = 0;
  MoveContent(delta);
  // Pulls back within the same event, so a limited list stops at its edge during the drag.
  MoveContent(Overshoot());
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
  if (e.button == PointerEventData::InputButton::Left) dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
  Vector2 d = e.scrollDelta;
  // A list that scrolls one way only takes a sideways wheel as its own.
  if (vertical && !horizontal) {
    // The larger of the two wheel values counts: (3, 1) scrolls a vertical list by 3.
    if (std::fabs(d.x) > std::fabs(d.y)) d.y = d.x;
    d.x = 0;
  } else if (horizontal && !vertical) {
    if (std::fabs(d.y) > std::fabs(d.x)) d.x = d.y;
    d.y = 0;
  }
  // Turning the wheel up shows what lies above: the content moves down.
  MoveContent({-d.x * scrollSensitivity, -d.y * scrollSensitivity});
  MoveContent(Overshoot());
}

void ScrollRect::LateUpdate() {
  if (!content_) return;
  // Unscaled time, so gliding doesn't depend on the game's time scale.
  float dt = Time::unscaledDeltaTime();
  if (!dragging_) {
    if (inertia && dt > 0 && (velocity_.x != 0 || velocity_.y != 0)) {
      Vector2 step{velocity_.x * dt, velocity_.y * dt};
      if (!horizontal) step.x = 0;
      if (!vertical) step.y = 0;
      MoveContent(step);
      // The rate is the share of speed left after one second, whatever the frame length: at 0.25,
      // half a second keeps 0.5, and two such steps keep 0.25.
      float keep = std::pow(decelerationRate, dt);
      velocity_ = velocity_ * keep;
      // Decay alone approaches zero without ending, so a speed below 1 unit per second is cut to a
      // stop.
      if (std::fabs(velocity_.x) < 1) velocity_.x = 0;
      if (std::fabs(velocity_.y) < 1) velocity_.y = 0;
    } else if (!inertia) {
      velocity_ = {};
    }
    // Content that moved past an edge (by gliding, or because it shrank) comes back and stops there.
    Vector2 over = Overshoot();
    if (over.x != 0) velocity_.x = 0;
    if (over.y != 0) velocity_.y = 0;
    MoveContent(over);
  }
  // Read after the glide and the pull back, so the speed and the change check below see where the
  // content ended up.
  Vector2 origin = ContentOrigin();
  if (dragging_ && inertia && dt > 0 && hasLast_) {
    // Speed comes from how far the content really moved, so holding the pointer still before
    // letting go lets it die down. Each frame blends in part of the new value: 0.2 of it at 0.02
    // s, all of it from 0.1 s on.
    Vector2 now{(origin.x - lastOrigin_.x) / dt, (origin.y - lastOrigin_.y) / dt};
    float t = Mathf::Clamp01(dt * 10);
    velocity_ = {velocity_.x + (now.x - velocity_.x) * t, velocity_.y + (now.y - velocity_.y) * t};
  }
  // Compares origins between frames, so a move made by other code is reported too. The first frame
  // only records the origin.
  if (hasLast_ && origin != lastOrigin_) onValueChanged.Invoke(normalizedPosition());
  lastOrigin_ = origin;
  hasLast_ = true;
}

}  // namespace engine::ui
