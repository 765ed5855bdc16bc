/*
 * Translates the input service's state into what the interface asks for: a list of pointers and
 * one navigation step. Both reads give an empty result when there is no input service. The
 * navigation read remembers where each stick axis was, so a second call in the same frame would
 * miss the stick's move.
 */
#include "app/InputUiSource.h"

#include "engine/ui/EventSystem.h"

namespace app {

using engine::input::GamepadButton;
using engine::input::Input;
using engine::input::Key;

void InputUiSource::ReadPointers(std::vector<engine::ui::PointerState>& out) {
  out.clear();
  Input* input = Input::Get();
  if (!input) return;
  engine::ui::PointerState mouse;
  mouse.id = 0;
  mouse.position = input->mousePosition();
  mouse.pressed = input->GetMouseButton(0);
  mouse.scroll = input->mouseScrollDelta();
  out.push_back(mouse);
  for (const engine::input::Touch& t : input->touches()) {
    if (t.fingerId == 0) continue;
    engine::ui::PointerState touch;
    touch.id = t.fingerId;
    touch.position = t.position;
    // An ended touch is still listed, neither pressed nor present, so its release is reported.
    bool ended = t.phase == engine::input::TouchPhase::Ended || t.phase == engine::input::TouchPhase::Canceled;
    touch.pressed = !ended;
    touch.present = !ended;
    out.push_back(touch);
  }
}

engine::ui::NavigationState InputUiSource::ReadNavigation() {
  engine::ui::NavigationState n;
  Input* input = Input::Get();
  if (!input) return n;
  auto pressed = [&](Key k) { return input->GetKeyDown(k); };
  auto button = [&](GamepadButton b) { return input->GetButtonDown(b); };
  // A stick moves the selection once each time it is pushed past half way.
  auto crossing = [](float value, int& last) {
    // Readings of 0.2, 0.7, 0.9, 0.3 and 0.8 give moves 0, 1, 0, 0 and 1; exactly 0.5 still counts
    // as the middle.
    int now = value > 0.5f ? 1 : value < -0.5f ? -1 : 0;
    int move = now != last ? now : 0;
    last = now;
    return move;
  };
  int sx = crossing(input->GetAxis(0), stickX_), sy = crossing(input->GetAxis(1), stickY_);
  // Right is tested after left and up after down, so the later one wins when both are pressed.
  if (pressed(Key::LeftArrow) || button(GamepadButton::DpadLeft) || sx < 0) n.moveX = -1;
  if (pressed(Key::RightArrow) || button(GamepadButton::DpadRight) || sx > 0) n.moveX = 1;
  if (pressed(Key::DownArrow) || button(GamepadButton::DpadDown) || sy < 0) n.moveY = -1;
  if (pressed(Key::UpArrow) || button(GamepadButton::DpadUp) || sy > 0) n.moveY = 1;
  n.submit = pressed(Key::Return) || button(GamepadButton::South);
  n.cancel = pressed(Key::Escape) || button(GamepadButton::East);
  return n;
}

void ConnectInputToUi(InputUiSource& source) {
  // Without a current event system this does nothing, so the engine must exist first.
  if (auto* events = engine::ui::EventSystem::current()) events->SetInputSource(&source);
}

}  // namespace app
