#pragma once
// A chain solver (cyclic coordinate descent): turns the bones from the tip back to the root so that the last
// bone reaches for the target, blended by positionWeight. Each Update puts the bones back in their rest pose
// before the animators run (fixTransforms), and LateUpdate solves on top of whatever pose they leave, so
// lowering the weight relaxes an unanimated chain (a rod blank straightens). Callbacks run after each solve,
// also while there is nothing to solve, so a line drawn along the bones follows them in the same frame.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

class ChainIK final : public Component {
 public:
  ENGINE_TYPE_NAME("ChainIK")
  void Visit(FieldVisitor& v) override;
  void Update() override;
  void LateUpdate() override;

  Transform* target() const { return target_.get(); }
  void SetTarget(Transform* target) { target_ = target; }
  bool hasTarget() const { return target_.get() != nullptr; }
  float positionWeight() const { return positionWeight_; }
  void SetPositionWeight(float weight);

  // Root first, tip (the effector) last.
  const std::vector<Ref<Transform>>& bones() const { return bones_; }
  void SetBones(std::vector<Transform*> bones);

  // Solves now (the frame's own solve runs in LateUpdate).
  void Solve();

  // A callback after each solve. With an owner, it stops once the owner is destroyed.
  int AddPostUpdate(std::function<void()> callback, Component* owner = nullptr);
  void RemovePostUpdate(int id);

  int iterations = 8;
  float tolerance = 0.001f;  // metres from the target that count as reached
  bool fixTransforms = true;

 private:
  struct Listener {
    int id;
    std::function<void()> callback;
    Ref<Component> owner;
    bool owned;
  };
  void RecordRestPose();
  void RunCallbacks();

  std::vector<Ref<Transform>> bones_;
  std::vector<Quaternion> restRotations_;
  Ref<Transform> target_;
  float positionWeight_ = 1.0f;
  std::vector<Listener> listeners_;
  int nextListener_ = 1;
};

}  // namespace engine
