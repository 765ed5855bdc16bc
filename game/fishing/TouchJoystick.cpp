#include "game/fishing/TouchJoystick.h"

using engine::Field;

void TouchJoystick::Visit(engine::FieldVisitor& v) { Field(v, "knob", knob); }
void TouchJoystick::OnDisable() { Release(); }
void TouchJoystick::OnPointerDown(engine::ui::PointerEventData& e) { SetPointer(e.position); }
void TouchJoystick::OnDrag(engine::ui::PointerEventData& e) { SetPointer(e.position); }
void TouchJoystick::OnPointerUp(engine::ui::PointerEventData&) { Release(); }
void TouchJoystick::SetPointer(engine::Vector2) { held_ = true; }
void TouchJoystick::Release() {
  held_ = false;
  value_ = {};
}
