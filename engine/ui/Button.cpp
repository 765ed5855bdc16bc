/*
 * Leads both a left click and a submit to Press, which invokes onClick if the button is active,
 * enabled and interactable.
 */
#include "engine/ui/Button.h"

namespace engine::ui {

void Button::Visit(FieldVisitor& v) {
  Selectable::Visit(v);
  Field(v, "onClick", onClick.persistentCalls());
}

void Button::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left) return;
  Press();
}

void Button::OnSubmit(BaseEventData&) { Press(); }

void Button::Press() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}

}  // namespace engine::ui
