#pragma once
// Every component type of the game, registered by name once, before any scene or template is read. The
// executable and the tests that read the game's data call this one list.
namespace engine {
class Engine;
}

namespace app {
void RegisterAllComponents();
// The modules the game runs on, after the platform and the rendering services: physics, animation, the
// interface with its drawing and its input, and the adverts' panel. The executable and the end-to-end runs
// install the same set.
void InstallGameModules(engine::Engine& engine);
}  // namespace app
