#pragma once
// Hands the input service's pointer, touches and navigation keys to the interface's event system, so the
// screens answer the mouse, a touch screen, the keyboard and a gamepad (and the autoplay's scripted input,
// which goes through the input service like a device).
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/UiInput.h"

namespace app {

class InputUiSource final : public engine::ui::UiInputSource {
 public:
  // The mouse is pointer 0; a touch keeps its finger id, except finger 0, which is the mouse's own while
  // its left button is held.
  void ReadPointers(std::vector<engine::ui::PointerState>& out) override;
  // Arrows and the d-pad move (a held stick moves once as it crosses half way); Return and the south button
  // submit; Escape and the east button cancel.
  engine::ui::NavigationState ReadNavigation() override;

 private:
  int stickX_ = 0, stickY_ = 0;
};

// Makes the running engine's event system read the input service. The source must outlive the engine's
// frames.
void ConnectInputToUi(InputUiSource& source);

}  // namespace app
