/*
 * Keeps scripted pointers and navigation presses for whoever reads the input each frame.
 */
#include "engine/ui/UiInput.h"

namespace engine::ui {

// The reference points into the vector, so adding another pointer may invalidate it.
PointerState& ScriptedUiInput::Pointer(int id) {
  for (auto& p : pointers)
    if (p.id == id) return p;
  pointers.push_back({});
  pointers.back().id = id;
  return pointers.back();
}

void ScriptedUiInput::Press(Vector2 position, int id) {
  PointerState& p = Pointer(id);
  p.position = position;
  p.pressed = true;
  p.present = true;
}

void ScriptedUiInput::Lift(int id) {
  PointerState& p = Pointer(id);
  p.pressed = false;
  p.present = false;
}

// Reading clears the presses, so one scripted press is seen once.
NavigationState ScriptedUiInput::ReadNavigation() {
  NavigationState n = navigation;
  navigation = {};
  return n;
}

}  // namespace engine::ui
