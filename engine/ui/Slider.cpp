/*
 * Keeps a number in a range and shows it through the anchors of a fill and a handle. Pointer input
 * becomes a normalized position in FollowPointer, navigation becomes a step in OnMove, and both
 * end in Set, which clamps, stores, shows and then notifies. Pressed, selected and disabled looks
 * are left to the Selectable base, so overridden handlers call it where its part is needed.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Image.h"

namespace engine::ui {

void Slider::Visit(FieldVisitor& v) {
  Selectable::Visit(v);
  Field(v, "fillRect", fillRect_);
  Field(v, "handleRect", handleRect_);
  Field(v, "direction", direction_);
  Field(v, "minValue", minValue_);
  Field(v, "maxValue", maxValue_);
  Field(v, "wholeNumbers", wholeNumbers_);
  Field(v, "value", value_);
  Field(v, "onValueChanged", onValueChanged.persistentCalls());
}

void Slider::Awake() {
  Selectable::Awake();
  // The loaded value is brought into range directly, without a change event.
  value_ = Clamp(value_);
  ShowValue();
}

float Slider::Clamp(float v) const {
  // The ends may come in either order: with 10 as minimum and 0 as maximum the value is held
  // between 0 and 10.
  float lo = std::fmin(minValue_, maxValue_), hi = std::fmax(minValue_, maxValue_);
  v = Mathf::Clamp(v, lo, hi);
  if (wholeNumbers_) v = Mathf::Round(v);
  return v;
}

void Slider::Set(float v, bool notify) {
  // NaN equals nothing, itself included, so it would pass the comparison below as a change every
  // time.
  if (std::isnan(v)) return;
  v = Clamp(v);
  // An unchanged value can still need a new position: 5 sits at 0.5 in a range of 0 to 10 but at
  // 0.25 after SetRange(0, 20).
  if (v == value_) {
    ShowValue();
    return;
  }
  value_ = v;
  ShowValue();
  if (notify) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
  if (minValue_ == maxValue_) return 0.0f;
  return Mathf::InverseLerp(minValue_, maxValue_, value_);
}

void Slider::SetNormalizedValue(float n) { SetValue(Mathf::Lerp(minValue_, maxValue_, n)); }

void Slider::SetRange(float min, float max) {
  minValue_ = min;
  maxValue_ = max;
  SetValue(value_);
}

void Slider::SetWholeNumbers(bool v) {
  wholeNumbers_ = v;
  SetValue(value_);
}

void Slider::SetDirection(Direction d) {
  direction_ = d;
  ShowValue();
}

void Slider::SetFillRect(RectTransform* r) {
  fillRect_ = r;
  ShowValue();
}

void Slider::SetHandleRect(RectTransform* r) {
  handleRect_ = r;
  ShowValue();
}

void Slider::ShowValue() {
  float n = normalizedValue();
  int a = axis();
  if (RectTransform* fill = fillRect_.get()) {
    auto* image = fill->gameObject()->GetComponent<Image>();
    if (image && image->type() == Image::Type::Filled) {
      image->SetFillAmount(n);
      // A filled image cuts itself by its fill amount, so its rectangle must span the whole area
      // or the value would shrink it twice.
      fill->SetAnchors({0, 0}, {1, 1});
    } else {
      Vector2 min{0, 0}, max{1, 1};
      // At 0.25 the fill covers 0 to 0.25 of its parent, or 0.75 to 1 when reversed.
      if (reversed()) min[a] = 1 - n;
      else max[a] = n;
      fill->SetAnchors(min, max);
    }
  }
  if (RectTransform* handle = handleRect_.get()) {
    Vector2 min{0, 0}, max{1, 1};
    // Both anchors meet at one point along the axis, so the handle moves without being stretched
    // that way.
    min[a] = max[a] = reversed() ? 1 - n : n;
    handle->SetAnchors(min, max);
  }
}

void Slider::FollowPointer(const PointerEventData& e) {
  // Measured over the area the handle (or the fill) moves in: the parent of either, else the slider itself.
  RectTransform* area = nullptr;
  if (RectTransform* h = handleRect_.get()) area = h->parentRect();
  if (!area)
    if (RectTransform* f = fillRect_.get()) area = f->parentRect();
  if (!area) area = gameObject()->GetComponent<RectTransform>();
  Vector2 local;
  if (!area || !area->ScreenPointToLocal(e.position, local)) return;
  Rect r = area->rect();
  int a = axis();
  float span = a == 0 ? r.width : r.height;
  if (span <= 0) return;
  // The rectangle's own origin is subtracted first: with x = -50 and width 200, a local x of 0
  // gives 50 / 200 = 0.25. Points past the ends clamp to 0 or 1.
  float n = Mathf::Clamp01((local[a] - (a == 0 ? r.x : r.y)) / span);
  SetNormalizedValue(reversed() ? 1 - n : n);
}

void Slider::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (e.button == PointerEventData::InputButton::Left && IsInteractable()) FollowPointer(e);
}

// The press has already moved the value, so the drag follows at once instead of waiting for the
// threshold.
void Slider::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void Slider::OnDrag(PointerEventData& e) {
  if (e.button == PointerEventData::InputButton::Left && IsInteractable()) FollowPointer(e);
}

void Slider::OnMove(AxisEventData& e) {
  if (!IsInteractable()) return Selectable::OnMove(e);
  bool alongSlider = axis() == 0 ? (e.moveDir == MoveDirection::Left || e.moveDir == MoveDirection::Right)
                                 : (e.moveDir == MoveDirection::Up || e.moveDir == MoveDirection::Down);
  if (!alongSlider) return Selectable::OnMove(e);
  // A tenth of the range per press, one per press for whole numbers.
  float step = wholeNumbers_ ? 1.0f : (maxValue_ - minValue_) * 0.1f;
  bool up = e.moveDir == MoveDirection::Right || e.moveDir == MoveDirection::Up;
  // With TopToBottom, pressing down raises the value.
  if (reversed()) up = !up;
  SetValue(value_ + (up ? step : -step));
  // Used even at the end of the range, where the value no longer changes.
  e.Use();
}

}  // namespace engine::ui
