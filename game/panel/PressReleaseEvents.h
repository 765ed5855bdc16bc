#pragma once
// A held control's two moments as authored calls: the press and the release of a pointer on its object
// (the reel button reels while it is held, not on a click).
#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UiEvent.h"

class PressReleaseEvents : public engine::Component,
                           public engine::ui::IPointerDownHandler,
                           public engine::ui::IPointerUpHandler {
 public:
  ENGINE_TYPE_NAME("PressReleaseEvents")
  void Visit(engine::FieldVisitor& v) override;

  engine::ui::UiEvent<> onPress;
  engine::ui::UiEvent<> onRelease;

  void OnPointerDown(engine::ui::PointerEventData&) override { onPress.Invoke(); }
  void OnPointerUp(engine::ui::PointerEventData&) override { onRelease.Invoke(); }
};
