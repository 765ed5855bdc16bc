#pragma once
// The base of every collider. A collider belongs to the nearest Rigidbody on its object or above it and
// moves with that body; without one it is static. Triggers report overlaps instead of touching.
//
// Trigger and collision callbacks go to every component of the collider's object and, when the body is on
// another object, of the body's object. Like the callbacks of most engines they also reach components that
// are switched off, so that a callback can switch its component back on. A collider that is switched off or
// destroyed while touching gets no exit callback.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Geometry.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/physics/Physics.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
struct CollisionMesh;
struct TerrainData;
namespace detail {
struct ColliderState;
class WorldImpl;
}

struct ContactPoint {
  Vector3 point;
  Vector3 normal;  // pointing from the other collider toward this one
  float separation = 0;
};

// What a collision callback tells one side about the other.
struct Collision {
  Collider* collider = nullptr;    // the other collider
  Rigidbody* rigidbody = nullptr;  // the other's body, if any
  GameObject* gameObject = nullptr;
  Transform* transform = nullptr;
  Vector3 relativeVelocity;        // the other's velocity minus this side's, at the first contact point
  Vector3 impulse;                 // the total impulse of the contact on this side in the last step
  std::vector<ContactPoint> contacts;
};

class Collider : public Component {
 public:
  // The shape as the backend builds it, before the object's scale is applied.
  struct Shape {
    enum class Kind { Sphere, Box, Capsule, Mesh, Terrain };
    Kind kind = Kind::Sphere;
    float radius = 0.5f;
    float height = 2.0f;  // capsule: end to end, caps included
    int direction = 1;    // capsule axis: 0 x, 1 y, 2 z
    Vector3 size{1, 1, 1};
    std::shared_ptr<const CollisionMesh> mesh;
    bool convex = false;
    std::shared_ptr<const TerrainData> terrain;
  };

  void Visit(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

  bool isTrigger() const { return isTrigger_; }
  void SetTrigger(bool trigger);
  // Offset of the shape from the object's origin, in the object's space.
  Vector3 center() const { return center_; }
  void SetCenter(Vector3 center);
  float friction() const { return friction_; }
  void SetFriction(float friction);
  float bounciness() const { return bounciness_; }
  void SetBounciness(float bounciness);

  Rigidbody* attachedRigidbody() const;
  // The world-space box around the shape, as last synchronised.
  Bounds bounds() const;
  // A ray against this collider alone.
  bool Raycast(const Ray& ray, RaycastHit* hit, float maxDistance);

  virtual void DescribeShape(Shape& shape) const = 0;
  // Where the shape sits in the world.
  virtual void WorldPose(Vector3& position, Quaternion& rotation) const;
  // Whether the object's scale changes the shape.
  virtual bool usesScale() const { return true; }
  // A collider that a character controller moves rather than the simulation.
  virtual bool isCharacter() const { return false; }

 protected:
  // The shape's parameters moved: the backend builds it again before the next query or step.
  void ShapeChanged();
  PhysicsWorld* world() const { return world_; }
  detail::ColliderState* colliderState() const { return state_; }

 private:
  friend class detail::WorldImpl;
  bool isTrigger_ = false;
  Vector3 center_;
  float friction_ = 0.6f;
  float bounciness_ = 0.0f;
  PhysicsWorld* world_ = nullptr;
  detail::ColliderState* state_ = nullptr;
};

}  // namespace engine
