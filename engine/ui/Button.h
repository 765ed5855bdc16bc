#pragma once
// A selectable that acts when clicked or submitted: its onClick calls run (authored calls with their
// argument first, then listeners added in code). A button that is not interactable does nothing.
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

class Button final : public Selectable, public IPointerClickHandler, public ISubmitHandler {
 public:
  ENGINE_TYPE_NAME("Button")
  void Visit(FieldVisitor& v) override;

  UiEvent<> onClick;

  void OnPointerClick(PointerEventData& e) override;
  void OnSubmit(BaseEventData& e) override;
  // Acts as a click would.
  void Press();
};

}  // namespace engine::ui
