#pragma once
// The real input device: SDL's keyboard, mouse, touch and game-controller events. It pumps SDL's event queue
// once a frame; every raw event also goes to the window's handler (close, resize, fullscreen keys).
#include <functional>
#include <memory>

#include "engine/input/Input.h"

namespace engine::input {

class SdlInputDevice final : public InputDevice {
 public:
  // SDL's video and game-controller parts must be initialised by the caller (the window does it).
  explicit SdlInputDevice(Input* input);
  ~SdlInputDevice() override;
  SdlInputDevice(const SdlInputDevice&) = delete;
  SdlInputDevice& operator=(const SdlInputDevice&) = delete;

  // `sdlEvent` points at an SDL_Event; it is valid only during the call.
  void SetRawEventHandler(std::function<void(const void* sdlEvent)> handler) { raw_ = std::move(handler); }
  void Poll(Input& input) override;

 private:
  struct Impl;
  Input* input_;
  std::unique_ptr<Impl> impl_;
  std::function<void(const void*)> raw_;
};

}  // namespace engine::input
