#pragma once
// The scripted driver: tests and the headless autoplay press keys, move the pointer and tilt sticks through
// it, and the game reads them through the same queries as a real device's.
//
// Calls made between frames show in the next frame. `Tap` presses now and releases one frame later, so the
// press is "down" for exactly one frame. `After(n, action)` runs an action at the poll n frames from now.
#include <functional>
#include <vector>

#include "engine/input/Input.h"

namespace engine::input {

class ScriptedInput final : public InputDevice {
 public:
  // Registers itself with the input service (when there is one) and leaves it again when destroyed.
  explicit ScriptedInput(Input* input = Input::Get());
  ~ScriptedInput() override;
  ScriptedInput(const ScriptedInput&) = delete;
  ScriptedInput& operator=(const ScriptedInput&) = delete;

  void PressKey(Key key) { Send({InputEvent::Type::Key, static_cast<int>(key), true}); }
  void ReleaseKey(Key key) { Send({InputEvent::Type::Key, static_cast<int>(key), false}); }
  void TapKey(Key key);
  void TypeText(std::string text);

  void MoveMouse(Vector2 position);
  void PressMouse(int button = 0);
  void ReleaseMouse(int button = 0);
  // Press and release at a point: down in the next frame, up in the one after.
  void Click(Vector2 position, int button = 0);
  void Scroll(Vector2 delta);

  void TouchBegin(int fingerId, Vector2 position) { SendTouch(InputEvent::Type::TouchDown, fingerId, position); }
  void TouchMove(int fingerId, Vector2 position) { SendTouch(InputEvent::Type::TouchMove, fingerId, position); }
  void TouchEnd(int fingerId, Vector2 position) { SendTouch(InputEvent::Type::TouchUp, fingerId, position); }

  void ConnectGamepad(bool connected = true);
  void PressButton(GamepadButton b) { Send({InputEvent::Type::GamepadButton, static_cast<int>(b), true}); }
  void ReleaseButton(GamepadButton b) { Send({InputEvent::Type::GamepadButton, static_cast<int>(b), false}); }
  void TapButton(GamepadButton b);
  // Axis 0..3 ("Joy1Axis1".."Joy1Axis4"); the value holds until changed.
  void SetAxis(int axis, float value);

  void LoseFocus() { Send({InputEvent::Type::FocusLost}); }

  // Runs `action` at the start of the poll `frames` frames from now (0: the next poll).
  void After(int frames, std::function<void(ScriptedInput&)> action);
  bool idle() const { return scheduled_.empty(); }

  void Poll(Input& input) override;

 private:
  void Send(InputEvent e);
  void SendTouch(InputEvent::Type type, int fingerId, Vector2 position);
  struct Scheduled {
    int frames;
    std::function<void(ScriptedInput&)> action;
  };
  Input* input_;
  Vector2 mouse_;
  std::vector<InputEvent> queued_;
  std::vector<Scheduled> scheduled_;
};

}  // namespace engine::input
