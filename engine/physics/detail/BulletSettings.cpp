#include "engine/physics/detail/BulletSettings.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>

#include <cmath>

namespace engine::detail {

namespace {

// Small bodies rolling across the seams between ground triangles meet the inner edges with normals that
// point sideways or down, and can sink through. Bullet's edge table turns those normals back to the faces'.
bool AdjustInnerEdges(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int part0, int index0,
                      const btCollisionObjectWrapper* w1, int part1, int index1) {
  btAdjustInternalEdgeContacts(cp, w1, w0, part1, index1);
  btAdjustInternalEdgeContacts(cp, w0, w1, part0, index0);
  return true;
}

}  // namespace

void BulletSettings::Apply(btCollisionDispatcher& dispatcher, btDiscreteDynamicsWorld& world) {
  // Six solver passes, as the game's bodies and joints were tuned with.
  world.getSolverInfo().m_numIterations = 6;
  // Static colliders move only when their transform does; the world refreshes their boxes then.
  world.setForceUpdateAllAabbs(false);
  // A box touching the ground gets several contact points in its first step instead of one a step; with
  // one point at a time a small box (a feeder) rocks on a slope until it sinks through. Round shapes need
  // no such help, and rolling ones would pay for it every step.
  boxOnTriangle_.m_numPerturbationIterations = 3;
  boxOnTriangle_.m_minimumPointsPerturbationThreshold = 3;
  for (int shape : {BOX_SHAPE_PROXYTYPE, CONVEX_HULL_SHAPE_PROXYTYPE}) {
    dispatcher.registerCollisionCreateFunc(shape, TRIANGLE_SHAPE_PROXYTYPE, &boxOnTriangle_);
    dispatcher.registerCollisionCreateFunc(TRIANGLE_SHAPE_PROXYTYPE, shape, &boxOnTriangle_);
  }
  // Bullet has one hook for this, shared by every world; each world sets it to the same function.
  gContactAddedCallback = AdjustInnerEdges;
}

void BulletSettings::SetSweep(btRigidBody& body, const btCollisionShape& shape) {
  // Small bodies move more than their own size in a step when they fall from a cast; a swept sphere keeps
  // them from passing through the lake bed. Only a step longer than half the body's thickness plus the
  // contact reach can carry it past a surface unseen, so slower bodies are left to the ordinary contacts:
  // sweeping every rolling pebble would cost more than the rest of the step.
  btVector3 lo, hi;
  shape.getAabb(btTransform::getIdentity(), lo, hi);
  btVector3 half = (hi - lo) * 0.5f;
  float inner = std::fmin(half.x(), std::fmin(half.y(), half.z()));
  body.setCcdMotionThreshold(inner + kContactReach);
  body.setCcdSweptSphereRadius(inner * 0.8f);
}

void BulletSettings::MarkGround(btCollisionObject& ground) {
  ground.setCollisionFlags(ground.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
}

}  // namespace engine::detail
