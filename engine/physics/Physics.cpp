/*
 * Forwards static calls to the running engine's PhysicsWorld. ActiveWorld looks the world up anew
 * for each call, so no pointer here can outlive an engine. When there is no world it logs the
 * fact, and the caller falls back to a neutral answer or does nothing.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
PhysicsWorld* ActiveWorld() {
  PhysicsWorld* w = PhysicsWorld::Current();
  if (!w) Log::DevOnce("physics-query-without-world", "a physics query ran but the engine has no physics world");
  return w;
}
}  // namespace

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit, float maxDistance, int layerMask,
                      QueryTriggers triggers) {
  PhysicsWorld* w = ActiveWorld();
  // The && stops before the call when there is no world, so `hit` keeps what the caller had in it.
  // Read it only after a true result.
  return w && w->Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                            QueryTriggers triggers) {
  PhysicsWorld* w = ActiveWorld();
  return w ? w->RaycastAll(origin, direction, maxDistance, layerMask, triggers) : std::vector<RaycastHit>{};
}

bool Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit* hit, float maxDistance,
                         int layerMask, QueryTriggers triggers) {
  PhysicsWorld* w = ActiveWorld();
  return w && w->SphereCast(origin, radius, direction, hit, maxDistance, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius, int layerMask, QueryTriggers triggers) {
  PhysicsWorld* w = ActiveWorld();
  return w ? w->OverlapSphere(center, radius, layerMask, triggers) : std::vector<Collider*>{};
}

Vector3 Physics::gravity() {
  PhysicsWorld* w = ActiveWorld();
  // Code that computes with gravity still gets the usual downward pull without a world, rather
  // than a zero vector.
  return w ? w->gravity() : Vector3(0, -9.81f, 0);
}

void Physics::SetGravity(Vector3 gravity) {
  // Without a world the value is dropped, not kept for one installed later, so install the physics
  // world before changing settings. The same holds for the ignore calls below.
  if (PhysicsWorld* w = ActiveWorld()) w->SetGravity(gravity);
}

void Physics::IgnoreCollision(Collider* a, Collider* b, bool ignore) {
  if (PhysicsWorld* w = ActiveWorld()) w->IgnoreCollision(a, b, ignore);
}

bool Physics::GetIgnoreCollision(Collider* a, Collider* b) {
  PhysicsWorld* w = ActiveWorld();
  // False without a world means only that no ignored pair is known, not that the two can collide.
  return w && w->GetIgnoreCollision(a, b);
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  if (PhysicsWorld* w = ActiveWorld()) w->IgnoreLayerCollision(layerA, layerB, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
  PhysicsWorld* w = ActiveWorld();
  return w && w->GetIgnoreLayerCollision(layerA, layerB);
}

void Physics::SyncTransforms() {
  if (PhysicsWorld* w = ActiveWorld()) w->SyncTransforms();
}

}  // namespace engine
