#pragma once
// Advances every enabled animator in step 5 of the frame, each on game time or real time as it asks, and
// holds the library of animator controllers.
#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/EngineSystem.h"

namespace engine::anim {

class Animator;

class AnimatorSystem final : public EngineSystem {
 public:
  Slot slot() const override { return Slot::Animation; }
  // `animatorsDir`: the folder of controller documents (data/animators); empty for none.
  explicit AnimatorSystem(const std::string& animatorsDir);
  static AnimatorSystem* current();

  AnimatorControllerLibrary& controllers() { return controllers_; }
  void Animate(float gameDelta, float realDelta) override;

  // Called by animators as they are enabled and disabled; the order of enabling is the order of update.
  void Register(Animator* animator);
  void Unregister(Animator* animator);
  size_t animatorCount() const { return animators_.size(); }

 private:
  AnimatorControllerLibrary controllers_;
  std::vector<Ref<Animator>> animators_;
  std::vector<Ref<Animator>> running_;
};

}  // namespace engine::anim
