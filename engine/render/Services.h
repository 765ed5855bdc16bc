#pragma once
// Puts the machine-facing services into an engine: the window, the OpenGL renderer, the SDL input device
// and the OpenAL audio; or their headless twins, which keep the same state without a display or a sound
// device. The executable calls one of the two install functions once, before loading a scene.
#include <string>

#include "engine/render/Window.h"

namespace engine {
class Engine;
}
namespace engine::audio {
class AudioSystem;
}
namespace engine::input {
class Input;
}

namespace engine::render {

class Renderer;

struct ServiceOptions {
  std::string contentDir;     // authored data: sounds/, textures/
  std::string screenshotDir;  // where F12 writes its pictures; empty: the working folder
  int quality = 2;
  WindowConfig window;
  bool sound = true;              // open a sound device (a window run without one falls back to headless audio)
  Vector2Int headlessSize{1280, 720};
};

struct Services {
  input::Input* input = nullptr;
  Renderer* renderer = nullptr;
  audio::AudioSystem* audio = nullptr;
  Window* window = nullptr;  // nothing when headless
};

// The window, OpenGL, SDL input and (when it opens) OpenAL. Closing the window asks the engine to quit.
// Nothing is installed, and `error` says why, when there is no display or no usable OpenGL.
bool InstallWindowServices(Engine& engine, const ServiceOptions& options, Services& out, std::string& error);
Services InstallHeadlessServices(Engine& engine, const ServiceOptions& options);

// The renderer's, the video's and the audio's components, by type name (once per program; again is harmless).
void RegisterAllComponents();

}  // namespace engine::render
