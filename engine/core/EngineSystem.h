#pragma once
// A service that takes part in the frame. Kept apart from engine/core/Engine.h so that a service's header
// does not carry the whole engine into every file that uses the service.
namespace engine {

// Each hook is called at its place in Engine::Frame.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void PollInput() {}                // step 1
  virtual void PhysicsStep(float) {}         // step 2, after FixedUpdate; delivers its callbacks too
  virtual void Animate(float, float) {}      // step 5: game delta, real delta
  virtual void Render() {}                   // step 7
  virtual void EndFrame() {}                 // step 8, after destroys and scene activations
};

}  // namespace engine
