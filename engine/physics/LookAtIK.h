#pragma once
// Turns a head (or any bone) so that its forward axis looks at the target, blended by weight and clamped to
// maxAngle degrees. Like the chain solver it puts the head back in its rest pose in Update, before the
// animators, and solves in LateUpdate.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"

namespace engine {

class LookAtIK final : public Component {
 public:
  ENGINE_TYPE_NAME("LookAtIK")
  void Visit(FieldVisitor& v) override;
  void Update() override;
  void LateUpdate() override;

  Transform* target() const { return target_.get(); }
  void SetTarget(Transform* target) { target_ = target; }
  bool hasTarget() const { return target_.get() != nullptr; }
  float weight() const { return weight_; }
  void SetWeight(float weight);
  Transform* head() const { return head_.get(); }
  void SetHead(Transform* head);

  void Solve();

  float maxAngle = 80.0f;
  bool fixTransforms = true;

 private:
  Ref<Transform> target_;
  Ref<Transform> head_;
  float weight_ = 0.0f;
  bool restRecorded_ = false;
  Quaternion restLocalRotation_;
};

}  // namespace engine
