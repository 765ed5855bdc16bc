/*
 * Stores the spring's four settings, passing each through NonNegative and then calling Retune so
 * the joint takes up the new value. The measured distance is not kept here but asked of the
 * physics world.
 */
#include "engine/physics/SpringJoint.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine {

void SpringJoint::Visit(FieldVisitor& v) {
  Joint::Visit(v);
  Field(v, "spring", spring_);
  Field(v, "damper", damper_);
  Field(v, "minDistance", minDistance_);
  Field(v, "maxDistance", maxDistance_);
  if (v.reading()) {
    spring_ = NonNegative(spring_);
    damper_ = NonNegative(damper_);
    minDistance_ = NonNegative(minDistance_);
    maxDistance_ = NonNegative(maxDistance_);
    // One call after all four fields are read, so no half-loaded mix is applied.
    Retune();
  }
}

void SpringJoint::SetSpring(float spring) {
  spring_ = NonNegative(spring);
  Retune();
}

void SpringJoint::SetDamper(float damper) {
  damper_ = NonNegative(damper);
  Retune();
}

void SpringJoint::SetMinDistance(float distance) {
  minDistance_ = NonNegative(distance);
  Retune();
}

void SpringJoint::SetMaxDistance(float distance) {
  maxDistance_ = NonNegative(distance);
  Retune();
}

float SpringJoint::currentDistance() const {
  PhysicsWorld* w = PhysicsWorld::Current();
  // Without a world this reads 0, which then says nothing about the anchors.
  return w ? w->impl().JointDistance(this) : 0.0f;
}

}  // namespace engine
