#pragma once
// What an input device reports: keys, mouse, touches, gamepad. Devices queue events; the input service
// applies them in order at the start of the frame.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/math/Vector.h"

namespace engine::input {

enum class Key : uint16_t {
  None = 0,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  Space, Return, Escape, Backspace, Tab, Delete, Insert, Home, End, PageUp, PageDown,
  LeftArrow, RightArrow, UpArrow, DownArrow,
  LeftControl, RightControl, LeftShift, RightShift, LeftAlt, RightAlt,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Minus, Equals, Comma, Period, Slash, Backslash, Semicolon, Quote, LeftBracket, RightBracket, BackQuote,
  Count
};

// Names as the game's data writes them ("C", "Backspace", "LeftControl"); None for an unknown name.
Key KeyFromName(std::string_view name);
std::string_view KeyName(Key key);

enum class GamepadButton : uint8_t {
  DpadUp, DpadDown, DpadLeft, DpadRight,
  South, East, West, North,
  Select, Start,
  LeftShoulder, RightShoulder, LeftTrigger, RightTrigger,
  LeftStick, RightStick,
  Count
};

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position;       // pixels, origin bottom-left
  Vector2 deltaPosition;  // since the previous frame
  TouchPhase phase = TouchPhase::Began;
};

struct InputEvent {
  enum class Type : uint8_t {
    Key, MouseButton, MouseMove, MouseWheel, TouchDown, TouchMove, TouchUp, GamepadButton, GamepadAxis,
    GamepadConnected, GamepadDisconnected, Text, FocusLost
  };
  Type type = Type::Key;
  int code = 0;     // Key, mouse button, gamepad button, axis index (0..3), finger id
  bool down = false;
  Vector2 position; // pixels, origin bottom-left (mouse and touches); the wheel's (x, y) steps
  float value = 0;  // axis value in [-1, 1]
  std::string text;
};

}  // namespace engine::input
