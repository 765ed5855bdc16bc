#pragma once
// What game code reaches of the running engine without including engine/core/Engine.h, which changes with
// the engine and rebuilds whatever includes it: the world's objects by type, services by type, the scene
// manager and the calls made on quitting. Each reads the running engine; with none, a lookup finds nothing.
#include <functional>
#include <typeindex>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/core/World.h"

namespace engine {

namespace detail {
void* RunningService(std::type_index type);
World* RunningWorld();
}  // namespace detail

// The service installed under that type, or nothing.
template <class S>
S* Service() {
  return static_cast<S*>(detail::RunningService(std::type_index(typeid(S))));
}

// The first component of the type on an object in creation order (active objects only unless asked).
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  World* w = detail::RunningWorld();
  return w ? w->FindObjectOfType<T>(includeInactive) : nullptr;
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  World* w = detail::RunningWorld();
  return w ? w->FindObjectsOfType<T>(includeInactive) : std::vector<T*>{};
}

// The running engine's scene manager; an engine must be running.
SceneManager& Scenes();
// Called when the game is asked to quit, before the loop stops.
void OnQuit(std::function<void()> callback);

}  // namespace engine
