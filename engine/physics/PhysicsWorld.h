#pragma once
// The physics service: Bullet behind a facade. It joins the frame as an EngineSystem whose PhysicsStep runs
// in every fixed step, right after FixedUpdate: it moves bodies and colliders to their transforms, steps the
// simulation, writes the bodies' poses back, advances the ropes and then delivers trigger and collision
// callbacks. Install it with physics::Install(engine).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/physics/Physics.h"

namespace engine {

class Engine;

namespace detail {
class WorldImpl;
}

class PhysicsWorld final : public EngineSystem {
 public:
  Slot slot() const override { return Slot::Physics; }
  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The running engine's physics world, or none when physics was not installed.
  static PhysicsWorld* Current();

  void PhysicsStep(float dt) override;

  // Reads {"gravity": [x, y, z], "layerCollisions": {"Layer": ["Other", ...]}}: a listed layer collides
  // only with the layers in its list; a pair collides when neither side's list leaves the other out.
  // A missing or bad file keeps what is set (every layer collides, gravity -9.81) and says why in the log.
  bool LoadSettings(const std::string& path, const LayerTable& layers);

  Vector3 gravity() const;
  void SetGravity(Vector3 gravity);
  void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  bool GetIgnoreLayerCollision(int layerA, int layerB) const;
  void IgnoreCollision(Collider* a, Collider* b, bool ignore = true);
  bool GetIgnoreCollision(Collider* a, Collider* b) const;

  bool Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit, float maxDistance, int layerMask,
               QueryTriggers triggers);
  std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                     QueryTriggers triggers);
  bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit* hit, float maxDistance,
                  int layerMask, QueryTriggers triggers);
  std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask, QueryTriggers triggers);
  void SyncTransforms();

  // Solver passes per step; more keeps long chains of joints tighter.
  int solverIterations() const;
  void SetSolverIterations(int iterations);

  // For the physics components' own source files.
  detail::WorldImpl& impl() { return *impl_; }

 private:
  std::unique_ptr<detail::WorldImpl> impl_;
};

namespace physics {
// Registers every physics component type by name (Rigidbody, SphereCollider, ..., LookAtIK).
void RegisterComponents();
// Adds the physics world to the engine and reads data/physics.json from the engine's data folder.
PhysicsWorld* Install(Engine& engine);
}  // namespace physics

}  // namespace engine
