#pragma once
// Start-up of the animation library: its component types and its frame system.
namespace engine {
class Engine;
}

namespace engine::anim {

// Registers the animator component and the transform's animatable properties. Safe to call more than once.
void RegisterComponents();
// Adds the animator system (with the controllers of the engine's data folder, animators/) to the engine.
void Install(Engine& engine);

}  // namespace engine::anim
