/*
 * Keeps what a joint ties together and passes changes to the WorldImpl that simulates it. OnEnable
 * picks up the world and OnDisable drops it; outside that span world_ is null and the setters only
 * store their values. Changes to the connected body or the anchors ask for a fresh relative pose,
 * while the collision switch does not.
 */
#include "engine/physics/Joint.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/RefField.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine {

void Joint::Visit(FieldVisitor& v) {
  Field(v, "connectedBody", connectedBody_);
  Field(v, "anchor", anchor_);
  Field(v, "connectedAnchor", connectedAnchor_);
  Field(v, "autoConfigureConnectedAnchor", autoConfigureConnectedAnchor_);
  Field(v, "enableCollision", enableCollision_);
  if (v.reading()) Changed(true);
}

void Joint::OnEnable() {
  world_ = PhysicsWorld::Current();
  if (!world_) {
    Log::DevOnce("physics-not-installed-joint", "a joint was made but the engine has no physics world; it holds nothing");
    return;
  }
  world_->impl().AddJoint(this);
}

void Joint::OnDisable() {
  // Uses the world remembered in OnEnable, so the joint leaves the same world it joined.
  if (world_) world_->impl().RemoveJoint(this);
  world_ = nullptr;
}

void Joint::Changed(bool reconnected) {
  if (world_) world_->impl().JointChanged(this, reconnected);
}

void Joint::Retune() {
  if (world_) world_->impl().JointRetuned(this);
}

Rigidbody* Joint::connectedBody() const { return connectedBody_.get(); }

void Joint::SetConnectedBody(Rigidbody* body) {
  // Setting the same body again must not count as a reconnection, which would take the current
  // pose as the new one to hold.
  if (connectedBody_ == Ref<Rigidbody>(body)) return;
  connectedBody_ = body;
  Changed(true);
}

void Joint::SetAnchor(Vector3 anchor) {
  anchor_ = anchor;
  Changed(true);
}

void Joint::SetConnectedAnchor(Vector3 anchor) {
  connectedAnchor_ = anchor;
  autoConfigureConnectedAnchor_ = false;
  Changed(true);
}

void Joint::SetAutoConfigureConnectedAnchor(bool on) {
  autoConfigureConnectedAnchor_ = on;
  Changed(true);
}

void Joint::SetEnableCollision(bool on) {
  enableCollision_ = on;
  Changed();
}

// Infinity also reads as zero, so it cannot stand for "no limit".
float Joint::NonNegative(float x) { return std::isfinite(x) && x > 0.0f ? x : 0.0f; }

}  // namespace engine
