#pragma once
// The game's window (SDL2) with its OpenGL 3.3 core context: resizable, high-DPI aware, vsync, F11 toggles
// fullscreen, F12 asks for a screenshot, closing it asks the engine to quit (the game's quit callbacks run
// first). Events reach it through the SDL input device, which pumps SDL's queue at frame step 1.
#include <functional>
#include <memory>
#include <string>

#include "engine/math/Vector.h"

namespace engine::render {

struct WindowConfig {
  std::string title = "Fishing";
  int width = 1280, height = 720;
  bool fullscreen = false;
  bool vsync = true;
  bool hidden = false;  // tests and benchmarks draw into a window nobody sees
  bool gles = false;    // an OpenGL ES 3.0 context instead (what a phone has)
};

// The size of a window asked for `asked` on a display whose usable area is `display`: as asked when it
// fits, else shrunk to fit with its proportions kept. A display of no size (unknown) changes nothing.
Vector2Int FitToDisplay(Vector2Int asked, Vector2Int display);

class Window {
 public:
  // Nothing, with the reason, when there is no display or no OpenGL 3.3.
  static std::unique_ptr<Window> Create(const WindowConfig& config, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  Vector2Int drawableSize() const;
  void Swap();
  bool fullscreen() const;
  void SetFullscreen(bool on);
  void SetVsync(bool on);
  // An SDL_Event from the pump.
  void HandleEvent(const void* sdlEvent);

  std::function<void()> onClose;
  std::function<void()> onScreenshotKey;

 private:
  Window();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::render
