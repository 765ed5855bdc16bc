/*
 * Holds a subtree's alpha and interaction flags, and folds the active groups from the root down to
 * an object into one GroupState. Setters mark the interface dirty, while the combined state is
 * worked out anew on every call.
 */
#include "engine/ui/CanvasGroup.h"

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
  // Reading writes the field directly, past the clamp in SetAlpha, so it is repeated here.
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

// Alpha 0.5 under alpha 0.5 gives 0.25. A flag turned off above stays off until a group that
// ignores its parents starts afresh.
GroupState GroupState::Under(const CanvasGroup& g) const {
  if (g.ignoreParentGroups()) return {g.alpha(), g.interactable(), g.blocksRaycasts()};
  return {alpha * g.alpha(), interactable && g.interactable(), blocksRaycasts && g.blocksRaycasts()};
}

GroupState InheritedGroupState(const GameObject* g) {
  if (!g) return {};
  // Recursing to the parent first applies groups from the top down, which lets an ignoring group
  // discard what lies above it and nothing below.
  const Transform* parent = g->transform()->parent();
  GroupState s = parent ? InheritedGroupState(parent->gameObject()) : GroupState{};
  for (auto& c : g->components())
    if (auto* cg = dynamic_cast<const CanvasGroup*>(c.get()); cg && cg->isActiveAndEnabled()) s = s.Under(*cg);
  return s;
}

}  // namespace engine::ui
