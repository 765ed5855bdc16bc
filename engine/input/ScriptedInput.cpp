/*
 * Builds input events from code and feeds them to Input like any other device. Calls add to
 * queued_, delayed actions wait in scheduled_, and Poll runs the actions that are due before
 * pushing the whole queue. A given Input must outlive this driver, which unregisters from it on
 * destruction.
 */
#include "engine/input/ScriptedInput.h"

namespace engine::input {

ScriptedInput::ScriptedInput(Input* input) : input_(input) {
  if (input_) input_->AddDevice(this);
}

ScriptedInput::~ScriptedInput() {
  if (input_) input_->RemoveDevice(this);
}

void ScriptedInput::Send(InputEvent e) { queued_.push_back(std::move(e)); }

void ScriptedInput::TapKey(Key key) {
  PressKey(key);
  // Called between frames, the press goes out at the next poll, which also counts this from 1 to
  // 0; the poll after that runs it.
  After(1, [key](ScriptedInput& s) { s.ReleaseKey(key); });
}

void ScriptedInput::TapButton(GamepadButton b) {
  PressButton(b);
  After(1, [b](ScriptedInput& s) { s.ReleaseButton(b); });
}

void ScriptedInput::TypeText(std::string text) {
  InputEvent e{InputEvent::Type::Text};
  e.text = std::move(text);
  Send(std::move(e));
}

void ScriptedInput::MoveMouse(Vector2 position) {
  mouse_ = position;
  InputEvent e{InputEvent::Type::MouseMove};
  e.position = position;
  Send(e);
}

void ScriptedInput::PressMouse(int button) {
  InputEvent e{InputEvent::Type::MouseButton, button, true};
  // Input takes the pointer position from button events too, so the press must carry the last
  // known one.
  e.position = mouse_;
  Send(e);
}

void ScriptedInput::ReleaseMouse(int button) {
  InputEvent e{InputEvent::Type::MouseButton, button, false};
  e.position = mouse_;
  Send(e);
}

void ScriptedInput::Click(Vector2 position, int button) {
  MoveMouse(position);
  PressMouse(button);
  // The release uses the pointer position of its own frame, so a MoveMouse in between turns the
  // click into a drag.
  After(1, [button](ScriptedInput& s) { s.ReleaseMouse(button); });
}

void ScriptedInput::Scroll(Vector2 delta) {
  InputEvent e{InputEvent::Type::MouseWheel};
  e.position = delta;
  Send(e);
}

void ScriptedInput::SendTouch(InputEvent::Type type, int fingerId, Vector2 position) {
  InputEvent e{type, fingerId, type != InputEvent::Type::TouchUp};
  e.position = position;
  Send(e);
}

void ScriptedInput::ConnectGamepad(bool connected) {
  Send({connected ? InputEvent::Type::GamepadConnected : InputEvent::Type::GamepadDisconnected});
}

void ScriptedInput::SetAxis(int axis, float value) {
  InputEvent e{InputEvent::Type::GamepadAxis, axis};
  e.value = value;
  Send(e);
}

void ScriptedInput::After(int frames, std::function<void(ScriptedInput&)> action) {
  // Poll tests for exactly 0, so a negative count would keep falling and the action would not run.
  scheduled_.push_back({frames < 0 ? 0 : frames, std::move(action)});
}

void ScriptedInput::Poll(Input& input) {
  // Actions due now run first, so an action's events join this frame; later ones count down.
  std::vector<Scheduled> due;
  for (auto it = scheduled_.begin(); it != scheduled_.end();) {
    if (it->frames == 0) {
      due.push_back(std::move(*it));
      it = scheduled_.erase(it);
    } else {
      --it->frames;
      ++it;
    }
  }
  // Run from a separate list because an action may call After, which can reallocate scheduled_.
  // Events the actions send land behind those queued between frames.
  for (auto& s : due) s.action(*this);
  for (auto& e : queued_) input.Push(std::move(e));
  queued_.clear();
}

}  // namespace engine::input
