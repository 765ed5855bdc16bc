/*
 * Holds a body's settings and gives access to its simulated state. While state_ is set and in the
 * world, velocities and poses come from the Bullet body; otherwise they come from the pending
 * velocities and the object's Transform. Setting changes go to WorldImpl, and forces gather in
 * state_ rather than acting on the Bullet body at once. OnEnable has to find a world before any of
 * this reaches the simulation.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine {

namespace {
// A body without mass would not move at all; the smallest one keeps the solver's numbers finite.
constexpr float kMinimumMass = 1e-7f;
}  // namespace

void Rigidbody::Visit(FieldVisitor& v) {
  Field(v, "mass", mass_);
  Field(v, "drag", drag_);
  Field(v, "angularDrag", angularDrag_);
  Field(v, "useGravity", useGravity_);
  Field(v, "isKinematic", isKinematic_);
  Field(v, "canSleep", canSleep_);
  Field(v, "constraints", constraints_);
  if (v.reading()) {
    // A mass of 0 becomes 1e-7, and NaN or infinity becomes 1, since there may be no good earlier
    // value to keep.
    mass_ = std::isfinite(mass_) ? std::max(mass_, kMinimumMass) : 1.0f;
    drag_ = std::max(drag_, 0.0f);
    angularDrag_ = std::max(angularDrag_, 0.0f);
    Changed();
  }
}

void Rigidbody::OnEnable() {
  world_ = PhysicsWorld::Current();
  if (!world_) {
    Log::DevOnce("physics-not-installed", "a Rigidbody was made but the engine has no physics world; it stays still");
    return;
  }
  world_->impl().AddBody(this);
}

void Rigidbody::OnDisable() {
  if (world_) {
    // What the body was doing carries over if it comes back.
    if (state_ && state_->inWorld) {
      // Must come before RemoveBody, while the Bullet body can still be asked for its velocities.
      pendingVelocity_ = detail::FromBt(state_->rigid->getLinearVelocity());
      pendingAngularVelocity_ = detail::FromBt(state_->rigid->getAngularVelocity());
    }
    world_->impl().RemoveBody(this);
  }
  world_ = nullptr;
}

void Rigidbody::Changed() {
  if (world_) world_->impl().BodyChanged(this);
}

void Rigidbody::SetMass(float mass) {
  // A mass that is not finite is replaced by the current one, so the next line returns and nothing
  // changes.
  mass = std::isfinite(mass) ? std::max(mass, kMinimumMass) : mass_;
  if (mass == mass_) return;
  mass_ = mass;
  Changed();
}

void Rigidbody::SetUseGravity(bool use) {
  if (use == useGravity_) return;
  useGravity_ = use;
  // Gravity is applied directly, without the wider BodyChanged that the other settings go through.
  if (world_ && state_) world_->impl().ApplyGravity(*state_);
}

void Rigidbody::SetKinematic(bool kinematic) {
  if (kinematic == isKinematic_) return;
  isKinematic_ = kinematic;
  Changed();
}

void Rigidbody::SetCanSleep(bool canSleep) {
  if (canSleep == canSleep_) return;
  canSleep_ = canSleep;
  Changed();
}

void Rigidbody::SetConstraints(int constraints) {
  if (constraints == constraints_) return;
  constraints_ = constraints;
  Changed();
}

Vector3 Rigidbody::velocity() const {
  if (!state_ || !state_->inWorld) return pendingVelocity_;
  return detail::FromBt(state_->rigid->getLinearVelocity());
}

void Rigidbody::SetVelocity(Vector3 v) {
  // One NaN or infinity would spread through the solver to whatever this body touches, so such
  // input is dropped and the old velocity stays.
  if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return;
  // Stored in any case, so a velocity set before the body is in the world is not lost. For a
  // kinematic body in the world it is only stored, and velocity() goes on answering what Bullet
  // holds.
  pendingVelocity_ = v;
  if (world_ && state_ && state_->inWorld && !isKinematic_) world_->impl().SetVelocity(*state_, detail::ToBt(v));
}

Vector3 Rigidbody::angularVelocity() const {
  if (!state_ || !state_->inWorld) return pendingAngularVelocity_;
  return detail::FromBt(state_->rigid->getAngularVelocity());
}

void Rigidbody::SetAngularVelocity(Vector3 w) {
  if (!std::isfinite(w.x) || !std::isfinite(w.y) || !std::isfinite(w.z)) return;
  pendingAngularVelocity_ = w;
  if (world_ && state_ && state_->inWorld && !isKinematic_) world_->impl().SetAngularVelocity(*state_, detail::ToBt(w));
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
  // Needs state_ but not inWorld. Without a state there is nowhere to gather the force, so the
  // call is lost rather than kept for later.
  if (!state_ || isKinematic_) return;
  if (!std::isfinite(force.x) || !std::isfinite(force.y) || !std::isfinite(force.z)) return;
  btVector3 f = detail::ToBt(force);
  // With mass 2 and an input of 10, Force adds 10 and Acceleration 20 to the force sum, while
  // Impulse adds 5 and VelocityChange 10 to the velocity sum. The mass counts as it is at the time
  // of the call.
  switch (mode) {
    case ForceMode::Force: state_->force += f; break;
    case ForceMode::Acceleration: state_->force += f * mass_; break;
    case ForceMode::Impulse: state_->deltaVelocity += f / mass_; break;
    case ForceMode::VelocityChange: state_->deltaVelocity += f; break;
  }
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
  if (!state_ || isKinematic_) return;
  if (!std::isfinite(torque.x) || !std::isfinite(torque.y) || !std::isfinite(torque.z)) return;
  btVector3 t = detail::ToBt(torque);
  switch (mode) {
    case ForceMode::Force: state_->torque += t; break;
    // An angular acceleration whatever the mass: turned into a torque through the body's inertia.
    case ForceMode::Acceleration:
      // Bullet offers the inverse of the world inertia tensor, so inverting it gives the inertia
      // that turns the acceleration into a torque.
      state_->torque += state_->rigid->getInvInertiaTensorWorld().inverse() * t;
      break;
    // Kept apart from deltaAngularVelocity because it is still an impulse and has not been divided
    // by the inertia, whereas AddForce divides by the mass straight away.
    case ForceMode::Impulse: state_->angularImpulse += t; break;
    case ForceMode::VelocityChange: state_->deltaAngularVelocity += t; break;
  }
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode) {
  AddForce(force, mode);
  // The lever arm runs from position() to the point. An arm of (1, 0, 0) with a force of (0, 10,
  // 0) gives a torque of (0, 0, 10); a point at position() gives none.
  AddTorque(Vector3::Cross(position - this->position(), force), mode);
}

Vector3 Rigidbody::position() const {
  if (!state_ || !state_->inWorld) return transform()->position();
  return detail::FromBt(state_->rigid->getWorldTransform().getOrigin());
}

Quaternion Rigidbody::rotation() const {
  if (!state_ || !state_->inWorld) return transform()->rotation();
  return detail::FromBt(state_->rigid->getWorldTransform().getRotation());
}

// Moves the object's Transform, not the Bullet body, so position() can answer the old place until
// the world next syncs transforms.
void Rigidbody::MovePosition(Vector3 position) { transform()->SetPosition(position); }

void Rigidbody::MoveRotation(Quaternion rotation) { transform()->SetRotation(rotation); }

bool Rigidbody::IsSleeping() const {
  // A body outside the world counts as awake, and so does one that Bullet has only marked as ready
  // to sleep.
  return state_ && state_->inWorld && state_->rigid->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
  // Passing true forces activation, since Bullet otherwise skips static and kinematic bodies.
  if (state_ && state_->inWorld) state_->rigid->activate(true);
}

}  // namespace engine
