#pragma once
// An on-screen stick: pressing inside its area and dragging moves its knob, and its value is the knob's
// offset from the centre as a share of the area's half size, each axis -1..1. Releasing centres it. The
// angler reads the move stick and the rod-aim stick from these.
#include "engine/core/Component.h"
#include "engine/core/RefField.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"

class TouchJoystick : public engine::Component,
                      public engine::ui::IPointerDownHandler,
                      public engine::ui::IDragHandler,
                      public engine::ui::IPointerUpHandler {
 public:
  ENGINE_TYPE_NAME("TouchJoystick")
  void Visit(engine::FieldVisitor& v) override;
  void OnDisable() override;

  void OnPointerDown(engine::ui::PointerEventData& eventData) override;
  void OnDrag(engine::ui::PointerEventData& eventData) override;
  void OnPointerUp(engine::ui::PointerEventData& eventData) override;

  engine::Ref<engine::ui::RectTransform> knob;

  engine::Vector2 value() const { return value_; }
  bool isHeld() const { return held_; }
  // Let go in this frame (or the last, for a reader earlier in the frame).
  bool releasedThisFrame() const;
  // Takes the pointer at a screen point (also from scripted input).
  void SetPointer(engine::Vector2 screenPoint);
  void Release();

 private:
  engine::Vector2 value_;
  bool held_ = false;
  uint64_t releasedFrame_ = 0;
};
