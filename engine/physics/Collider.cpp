/*
 * Ties a collider's settings to the physics world it joins when enabled and leaves when disabled.
 * Setters store the value first and then tell the world which part changed: shape, placement or
 * material. While there is no world the values simply stay in the fields, and queries fall back to
 * the object hierarchy or report no hit.
 */
#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine {

GameObject* RaycastHit::gameObject() const { return collider ? collider->gameObject() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }

void Collider::Visit(FieldVisitor& v) {
  Field(v, "isTrigger", isTrigger_);
  Field(v, "center", center_);
  Field(v, "friction", friction_);
  Field(v, "bounciness", bounciness_);
  // Loading can happen while the collider is already in a world, which then has to hear of the new
  // values. Shape fields are left to the derived classes, which call ShapeChanged after this.
  if (v.reading() && world_) {
    world_->impl().ColliderPlacementChanged(this);
    world_->impl().ColliderMaterialChanged(this);
  }
}

void Collider::OnEnable() {
  // The world is remembered so that OnDisable removes the collider from the same one it was added
  // to.
  world_ = PhysicsWorld::Current();
  if (!world_) {
    Log::DevOnce("physics-not-installed-collider",
                 "a collider was made but the engine has no physics world; nothing touches it");
    return;
  }
  world_->impl().AddCollider(this);
}

void Collider::OnDisable() {
  if (world_) world_->impl().RemoveCollider(this);
  world_ = nullptr;
}

void Collider::ShapeChanged() {
  if (world_) world_->impl().ColliderShapeChanged(this);
}

void Collider::SetTrigger(bool trigger) {
  // Setting the same value again does not disturb the world.
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  if (world_) world_->impl().ColliderPlacementChanged(this);
}

void Collider::SetCenter(Vector3 center) {
  if (center == center_) return;
  center_ = center;
  if (world_) world_->impl().ColliderPlacementChanged(this);
}

void Collider::SetFriction(float friction) {
  friction_ = friction;
  if (world_) world_->impl().ColliderMaterialChanged(this);
}

void Collider::SetBounciness(float bounciness) {
  bounciness_ = bounciness;
  if (world_) world_->impl().ColliderMaterialChanged(this);
}

Rigidbody* Collider::attachedRigidbody() const {
  if (world_ && state_) return world_->impl().AttachedBody(*state_);
  // Outside a world the body is looked up through the object and its parents.
  return gameObject() ? gameObject()->GetComponentInParent<Rigidbody>() : nullptr;
}

Bounds Collider::bounds() const {
  if (world_ && state_) return world_->impl().WorldBounds(*state_);
  Bounds b;
  // With no state in a world there is no shape to measure, so only the centre is filled in, with
  // the object's position and not the collider's offset.
  b.center = transform()->position();
  return b;
}

bool Collider::Raycast(const Ray& ray, RaycastHit* hit, float maxDistance) {
  if (!world_ || !state_) return false;
  // Passing state_ limits the ray to this collider, and the full layer mask keeps the object's
  // layer from ruling it out.
  return world_->impl().Raycast(ray.origin, ray.direction, maxDistance, LayerMask::Everything, true, state_, hit);
}

void Collider::WorldPose(Vector3& position, Quaternion& rotation) const {
  Transform* t = transform();
  rotation = t->rotation();
  // The offset is scaled, then rotated, then moved. An unrotated object at (5, 0, 0) with scale
  // (2, 1, 1) and centre (1, 0, 0) puts the shape at (7, 0, 0).
  position = t->position() + rotation * Vector3::Scale(t->lossyScale(), center_);
}

}  // namespace engine
