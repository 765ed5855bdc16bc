#pragma once
// Sizes that layout groups and size fitters ask of an element, per axis (0 horizontal, 1 vertical): the least
// it can take, what it would like, and its share of what is left over. Text, images and layout groups give
// them from their content; a LayoutElement sets them by hand, or takes the element out of its parent's layout.
#include "engine/core/Component.h"

namespace engine::ui {

class RectTransform;

struct LayoutSizes {
  float min = 0, preferred = 0, flexible = 0;
};

// A component whose content has a size of its own.
class LayoutSource {
 public:
  virtual ~LayoutSource() = default;
  virtual LayoutSizes LayoutAlong(int axis) = 0;
};

// A component that sizes or places elements (layout groups, size fitters). The interface system calls every
// enabled one once per axis when the layout is rebuilt, parents before children.
class LayoutController {
 public:
  virtual ~LayoutController() = default;
  virtual void SetLayoutAlong(int axis, uint64_t stamp) = 0;
  // On one object, the controllers that size the object itself (0) go before those that place its children.
  virtual int layoutOrder() const { return 1; }
};

class LayoutElement final : public Component {
 public:
  ENGINE_TYPE_NAME("LayoutElement")
  void Visit(FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // A value below 0 leaves the content's own value.
  float minWidth = -1, minHeight = -1;
  float preferredWidth = -1, preferredHeight = -1;
  float flexibleWidth = -1, flexibleHeight = -1;
  bool ignoreLayout = false;
  // Marks the layout for a rebuild after the values above changed.
  void Changed();
};

// The element's sizes along an axis: the largest of its sources, then its LayoutElement. Worked out once
// per layout pass (the interface system's current stamp); outside a pass, afresh every time.
LayoutSizes ComputeLayoutSizes(RectTransform* rect, int axis);
// Whether a parent's layout group places this element.
bool TakesPartInLayout(const GameObject* g);

}  // namespace engine::ui
