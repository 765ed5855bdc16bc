/*
 * Turns queued device events into the state the game reads during a frame. PollInput first clears
 * what lasts one frame (down, up, wheel, text, finished touches), then lets each registered device
 * push events and runs the queue through Apply in order. Apply compares an event with the held
 * state before changing it, so down and up mark real changes and repeats are ignored. The queries
 * only read, so PollInput must run once per frame, before the game looks.
 */
#include "engine/input/Input.h"

#include <algorithm>

#include "engine/core/EngineAccess.h"
#include "engine/core/Log.h"

namespace engine::input {

namespace {

// Indexed by the numeric value of Key, so the order must follow the enum. The assert below
// compares only the lengths; two swapped names would still compile.
constexpr std::string_view kKeyNames[] = {
    "None", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T",
    "U", "V", "W", "X", "Y", "Z", "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6",
    "Alpha7", "Alpha8", "Alpha9", "Space", "Return", "Escape", "Backspace", "Tab", "Delete", "Insert", "Home",
    "End", "PageUp", "PageDown", "LeftArrow", "RightArrow", "UpArrow", "DownArrow", "LeftControl",
    "RightControl", "LeftShift", "RightShift", "LeftAlt", "RightAlt", "F1", "F2", "F3", "F4", "F5", "F6", "F7",
    "F8", "F9", "F10", "F11", "F12", "Minus", "Equals", "Comma", "Period", "Slash", "Backslash", "Semicolon",
    "Quote", "LeftBracket", "RightBracket", "BackQuote"};
static_assert(std::size(kKeyNames) == static_cast<size_t>(Key::Count));

}  // namespace

Key KeyFromName(std::string_view name) {
  // Starts at 1 because "None" and an unknown name both end at Key::None anyway.
  for (size_t i = 1; i < std::size(kKeyNames); ++i)
    if (kKeyNames[i] == name) return static_cast<Key>(i);
  return Key::None;
}

std::string_view KeyName(Key key) {
  auto i = static_cast<size_t>(key);
  return i < std::size(kKeyNames) ? kKeyNames[i] : kKeyNames[0];
}

Input* Input::Get() {
  return Service<Input>();
}

Touch Input::GetTouch(int index) const {
  if (index < 0 || index >= touchCount()) return Touch{-1, {}, {}, TouchPhase::Canceled};
  return touches_[static_cast<size_t>(index)];
}

float Input::GetAxis(std::string_view name) const {
  static constexpr std::string_view kPrefix = "Joy1Axis";
  if (name.size() == kPrefix.size() + 1 && name.substr(0, kPrefix.size()) == kPrefix) {
    // The one character after the prefix, counted from '1', is the index: "Joy1Axis3" gives 2,
    // while "Joy1Axis0" gives -1 and "Joy1Axis5" gives 4, and both fall through to the log and 0.
    int n = name.back() - '1';
    if (n >= 0 && n < kAxes) return axes_[static_cast<size_t>(n)];
  }
  Log::DevOnce(std::string("axis:") + std::string(name), "input: no axis named \"" + std::string(name) + "\"");
  return 0.0f;
}

void Input::AddDevice(InputDevice* device) {
  // A device listed twice would be polled twice per frame. The list must not change from inside a
  // device's Poll, as PollInput is iterating it then.
  if (device && std::find(devices_.begin(), devices_.end(), device) == devices_.end()) devices_.push_back(device);
}

void Input::RemoveDevice(InputDevice* device) {
  devices_.erase(std::remove(devices_.begin(), devices_.end(), device), devices_.end());
}

void Input::PollInput() {
  down_.reset();
  up_.reset();
  padDown_.reset();
  padUp_.reset();
  mouseDown_.fill(false);
  mouseUp_.fill(false);
  wheel_ = {};
  text_.clear();
  // Ended touches were reported for one frame; the rest stand still until an event moves them.
  std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }

  for (InputDevice* d : devices_) d->Poll(*this);
  std::vector<InputEvent> events;
  // Taking the queue out leaves pending_ empty, so events held back below can return to it, ahead
  // of what the devices push next frame.
  events.swap(pending_);
  for (size_t i = 0; i < events.size(); ++i) {
    const InputEvent& e = events[i];
    // A touch that began this frame keeps its Began phase for the frame; its end shows in the next one.
    bool endsFreshTouch = false;
    // Button 0 going up counts too, as the mouse drives finger 0. With down and up in one queue,
    // the down makes the touch Began and the up is put back; next frame the touch is Stationary
    // and the up ends it.
    if (e.type == InputEvent::Type::TouchUp || (e.type == InputEvent::Type::MouseButton && e.code == 0 && !e.down)) {
      int finger = e.type == InputEvent::Type::TouchUp ? e.code : 0;
      for (const Touch& t : touches_)
        if (t.fingerId == finger && t.phase == TouchPhase::Began) endsFreshTouch = true;
    }
    if (endsFreshTouch) {
      // Everything from the touch's end on waits for the next frame, in order.
      pending_.insert(pending_.begin(), events.begin() + static_cast<std::ptrdiff_t>(i), events.end());
      break;
    }
    Apply(e);
  }
}

void Input::TouchChange(int fingerId, Vector2 position, TouchPhase phase) {
  auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == fingerId; });
  if (phase == TouchPhase::Began) {
    // A finger id is listed at most once; a second start drops the old touch.
    if (it != touches_.end()) touches_.erase(it);
    touches_.push_back(Touch{fingerId, position, {}, TouchPhase::Began});
    return;
  }
  if (it == touches_.end()) return;
  // Deltas add up within a frame: moves of 3 and 2 pixels leave 5. The old position is the base,
  // so it is replaced only afterwards.
  it->deltaPosition = it->deltaPosition + (position - it->position);
  it->position = position;
  // Keeps Began for the whole first frame, or the game would miss the start of a touch that moves
  // at once.
  if (phase == TouchPhase::Moved && it->phase == TouchPhase::Began) return;
  it->phase = phase;
}

void Input::ReleaseAll() {
  // Held is merged into up before it is cleared, so the game sees a release for each key that was
  // down.
  up_ |= held_;
  held_.reset();
  padUp_ |= padHeld_;
  padHeld_.reset();
  for (int b = 0; b < kMouseButtons; ++b) {
    if (mouseHeld_[b]) mouseUp_[b] = true;
    mouseHeld_[b] = false;
  }
  for (Touch& t : touches_) t.phase = TouchPhase::Canceled;
  axes_.fill(0.0f);
}

void Input::Apply(const InputEvent& e) {
  using T = InputEvent::Type;
  switch (e.type) {
    case T::Key: {
      size_t k = Index(static_cast<Key>(e.code));
      // Index turns an out-of-range code into 0, so unknown keys stop here as well.
      if (k == 0) return;
      if (e.down && !held_.test(k)) down_.set(k);
      if (!e.down && held_.test(k)) up_.set(k);
      held_.set(k, e.down);
      return;
    }
    case T::MouseButton: {
      if (!InRange(e.code)) return;
      mouse_ = e.position;
      if (e.down && !mouseHeld_[e.code]) mouseDown_[e.code] = true;
      if (!e.down && mouseHeld_[e.code]) mouseUp_[e.code] = true;
      bool was = mouseHeld_[e.code];
      mouseHeld_[e.code] = e.down;
      // Only a real change of the left button begins or ends touch 0; a repeated down would
      // restart it.
      if (e.code == 0 && was != e.down) TouchChange(0, mouse_, e.down ? TouchPhase::Began : TouchPhase::Ended);
      return;
    }
    case T::MouseMove:
      mouse_ = e.position;
      if (mouseHeld_[0]) TouchChange(0, mouse_, TouchPhase::Moved);
      return;
    case T::MouseWheel:
      wheel_ = wheel_ + e.position;
      return;
    case T::TouchDown: TouchChange(e.code, e.position, TouchPhase::Began); return;
    case T::TouchMove: TouchChange(e.code, e.position, TouchPhase::Moved); return;
    case T::TouchUp: TouchChange(e.code, e.position, TouchPhase::Ended); return;
    case T::GamepadButton: {
      if (e.code < 0 || static_cast<size_t>(e.code) >= kButtons) return;
      auto b = static_cast<size_t>(e.code);
      if (e.down && !padHeld_.test(b)) padDown_.set(b);
      if (!e.down && padHeld_.test(b)) padUp_.set(b);
      padHeld_.set(b, e.down);
      return;
    }
    case T::GamepadAxis:
      if (e.code >= 0 && e.code < kAxes) axes_[static_cast<size_t>(e.code)] = Mathf::Clamp(e.value, -1.0f, 1.0f);
      return;
    case T::GamepadConnected: padConnected_ = true; return;
    case T::GamepadDisconnected:
      padConnected_ = false;
      // A pad that is gone sends no releases, so its held buttons go up here and its sticks return
      // to 0.
      padUp_ |= padHeld_;
      padHeld_.reset();
      axes_.fill(0.0f);
      return;
    case T::Text: text_ += e.text; return;
    case T::FocusLost: ReleaseAll(); return;
  }
}

}  // namespace engine::input
