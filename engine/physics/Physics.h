#pragma once
// Scene queries and physics settings of the running engine: rays, sphere casts, overlaps, gravity and which
// layers collide. Every call works on the engine's PhysicsWorld and answers "nothing" when there is none.
#include <vector>

#include "engine/core/Layers.h"
#include "engine/math/Geometry.h"
#include "engine/math/Vector.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// Whether a query reports trigger colliders (the water surface is one).
enum class QueryTriggers { Ignore, Collide };

struct RaycastHit {
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // the body the collider moves with, if any
  Vector3 point;
  Vector3 normal;
  float distance = 0;  // from the query's origin (for a sphere cast: how far the sphere's centre travelled)
  int layer = 0;       // the layer of the collider's object
  GameObject* gameObject() const;
  Transform* transform() const;
};

struct Physics {
  // A ray length that stands for "as far as the world goes".
  static constexpr float kUnlimited = Mathf::Infinity;

  // The nearest hit along the ray. A collider that holds the ray's origin is not hit (the ray leaves it
  // unseen); triangle meshes and terrain are hit from their front only.
  static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit = nullptr, float maxDistance = kUnlimited,
                      int layerMask = LayerMask::DefaultRaycastLayers, QueryTriggers triggers = QueryTriggers::Ignore);
  static bool Raycast(const Ray& ray, RaycastHit* hit = nullptr, float maxDistance = kUnlimited,
                      int layerMask = LayerMask::DefaultRaycastLayers, QueryTriggers triggers = QueryTriggers::Ignore) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
  }
  // One hit per collider along the ray, nearest first.
  static std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = kUnlimited,
                                            int layerMask = LayerMask::DefaultRaycastLayers,
                                            QueryTriggers triggers = QueryTriggers::Ignore);
  // The first collider a moving sphere touches; colliders it overlaps where it starts are passed over.
  static bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit* hit,
                         float maxDistance = kUnlimited, int layerMask = LayerMask::DefaultRaycastLayers,
                         QueryTriggers triggers = QueryTriggers::Ignore);
  // Colliders that overlap a sphere, in the order they were made.
  static std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask = LayerMask::Everything,
                                              QueryTriggers triggers = QueryTriggers::Ignore);

  static Vector3 gravity();
  static void SetGravity(Vector3 gravity);
  // Two colliders that never touch each other. A collider that shares its body with other colliders takes
  // the whole body out of contact with the other collider's body.
  static void IgnoreCollision(Collider* a, Collider* b, bool ignore = true);
  static bool GetIgnoreCollision(Collider* a, Collider* b);
  // The layer collision matrix; data/physics.json sets it at start.
  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);
  // Moves the simulated bodies and colliders to their objects' transforms now instead of at the next step.
  // Queries and character moves do this themselves.
  static void SyncTransforms();
};

}  // namespace engine
