#pragma once
// The interface's input from the input service: the mouse as pointer 0 (pressed while its left button is
// held, with the wheel), every touch by its finger id, and the navigation of keyboard and gamepad: arrows
// and d-pad move, Return and the south button submit, Escape and the east button cancel.
//
// The input service must poll before the event system reads it, in frame step 1: install the input service
// before the interface (ui::Install), as the executable does.
#include "engine/ui/UiInput.h"

namespace engine {
class Engine;
}

namespace engine::input {

class Input;

class UiInputAdapter final : public ui::UiInputSource {
 public:
  // The input service must outlive the adapter.
  explicit UiInputAdapter(Input& input) : input_(input) {}
  void ReadPointers(std::vector<ui::PointerState>& out) override;
  ui::NavigationState ReadNavigation() override;

 private:
  Input& input_;
};

// Makes the event system read the input service, once. Both must be installed; without them nothing changes
// (the event system keeps its scripted input) and a log line says why.
UiInputAdapter* InstallUiInput(Engine& engine);

}  // namespace engine::input
