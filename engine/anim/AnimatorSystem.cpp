/*
 * Keeps a list of registered animators without duplicates and, on each pass, advances those that
 * are active, handing each the game or the real delta by its update mode. Register and Unregister
 * change only the registered list, so an animator added during a pass first advances in the next
 * one.
 */
#include "engine/anim/AnimatorSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/EngineAccess.h"

namespace engine::anim {

AnimatorSystem::AnimatorSystem(const std::string& animatorsDir) {
  if (!animatorsDir.empty()) controllers_.Scan(animatorsDir);
}

AnimatorSystem* AnimatorSystem::current() {
  return Service<AnimatorSystem>();
}

void AnimatorSystem::Register(Animator* animator) {
  if (!animator) return;
  Ref<Animator> ref(animator);
  if (std::find(animators_.begin(), animators_.end(), ref) == animators_.end()) animators_.push_back(ref);
}

void AnimatorSystem::Unregister(Animator* animator) {
  Ref<Animator> ref(animator);
  std::erase(animators_, ref);
}

void AnimatorSystem::Animate(float gameDelta, float realDelta) {
  // A snapshot: events may enable, disable or destroy animators while the list runs.
  running_ = animators_;
  for (auto& ref : running_) {
    Animator* a = ref.get();
    // Tested at the animator's turn, not when the list is copied, since an earlier animator's
    // events may have disabled or destroyed it.
    if (!a || !a->isActiveAndEnabled() || a->isDestroying()) continue;
    a->Advance(a->updateMode() == Animator::UpdateMode::UnscaledTime ? realDelta : gameDelta);
  }
  running_.clear();
  std::erase_if(animators_, [](const Ref<Animator>& r) { return !r; });
}

}  // namespace engine::anim
