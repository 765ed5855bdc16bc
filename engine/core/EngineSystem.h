#pragma once
// A service that takes part in the frame. Kept apart from engine/core/Engine.h so that a service's header
// does not carry the whole engine into every file that uses the service.
#include <cstdint>

namespace engine {

// Each hook is called at its place in Engine::Frame; inside a step the systems run in the order of their
// slots, whatever order the install functions added them in.
class EngineSystem {
 public:
  // The places of the systems inside the steps of the frame, earliest first.
  enum class Slot : uint8_t {
    MainThread,  // step 1: what other threads handed over (sign-in, saved games) runs on the main thread
    Adverts,     // step 1: the desktop adverts' timers, whose events the main thread runs next frame
    Input,       // step 1: the devices are polled; this frame's keys, pointer and touches hold from here on
    Interface,   // step 1: pointer and navigation events over the interface, from this frame's input
    Network,     // step 1: what the server sent, in arrival order, before the game's Update reads it
    Physics,     // step 2: the physics step and its callbacks
    Animation,   // step 5: the animators
    Layout,      // step 7: the interface laid out and its draw list made, once, before it is drawn
    Picture,     // step 7: the scene and the interface over it are drawn
    Sound,       // step 7: the listener and the positioned sources follow the frame's final poses
    Device,      // step 8: the device's own state, after destroys and scene activations
  };
  virtual ~EngineSystem() = default;
  virtual Slot slot() const = 0;
  virtual void PollInput() {}                // step 1
  virtual void PhysicsStep(float) {}         // step 2, after FixedUpdate; delivers its callbacks too
  virtual void Animate(float, float) {}      // step 5: game delta, real delta
  virtual void Render() {}                   // step 7
  virtual void EndFrame() {}                 // step 8, after destroys and scene activations
};

}  // namespace engine
