/*
 * Turns presses and drags into a stick value that stays within the unit circle. Press and drag
 * both go through SetPointer, pointer-up and disabling both go through Release, so the knob, the
 * value and the held flag change together.
 */
#include "game/fishing/TouchJoystick.h"

#include <algorithm>

#include "engine/core/Time.h"

using engine::Field;

void TouchJoystick::Visit(engine::FieldVisitor& v) { Field(v, "knob", knob); }

void TouchJoystick::OnDisable() { Release(); }
void TouchJoystick::OnPointerDown(engine::ui::PointerEventData& e) { SetPointer(e.position); }
void TouchJoystick::OnDrag(engine::ui::PointerEventData& e) { SetPointer(e.position); }
void TouchJoystick::OnPointerUp(engine::ui::PointerEventData&) { Release(); }

void TouchJoystick::SetPointer(engine::Vector2 screenPoint) {
  auto* rect = gameObject()->GetComponent<engine::ui::RectTransform>();
  if (!rect) return;
  engine::Vector2 local;
  if (!rect->ScreenPointToLocal(screenPoint, local)) return;
  engine::Vector2 half = rect->size() * 0.5f;
  // An area without width or height would make the divisions below divide by zero.
  if (half.x <= 0 || half.y <= 0) return;
  // The pivot may sit anywhere: measure from the area's centre.
  engine::Vector2 centre{(0.5f - rect->pivot().x) * 2 * half.x, (0.5f - rect->pivot().y) * 2 * half.y};
  engine::Vector2 offset = local - centre;
  engine::Vector2 v{offset.x / half.x, offset.y / half.y};
  // Limits diagonals: a press in the corner gives (1, 1), which becomes about (0.71, 0.71).
  if (v.Magnitude() > 1) v = v.Normalized();
  value_ = v;
  held_ = true;
  if (auto* k = knob.get()) k->SetAnchoredPosition({v.x * half.x, v.y * half.y});
}

void TouchJoystick::Release() {
  // Only a stick that was held stamps the frame, so disabling an idle one reports no release.
  if (held_) releasedFrame_ = engine::Time::frameCount();
  held_ = false;
  value_ = {};
  if (auto* k = knob.get()) k->SetAnchoredPosition({});
}

bool TouchJoystick::releasedThisFrame() const {
  uint64_t now = engine::Time::frameCount();
  // Frame 0 stands for no release yet. A release in frame 100 reads true in frames 100 and 101.
  return releasedFrame_ != 0 && (releasedFrame_ == now || releasedFrame_ + 1 == now);
}
