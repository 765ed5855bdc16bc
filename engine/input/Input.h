#pragma once
// The input service: keys, mouse, touches and one gamepad, as the game asks for them each frame.
//
// Devices (the SDL device of a window, the scripted driver of tests and the autoplay) queue events; at frame
// step 1 the service applies them in order. "Down" and "up" hold for exactly the frame in which the change
// was applied; a press and release inside one frame still give one down and one up.
// The mouse is the pointer and, while its left button is held, the first touch (finger id 0).
// Positions are pixels of the drawable area, origin at the bottom-left corner, y up.
#include <array>
#include <bitset>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/input/InputEvent.h"

namespace engine::input {

// A source of input events, polled once at the start of every frame.
class InputDevice {
 public:
  virtual ~InputDevice() = default;
  virtual void Poll(class Input& input) = 0;
};

class Input final : public EngineSystem {
 public:
  Slot slot() const override { return Slot::Input; }
  static constexpr int kMouseButtons = 3;
  static constexpr int kAxes = 4;

  // The running engine's input service, or nothing.
  static Input* Get();

  // Keys.
  bool GetKey(Key key) const { return held_.test(Index(key)); }
  bool GetKeyDown(Key key) const { return down_.test(Index(key)); }
  bool GetKeyUp(Key key) const { return up_.test(Index(key)); }
  bool anyKey() const { return held_.any(); }
  bool anyKeyDown() const { return down_.any(); }
  // Text typed this frame (UTF-8).
  const std::string& inputString() const { return text_; }

  // Mouse: 0 left, 1 right, 2 middle.
  bool GetMouseButton(int button) const { return InRange(button) && mouseHeld_[button]; }
  bool GetMouseButtonDown(int button) const { return InRange(button) && mouseDown_[button]; }
  bool GetMouseButtonUp(int button) const { return InRange(button) && mouseUp_[button]; }
  Vector2 mousePosition() const { return mouse_; }
  Vector2 mouseScrollDelta() const { return wheel_; }

  // Touches, the mouse's first touch included, in the order they began.
  int touchCount() const { return static_cast<int>(touches_.size()); }
  // An empty touch (finger -1) for an index out of range.
  Touch GetTouch(int index) const;
  const std::vector<Touch>& touches() const { return touches_; }

  // Gamepad.
  bool GetButton(GamepadButton b) const { return padHeld_.test(static_cast<size_t>(b)); }
  bool GetButtonDown(GamepadButton b) const { return padDown_.test(static_cast<size_t>(b)); }
  bool GetButtonUp(GamepadButton b) const { return padUp_.test(static_cast<size_t>(b)); }
  bool gamepadConnected() const { return padConnected_; }
  // "Joy1Axis1" .. "Joy1Axis4": left stick x, left stick y (up positive), right stick x, right stick y.
  // Any other name reads 0 (and is reported once in development builds).
  float GetAxis(std::string_view name) const;
  float GetAxis(int index) const { return index >= 0 && index < kAxes ? axes_[index] : 0.0f; }

  // Devices stay owned by their makers and must outlive their registration.
  void AddDevice(InputDevice* device);
  void RemoveDevice(InputDevice* device);
  // Queues an event for the next poll.
  void Push(InputEvent event) { pending_.push_back(std::move(event)); }

  // Frame step 1: polls the devices, then applies every queued event.
  void PollInput() override;

 private:
  static size_t Index(Key key) { return static_cast<size_t>(key) < kKeys ? static_cast<size_t>(key) : 0; }
  static bool InRange(int button) { return button >= 0 && button < kMouseButtons; }
  void Apply(const InputEvent& e);
  void ReleaseAll();
  void TouchChange(int fingerId, Vector2 position, TouchPhase phase);

  static constexpr size_t kKeys = static_cast<size_t>(Key::Count);
  static constexpr size_t kButtons = static_cast<size_t>(GamepadButton::Count);
  std::bitset<kKeys> held_, down_, up_;
  std::array<bool, kMouseButtons> mouseHeld_{}, mouseDown_{}, mouseUp_{};
  std::bitset<kButtons> padHeld_, padDown_, padUp_;
  std::array<float, kAxes> axes_{};
  bool padConnected_ = false;
  Vector2 mouse_, wheel_;
  std::string text_;
  std::vector<Touch> touches_;
  std::vector<InputEvent> pending_;
  std::vector<InputDevice*> devices_;
};

}  // namespace engine::input
