#pragma once
// What the event system reads each frame: the pointers (mouse as pointer 0, touches by their id) and the
// navigation presses of keyboard and gamepad. The input service feeds it through UiInputSource; tests and the
// headless autoplay script it with ScriptedUiInput.
#include <vector>

#include "engine/math/Vector.h"

namespace engine::ui {

struct PointerState {
  int id = 0;
  Vector2 position;      // screen pixels, origin bottom-left, y up
  bool pressed = false;  // the primary button held, or the touch down
  bool present = true;   // false once a touch is lifted (a mouse is always present)
  Vector2 scroll;        // wheel movement this frame
};

// Presses of this frame only.
struct NavigationState {
  int moveX = 0;  // -1 left, 1 right
  int moveY = 0;  // -1 down, 1 up
  bool submit = false;
  bool cancel = false;
};

class UiInputSource {
 public:
  virtual ~UiInputSource() = default;
  // Every pointer known this frame; a pointer missing from the list counts as lifted.
  virtual void ReadPointers(std::vector<PointerState>& out) = 0;
  virtual NavigationState ReadNavigation() = 0;
};

class ScriptedUiInput final : public UiInputSource {
 public:
  std::vector<PointerState> pointers;
  NavigationState navigation;  // cleared once read

  // The pointer with the id, added when it is not there yet.
  PointerState& Pointer(int id = 0);
  void MoveTo(Vector2 position, int id = 0) { Pointer(id).position = position; }
  void Press(Vector2 position, int id = 0);
  void Release(int id = 0) { Pointer(id).pressed = false; }
  // A touch that ends: released and gone.
  void Lift(int id = 0);

  void ReadPointers(std::vector<PointerState>& out) override { out = pointers; }
  NavigationState ReadNavigation() override;
};

}  // namespace engine::ui
