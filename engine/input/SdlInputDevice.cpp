/*
 * Translates the SDL event queue into the engine's input events. Poll drains the queue, shows each
 * event to raw_ if one is set, then maps key codes, buttons and coordinates and pushes the result
 * to Input, which applies it after the devices have been polled. Impl keeps what must last from
 * one event to the next: the open controller, the finger ids and the trigger states. One
 * controller is open at a time, and button and axis events from others are dropped. A given Input
 * must outlive the device, whose destructor unregisters from it.
 */
#include "engine/input/SdlInputDevice.h"

#include <SDL.h>

#include <map>

#include "engine/core/Log.h"

namespace engine::input {

namespace {

// Letters, digits and function keys are mapped by offset, which relies on both SDL and the Key
// enum listing them without gaps: SDLK_c is 2 past SDLK_a, so it becomes Key::A + 2, Key::C.
// Reordering those runs in the enum would break this silently.
Key KeyFromSdl(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Alpha0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
  switch (k) {
    case SDLK_SPACE: return Key::Space;
    // Both Enter keys report as one key.
    case SDLK_RETURN: case SDLK_KP_ENTER: return Key::Return;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_TAB: return Key::Tab;
    case SDLK_DELETE: return Key::Delete;
    case SDLK_INSERT: return Key::Insert;
    case SDLK_HOME: return Key::Home;
    case SDLK_END: return Key::End;
    case SDLK_PAGEUP: return Key::PageUp;
    case SDLK_PAGEDOWN: return Key::PageDown;
    case SDLK_LEFT: return Key::LeftArrow;
    case SDLK_RIGHT: return Key::RightArrow;
    case SDLK_UP: return Key::UpArrow;
    case SDLK_DOWN: return Key::DownArrow;
    case SDLK_LCTRL: return Key::LeftControl;
    case SDLK_RCTRL: return Key::RightControl;
    case SDLK_LSHIFT: return Key::LeftShift;
    case SDLK_RSHIFT: return Key::RightShift;
    case SDLK_LALT: return Key::LeftAlt;
    case SDLK_RALT: return Key::RightAlt;
    case SDLK_MINUS: return Key::Minus;
    case SDLK_EQUALS: return Key::Equals;
    case SDLK_COMMA: return Key::Comma;
    case SDLK_PERIOD: return Key::Period;
    case SDLK_SLASH: return Key::Slash;
    case SDLK_BACKSLASH: return Key::Backslash;
    case SDLK_SEMICOLON: return Key::Semicolon;
    case SDLK_QUOTE: return Key::Quote;
    case SDLK_LEFTBRACKET: return Key::LeftBracket;
    case SDLK_RIGHTBRACKET: return Key::RightBracket;
    case SDLK_BACKQUOTE: return Key::BackQuote;
    // Poll drops None, so keys without an entry never reach the queue, though the text they type
    // still arrives as text events.
    default: return Key::None;
  }
}

// The two triggers have no case here because SDL reports them as axes; Poll turns those into
// button events. A result of -1 means the button has no counterpart and is dropped.
int ButtonFromSdl(Uint8 b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return static_cast<int>(GamepadButton::DpadUp);
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return static_cast<int>(GamepadButton::DpadDown);
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return static_cast<int>(GamepadButton::DpadLeft);
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return static_cast<int>(GamepadButton::DpadRight);
    case SDL_CONTROLLER_BUTTON_A: return static_cast<int>(GamepadButton::South);
    case SDL_CONTROLLER_BUTTON_B: return static_cast<int>(GamepadButton::East);
    case SDL_CONTROLLER_BUTTON_X: return static_cast<int>(GamepadButton::West);
    case SDL_CONTROLLER_BUTTON_Y: return static_cast<int>(GamepadButton::North);
    case SDL_CONTROLLER_BUTTON_BACK: return static_cast<int>(GamepadButton::Select);
    case SDL_CONTROLLER_BUTTON_START: return static_cast<int>(GamepadButton::Start);
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return static_cast<int>(GamepadButton::LeftShoulder);
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return static_cast<int>(GamepadButton::RightShoulder);
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return static_cast<int>(GamepadButton::LeftStick);
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return static_cast<int>(GamepadButton::RightStick);
    default: return -1;
  }
}

// Window coordinates (points, origin top-left) to drawable pixels with the origin at the bottom-left.
Vector2 ToPixels(Uint32 windowId, float x, float y) {
  SDL_Window* w = SDL_GetWindowFromID(windowId);
  // The window may be gone by the time its event is read; without its sizes the point is passed on
  // unchanged.
  if (!w) return {x, y};
  int ww = 1, wh = 1, dw = 1, dh = 1;
  SDL_GetWindowSize(w, &ww, &wh);
  SDL_GL_GetDrawableSize(w, &dw, &dh);
  // On high-density displays the drawable has more pixels than the window has points. For an
  // 800x600 window with a 1600x1200 drawable both scales are 2, so point (100, 50) becomes (200,
  // 1200 - 100) = (200, 1100). A zero window size falls back to scale 1 to avoid dividing by zero.
  float sx = ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.0f;
  float sy = wh > 0 ? static_cast<float>(dh) / static_cast<float>(wh) : 1.0f;
  return {x * sx, static_cast<float>(dh) - y * sy};
}

}  // namespace

struct SdlInputDevice::Impl {
  SDL_GameController* pad = nullptr;
  SDL_JoystickID padId = -1;
  std::map<SDL_FingerID, int> fingers;  // SDL finger -> our id (1.., 0 is the mouse)
  int nextFinger = 1;
  bool triggerHeld[2] = {false, false};

  void OpenPad(int index, Input& input) {
    // The first controller keeps the slot; further ones are ignored while it is open, as are
    // joysticks for which SDL has no controller mapping.
    if (pad || !SDL_IsGameController(index)) return;
    pad = SDL_GameControllerOpen(index);
    if (!pad) {
      Log::Warn("input: game controller {} could not be opened: {}", index, SDL_GetError());
      return;
    }
    // The device index serves only for opening. Later events name the controller by its instance
    // id, so that is what Poll compares.
    padId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    Log::Info("input: game controller \"{}\" connected", SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "?");
    input.Push({InputEvent::Type::GamepadConnected});
  }
  void ClosePad(Input& input) {
    if (!pad) return;
    SDL_GameControllerClose(pad);
    pad = nullptr;
    // SDL uses -1 for an invalid instance id, so no controller event matches until another pad is
    // opened.
    padId = -1;
    // Makes Input release the pad's held buttons and zero its axes.
    input.Push({InputEvent::Type::GamepadDisconnected});
  }
};

SdlInputDevice::SdlInputDevice(Input* input) : input_(input), impl_(std::make_unique<Impl>()) {
  if (input_) input_->AddDevice(this);
  // The subsystem is started only if nobody has done so yet. Failure is not fatal: keyboard, mouse
  // and touch keep working without a pad.
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0 && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    Log::Warn("input: no game-controller support: {}", SDL_GetError());
  // SDL sends SDL_TEXTINPUT only while text input is switched on.
  SDL_StartTextInput();
}

SdlInputDevice::~SdlInputDevice() {
  if (input_) input_->RemoveDevice(this);
  // Closed directly and not through ClosePad, as the device is already unregistered and should
  // queue no more events.
  if (impl_->pad) SDL_GameControllerClose(impl_->pad);
}

void SdlInputDevice::Poll(Input& input) {
  SDL_Event e;
  // SDL_PollEvent also gathers new events from the operating system, so this must run on the
  // thread that initialised SDL video.
  while (SDL_PollEvent(&e)) {
    // Comes before the filtering, so the hook also sees events dropped below, such as key repeats.
    if (raw_) raw_(&e);
    switch (e.type) {
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        // A key held down makes SDL send further key-down events marked as repeats. Repeated
        // characters still come through SDL_TEXTINPUT, so holding a key in a text field goes on
        // typing.
        if (e.key.repeat) break;
        Key k = KeyFromSdl(e.key.keysym.sym);
        if (k != Key::None) input.Push({InputEvent::Type::Key, static_cast<int>(k), e.type == SDL_KEYDOWN});
        break;
      }
      case SDL_TEXTINPUT: {
        InputEvent t{InputEvent::Type::Text};
        t.text = e.text.text;
        input.Push(std::move(t));
        break;
      }
      case SDL_MOUSEMOTION: {
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // touches arrive as finger events as well
        InputEvent m{InputEvent::Type::MouseMove};
        m.position = ToPixels(e.motion.windowID, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        input.Push(m);
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        // Without this, a touch would also press button 0, and Input would add a second touch with
        // finger id 0.
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        // SDL numbers the middle button 2 and the right one 3, while Input expects right as 1 and
        // middle as 2. Extra side buttons give -1 and are dropped.
        int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1
                : e.button.button == SDL_BUTTON_MIDDLE ? 2 : -1;
        if (b < 0) break;
        InputEvent m{InputEvent::Type::MouseButton, b, e.type == SDL_MOUSEBUTTONDOWN};
        m.position = ToPixels(e.button.windowID, static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        input.Push(m);
        break;
      }
      case SDL_MOUSEWHEEL: {
        InputEvent m{InputEvent::Type::MouseWheel};
        m.position = {static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)};
        input.Push(m);
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        // Finger positions are normalised to the window; take the first window's drawable size.
        SDL_Window* w = SDL_GetMouseFocus() ? SDL_GetMouseFocus() : SDL_GetKeyboardFocus();
        int dw = 1, dh = 1;
        if (w) SDL_GL_GetDrawableSize(w, &dw, &dh);
        // SDL measures y from the top, so it is flipped: with a drawable height of 1000, a y of
        // 0.25 becomes 1000 - 250 = 750.
        Vector2 p{e.tfinger.x * static_cast<float>(dw), static_cast<float>(dh) - e.tfinger.y * static_cast<float>(dh)};
        int id;
        if (e.type == SDL_FINGERDOWN) {
          // SDL's finger ids can be arbitrary large numbers, so each new touch gets the next small
          // one. If fingers 1 and 2 are down and 1 lifts, the next finger gets 3.
          id = impl_->nextFinger++;
          impl_->fingers[e.tfinger.fingerId] = id;
        } else {
          auto it = impl_->fingers.find(e.tfinger.fingerId);
          // A move or lift without a recorded start has no id to report.
          if (it == impl_->fingers.end()) break;
          id = it->second;
          // The id is read before this, as erasing invalidates the iterator.
          if (e.type == SDL_FINGERUP) impl_->fingers.erase(it);
        }
        InputEvent t{e.type == SDL_FINGERDOWN ? InputEvent::Type::TouchDown
                     : e.type == SDL_FINGERUP ? InputEvent::Type::TouchUp : InputEvent::Type::TouchMove, id,
                     e.type != SDL_FINGERUP};
        t.position = p;
        input.Push(t);
        // Numbering restarts once no finger is left, so a lone touch is always finger 1.
        if (impl_->fingers.empty()) impl_->nextFinger = 1;
        break;
      }
      // For this event `which` is a device index, but for the removal below it is an instance id,
      // hence the different handling.
      case SDL_CONTROLLERDEVICEADDED: impl_->OpenPad(e.cdevice.which, input); break;
      case SDL_CONTROLLERDEVICEREMOVED:
        if (e.cdevice.which == impl_->padId) impl_->ClosePad(input);
        break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP: {
        if (e.cbutton.which != impl_->padId) break;
        int b = ButtonFromSdl(e.cbutton.button);
        if (b >= 0) input.Push({InputEvent::Type::GamepadButton, b, e.type == SDL_CONTROLLERBUTTONDOWN});
        break;
      }
      case SDL_CONTROLLERAXISMOTION: {
        if (e.caxis.which != impl_->padId) break;
        // SDL axes run from -32768 to 32767, so the lowest value comes out slightly below -1;
        // Input clamps stick values when it applies them.
        float v = static_cast<float>(e.caxis.value) / 32767.0f;
        int axis = -1;
        switch (e.caxis.axis) {
          case SDL_CONTROLLER_AXIS_LEFTX: axis = 0; break;
          case SDL_CONTROLLER_AXIS_LEFTY: axis = 1; v = -v; break;  // up is positive for the game
          case SDL_CONTROLLER_AXIS_RIGHTX: axis = 2; break;
          case SDL_CONTROLLER_AXIS_RIGHTY: axis = 3; v = -v; break;
          case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
          case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: {
            // Triggers count as buttons once pulled past half-way.
            int t = e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT ? 0 : 1;
            bool held = v > 0.5f;
            // Axis events arrive for every small movement, so only a crossing of the threshold is
            // sent. Raw 16383 is just under 0.5 and counts as released, 16384 just over it and as
            // held. `axis` stays -1, so a trigger sends no axis event.
            if (held != impl_->triggerHeld[t]) {
              impl_->triggerHeld[t] = held;
              int b = static_cast<int>(t == 0 ? GamepadButton::LeftTrigger : GamepadButton::RightTrigger);
              input.Push({InputEvent::Type::GamepadButton, b, held});
            }
            break;
          }
          default: break;
        }
        if (axis >= 0) {
          // A small dead zone keeps a resting stick from drifting the camera.
          if (v > -0.15f && v < 0.15f) v = 0.0f;
          InputEvent a{InputEvent::Type::GamepadAxis, axis};
          a.value = v;
          input.Push(a);
        }
        break;
      }
      case SDL_WINDOWEVENT:
        // Releases made while another window has the focus do not arrive here, so Input lets go of
        // everything; otherwise a key could stay held after switching windows.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input.Push({InputEvent::Type::FocusLost});
        break;
      default: break;
    }
  }
}

}  // namespace engine::input
