/*
 * Feeds the event system with pointers and navigation taken from the input service. InstallUiInput
 * finds both services, gives the engine ownership of one adapter and makes that adapter the event
 * system's source. Each later read asks the input service for its current state; the adapter
 * stores nothing between reads.
 */
#include "engine/input/UiInputAdapter.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

namespace engine::input {

// Starts by emptying the caller's list, so one vector can be reused every frame. The mouse is the
// first entry even when no finger is down.
void UiInputAdapter::ReadPointers(std::vector<ui::PointerState>& out) {
  out.clear();
  ui::PointerState mouse;
  mouse.id = 0;
  mouse.position = input_.mousePosition();
  mouse.pressed = input_.GetMouseButton(0);
  mouse.scroll = input_.mouseScrollDelta();
  out.push_back(mouse);
  for (const Touch& t : input_.touches()) {
    // Finger 0 is the mouse's own touch while its button is held: already the pointer above.
    if (t.fingerId == 0) continue;
    ui::PointerState p;
    p.id = t.fingerId;
    p.position = t.position;
    bool over = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    p.pressed = !over;
    // An ending touch is reported where it ended, once, so its release lands there.
    p.present = !over;
    out.push_back(p);
  }
}

// Key and d-pad for one direction count as a single step, while opposite directions cancel: left
// and right together give moveX -1 + 1 = 0.
ui::NavigationState UiInputAdapter::ReadNavigation() {
  ui::NavigationState n;
  auto pressed = [this](Key key, GamepadButton button) { return input_.GetKeyDown(key) || input_.GetButtonDown(button); };
  if (pressed(Key::LeftArrow, GamepadButton::DpadLeft)) n.moveX -= 1;
  if (pressed(Key::RightArrow, GamepadButton::DpadRight)) n.moveX += 1;
  if (pressed(Key::DownArrow, GamepadButton::DpadDown)) n.moveY -= 1;
  if (pressed(Key::UpArrow, GamepadButton::DpadUp)) n.moveY += 1;
  n.submit = pressed(Key::Return, GamepadButton::South);
  n.cancel = pressed(Key::Escape, GamepadButton::East);
  return n;
}

UiInputAdapter* InstallUiInput(Engine& engine) {
  // A repeated call returns the adapter already registered and leaves the event system's source as
  // it is.
  if (auto* existing = engine.GetService<UiInputAdapter>()) return existing;
  auto* input = engine.GetService<Input>();
  auto* events = engine.GetService<ui::EventSystem>();
  if (!input || !events) {
    Log::Warn("interface: no pointer or navigation from the devices, as the {} is not installed",
              input ? "event system" : "input service");
    return nullptr;
  }
  auto* adapter = engine.AddService(std::make_unique<UiInputAdapter>(*input));
  events->SetInputSource(adapter);
  return adapter;
}

}  // namespace engine::input
