/*
 * Creates the engine's machine-facing services and wires them together. With a window, the window
 * and GL backend are both made before anything is added to the engine; after that, raw events pass
 * from the input device to the window, whose callbacks reach the engine and the renderer. The
 * headless path adds input, renderer and audio without callbacks. The engine owns what is added,
 * and the pointers handed back are borrowed.
 */
#include "engine/render/Services.h"

#include <chrono>
#include <ctime>

#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInputDevice.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Renderer.h"
#include "engine/render/video/VideoComponents.h"

namespace engine::render {

namespace {

// An empty directory gives an empty path instead of "/textures", so an unset folder stays unset.
// "data" and "data/" both lead to "data/textures".
std::string Join(const std::string& dir, const char* name) {
  if (dir.empty()) return {};
  return dir.back() == '/' ? dir + name : dir + "/" + name;
}

// Local time to the second, with milliseconds to tell apart shots taken within one second. An
// empty directory leaves a bare name, relative to the working folder.
std::string ScreenshotName(const std::string& dir) {
  std::time_t now = std::time(nullptr);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count() % 1000;
  std::string name = std::string("screenshot-") + stamp + "-" + std::to_string(ms) + ".png";
  return dir.empty() ? name : Join(dir, name.c_str());
}

}  // namespace

void RegisterAllComponents() {
  render::RegisterComponents();
  audio::RegisterComponents();
  video::RegisterComponents();
}

bool InstallWindowServices(Engine& engine, const ServiceOptions& options, Services& out, std::string& error) {
  auto window = Window::Create(options.window, error);
  if (!window) return false;
  auto backend = MakeGlRenderBackend(*window, error);
  if (!backend) return false;

  // Added first, gone last: the GL context outlives the renderer that uses it.
  Window* w = engine.AddService(std::move(window));
  auto* input = engine.AddService(std::make_unique<input::Input>());
  auto* device = engine.AddService(std::make_unique<input::SdlInputDevice>(input));
  device->SetRawEventHandler([w](const void* e) { w->HandleEvent(e); });
  auto* renderer = engine.AddService(std::make_unique<Renderer>(std::move(backend), Join(options.contentDir, "textures")));
  renderer->SetQuality(options.quality);
  // The headless install also passes a null backend, so a run with sound switched off gives the
  // audio system the same input.
  std::unique_ptr<audio::AudioBackend> sound = options.sound ? audio::MakeOpenAlBackend() : nullptr;
  if (!options.sound) Log::Info("audio: running without a sound device");
  auto* audio = engine.AddService(std::make_unique<audio::AudioSystem>(std::move(sound), Join(options.contentDir, "sounds")));

  w->onClose = [&engine] { engine.RequestQuit(); };
  // Copied so that the callback holds its own string: it runs long after this function returns,
  // when the caller's options may be gone.
  std::string shots = options.screenshotDir;
  w->onScreenshotKey = [renderer, shots] { renderer->RequestScreenshot(ScreenshotName(shots)); };
  out = {input, renderer, audio, w};
  return true;
}

Services InstallHeadlessServices(Engine& engine, const ServiceOptions& options) {
  Services s;
  s.input = engine.AddService(std::make_unique<input::Input>());
  s.renderer = engine.AddService(std::make_unique<Renderer>(std::make_unique<HeadlessRenderBackend>(options.headlessSize),
                                                            Join(options.contentDir, "textures")));
  s.renderer->SetQuality(options.quality);
  s.audio = engine.AddService(std::make_unique<audio::AudioSystem>(nullptr, Join(options.contentDir, "sounds")));
  return s;
}

}  // namespace engine::render
