#pragma once
// The Bullet settings the physics world runs with, in one place, so that the benchmark's Bullet-only
// baseline steps its world with exactly the same ones.
#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <btBulletDynamicsCommon.h>

namespace engine::detail {

// How far apart Bullet already finds a contact (its contact breaking threshold); the solver keeps a body
// found within it from passing the surface in the next step.
constexpr float kContactReach = 0.02f;

class BulletSettings {
 public:
  // Call once the dispatcher and the world exist; the settings must outlive both.
  void Apply(btCollisionDispatcher& dispatcher, btDiscreteDynamicsWorld& world);
  // Swept-sphere protection against tunnelling for a dynamic body of this shape.
  static void SetSweep(btRigidBody& body, const btCollisionShape& shape);
  // Marks a ground object whose shape carries an inner-edge table (see AdjustInnerEdges).
  static void MarkGround(btCollisionObject& ground);

 private:
  btGjkEpaPenetrationDepthSolver penetration_;
  btConvexConvexAlgorithm::CreateFunc boxOnTriangle_{&penetration_};
};

}  // namespace engine::detail
