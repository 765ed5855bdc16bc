#include "engine/ui/CanvasGroup.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

void CanvasGroup::Visit(FieldVisitor& v) {
  Field(v, "alpha", alpha_);
  Field(v, "interactable", interactable_);
  Field(v, "blocksRaycasts", blocksRaycasts_);
  Field(v, "ignoreParentGroups", ignoreParentGroups_);
  if (v.reading()) alpha_ = Mathf::Clamp01(alpha_);
}

void CanvasGroup::Awake() { RequireRect(gameObject()); }
void CanvasGroup::OnEnable() { UiSystem::Dirty(); }
void CanvasGroup::OnDisable() { UiSystem::Dirty(); }

void CanvasGroup::SetAlpha(float a) {
  a = Mathf::Clamp01(a);
  if (a == alpha_) return;
  alpha_ = a;
  UiSystem::Dirty();
}
void CanvasGroup::SetInteractable(bool v) {
  interactable_ = v;
  UiSystem::Dirty();
}
void CanvasGroup::SetBlocksRaycasts(bool v) {
  blocksRaycasts_ = v;
  UiSystem::Dirty();
}
void CanvasGroup::SetIgnoreParentGroups(bool v) {
  ignoreParentGroups_ = v;
  UiSystem::Dirty();
}

GroupState GroupState::Under(const CanvasGroup& g) const {
  if (g.ignoreParentGroups()) return {g.alpha(), g.interactable(), g.blocksRaycasts()};
  return {alpha * g.alpha(), interactable && g.interactable(), blocksRaycasts && g.blocksRaycasts()};
}

GroupState InheritedGroupState(const GameObject* g) {
  std::vector<const CanvasGroup*> groups;
  for (const Transform* t = g ? g->transform() : nullptr; t; t = t->parent()) {
    for (auto* cg : t->gameObject()->GetComponents<CanvasGroup>()) {
      if (!cg->isActiveAndEnabled()) continue;
      groups.push_back(cg);
    }
  }
  GroupState s;
  for (auto it = groups.rbegin(); it != groups.rend(); ++it) s = s.Under(**it);
  return s;
}

}  // namespace engine::ui
