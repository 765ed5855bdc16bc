/*
 * Owns the SDL window and its OpenGL context. Create starts the video subsystem, sets the context
 * attributes, fits the size to the display, then makes the window, the context and the swap
 * interval in that order. Afterwards Swap shows each frame, and HandleEvent turns SDL events into
 * the callbacks or a fullscreen switch.
 */
#include "engine/render/Window.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace engine::render {

struct Window::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool fullscreen = false;
};

Vector2Int FitToDisplay(Vector2Int asked, Vector2Int display) {
  if (display.x <= 0 || display.y <= 0 || (asked.x <= display.x && asked.y <= display.y)) return asked;
  // The tighter side decides: 1600x1200 on 800x900 gives min(0.5, 0.75) = 0.5, so 800x600. The
  // floor of 1 below keeps a very thin window from shrinking to nothing.
  double scale = std::min(static_cast<double>(display.x) / asked.x, static_cast<double>(display.y) / asked.y);
  return {std::max(1, static_cast<int>(asked.x * scale)), std::max(1, static_cast<int>(asked.y * scale))};
}

Window::Window() : impl_(std::make_unique<Impl>()) {}

Window::~Window() {
  // The context goes before the window it was made for, and the subsystem last.
  if (impl_->context) SDL_GL_DeleteContext(impl_->context);
  if (impl_->window) SDL_DestroyWindow(impl_->window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::unique_ptr<Window> Window::Create(const WindowConfig& config, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("no display: ") + SDL_GetError();
    return nullptr;
  }
  // From here an early return destroys w, whose destructor frees what exists so far and balances
  // the SDL_InitSubSystem above.
  std::unique_ptr<Window> w(new Window());
  // SDL reads these attributes when the window and context are made, so they must be set before
  // both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, config.gles ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, config.gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // The picture is drawn into our own framebuffers; the window's needs no depth.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (config.hidden) flags |= SDL_WINDOW_HIDDEN;
  if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  Vector2Int size{std::max(64, config.width), std::max(64, config.height)};
  SDL_Rect usable{};
  // If the bounds cannot be read, the asked size stands.
  if (!config.fullscreen && SDL_GetDisplayUsableBounds(0, &usable) == 0) {
    Vector2Int fitted = FitToDisplay(size, {usable.w, usable.h});
    if (fitted.x != size.x || fitted.y != size.y)
      Log::Info("window: {}x{} does not fit the display's {}x{}; it opens at {}x{}", size.x, size.y, usable.w, usable.h,
                fitted.x, fitted.y);
    size = fitted;
  }
  w->impl_->window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y,
                                      flags);
  if (!w->impl_->window) {
    error = std::string("the window could not be made: ") + SDL_GetError();
    return nullptr;
  }
  w->impl_->context = SDL_GL_CreateContext(w->impl_->window);
  if (!w->impl_->context) {
    error = std::string(config.gles ? "no OpenGL ES 3.0 context: " : "no OpenGL 3.3 core context: ") + SDL_GetError();
    return nullptr;
  }
  SDL_GL_MakeCurrent(w->impl_->window, w->impl_->context);
  w->impl_->fullscreen = config.fullscreen;
  // The swap interval belongs to the current context, so this has to follow SDL_GL_MakeCurrent.
  w->SetVsync(config.vsync);
  return w;
}

Vector2Int Window::drawableSize() const {
  int x = 1, y = 1;
  SDL_GL_GetDrawableSize(impl_->window, &x, &y);
  // These are pixels, which on a high-DPI display can outnumber the window's own units. At least 1
  // each way keeps a size of zero from callers that divide by it.
  return {std::max(1, x), std::max(1, y)};
}

void Window::Swap() { SDL_GL_SwapWindow(impl_->window); }

bool Window::fullscreen() const { return impl_->fullscreen; }

void Window::SetFullscreen(bool on) {
  // The flag changes only on success, so the next F11 toggles from the state the window is really
  // in.
  if (SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) impl_->fullscreen = on;
  else Log::Warn("window: fullscreen could not be switched: {}", SDL_GetError());
}

void Window::SetVsync(bool on) {
  // Adaptive sync first where the driver has it; plain sync otherwise.
  if (on && SDL_GL_SetSwapInterval(-1) == 0) return;
  SDL_GL_SetSwapInterval(on ? 1 : 0);
}

void Window::HandleEvent(const void* sdlEvent) {
  const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
  // By default SDL follows the closing of the last window with SDL_QUIT, so onClose can run twice
  // for one click and must bear it.
  if (e.type == SDL_QUIT ||
      (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE &&
       e.window.windowID == SDL_GetWindowID(impl_->window))) {
    if (onClose) onClose();
  } else if (e.type == SDL_KEYDOWN && !e.key.repeat) {
    // Repeats are filtered out above, so holding F11 switches once.
    if (e.key.keysym.sym == SDLK_F11) SetFullscreen(!impl_->fullscreen);
    if (e.key.keysym.sym == SDLK_F12 && onScreenshotKey) onScreenshotKey();
  }
}

}  // namespace engine::render
