/*
 * Registers what animation needs before objects use it, and gives an engine its animator system.
 */
#include "engine/anim/AnimModule.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/anim/PropertyBindings.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"

namespace engine::anim {

void RegisterComponents() {
  ComponentRegistry::Global().Register<Animator>();
  RegisterTransformBindings();
}

void Install(Engine& engine) {
  // A second call leaves the existing system in place. Without a data folder, the new system gets
  // an empty path.
  if (engine.GetService<AnimatorSystem>()) return;
  std::string dir = engine.dataDir().empty() ? std::string() : engine.DataPath("animators");
  engine.AddService(std::make_unique<AnimatorSystem>(dir));
}

}  // namespace engine::anim
