/*
 * Turns the head towards the target once per frame, on top of whatever pose the head has by
 * LateUpdate. Update first restores the recorded rest rotation, and Solve then adds its turn.
 * Without a head, a target or a positive weight, Solve changes nothing.
 */
#include "engine/physics/LookAtIK.h"

#include "engine/core/RefField.h"
#include "engine/core/Transform.h"

namespace engine {

void LookAtIK::Visit(FieldVisitor& v) {
  Field(v, "head", head_);
  Field(v, "target", target_);
  Field(v, "weight", weight_);
  Field(v, "maxAngle", maxAngle);
  Field(v, "fixTransforms", fixTransforms);
  if (v.reading()) {
    weight_ = Mathf::Clamp01(weight_);
    restRecorded_ = false;
  }
}

void LookAtIK::SetWeight(float weight) { weight_ = Mathf::Clamp01(weight); }

void LookAtIK::SetHead(Transform* head) {
  head_ = head;
  // The recorded rotation belongs to the previous head and must not be put on the new one.
  restRecorded_ = false;
}

void LookAtIK::Update() {
  Transform* head = head_.get();
  if (!head || !fixTransforms) return;
  if (!restRecorded_) {
    restLocalRotation_ = head->localRotation();
    restRecorded_ = true;
  }
  // Without this, a head that nothing else animates would start each frame from the last solved
  // pose, and partial weights would add up.
  head->SetLocalRotation(restLocalRotation_);
}

void LookAtIK::LateUpdate() { Solve(); }

void LookAtIK::Solve() {
  Transform* head = head_.get();
  Transform* target = target_.get();
  if (!head || !target || weight_ <= 0.0f) return;
  Vector3 forward = head->forward();
  Vector3 to = (target->position() - head->position()).Normalized();
  if (to == Vector3::zero()) return;
  float angle = Vector3::Angle(forward, to);
  // With an angle of 120 and a maxAngle of 80, the Slerp goes 80/120 of the way, ending 80 degrees
  // from forward.
  if (angle > maxAngle && angle > 0.0f) to = Vector3::Slerp(forward, to, maxAngle / angle);
  Quaternion turn = Quaternion::FromToRotation(forward, to);
  // The turn is in world space, so it multiplies from the left. A turn of 80 degrees at weight 0.5
  // gives 40.
  head->SetRotation(Quaternion::Slerp(Quaternion::identity(), turn, weight_) * head->rotation());
}

}  // namespace engine
