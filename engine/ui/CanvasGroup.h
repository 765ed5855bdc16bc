#pragma once
// Alpha, interactability and raycast blocking for a whole subtree. Groups multiply their alphas and combine
// their flags down the tree until a group that ignores its parents.
#include "engine/core/Component.h"

namespace engine::ui {

class CanvasGroup final : public Component {
 public:
  ENGINE_TYPE_NAME("CanvasGroup")
  void Visit(FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  float alpha() const { return alpha_; }
  void SetAlpha(float a);
  bool interactable() const { return interactable_; }
  void SetInteractable(bool v);
  bool blocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool v);
  bool ignoreParentGroups() const { return ignoreParentGroups_; }
  void SetIgnoreParentGroups(bool v);

 private:
  float alpha_ = 1;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParentGroups_ = false;
};

// What the groups above an object (and on it) allow, combined.
struct GroupState {
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  // Adds one group under the ones already combined.
  GroupState Under(const CanvasGroup& g) const;
};
GroupState InheritedGroupState(const GameObject* g);

}  // namespace engine::ui
