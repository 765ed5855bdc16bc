#pragma once
// Layout groups place the children of their element (those active and not set to ignore layout) in a row,
// a column or a grid, inside a padding, aligned by the child alignment; they also tell their own parent
// the size their children need. A content size fitter sizes its own element from what it needs.
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/LayoutElement.h"

namespace engine::ui {

class RectTransform;

class LayoutGroup : public Component, public LayoutSource, public LayoutController {
 public:
  enum class Alignment {
    UpperLeft = 0, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight
  };
  struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
    void Visit(FieldVisitor& v);
  };

  void Visit(FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  Padding padding;
  Alignment childAlignment = Alignment::UpperLeft;
  // Marks the layout for a rebuild after the values above changed.
  void Changed();

 protected:
  std::vector<RectTransform*> Children() const;
  RectTransform* rect() const;
  float PaddingAlong(int axis) const { return axis == 0 ? padding.left + padding.right : padding.top + padding.bottom; }
  float AlignmentAlong(int axis) const;
  // Where content that needs `required` (without padding) starts along the axis, by the alignment.
  float StartOffset(int axis, float required) const;
  // Places a child `pos` from the left (or top) edge; with a size, sizes it too.
  static void Place(RectTransform* child, int axis, float pos, float size);
  static void Place(RectTransform* child, int axis, float pos);
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  void Visit(FieldVisitor& v) override;
  LayoutSizes LayoutAlong(int axis) override;
  void SetLayoutAlong(int axis, uint64_t stamp) override;

  float spacing = 0;
  // Children are sized from their layout sizes (else they keep their own size).
  bool childControlWidth = false, childControlHeight = false;
  // Children share the room left over (else the group's alignment places the row).
  bool childForceExpandWidth = true, childForceExpandHeight = true;

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

 private:
  LayoutSizes ChildSizes(RectTransform* child, int axis) const;
  bool vertical_;
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
  ENGINE_TYPE_NAME("HorizontalLayoutGroup")
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
  ENGINE_TYPE_NAME("VerticalLayoutGroup")
};

// Cells of one size, filled row by row (or column by column) from a start corner.
class GridLayoutGroup final : public LayoutGroup {
 public:
  enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
  enum class StartAxis { Horizontal = 0, Vertical = 1 };
  enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

  ENGINE_TYPE_NAME("GridLayoutGroup")
  void Visit(FieldVisitor& v) override;
  LayoutSizes LayoutAlong(int axis) override;
  void SetLayoutAlong(int axis, uint64_t stamp) override;

  Vector2 cellSize{100, 100};
  Vector2 spacing;
  Corner startCorner = Corner::UpperLeft;
  StartAxis startAxis = StartAxis::Horizontal;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;
};

class ContentSizeFitter final : public Component, public LayoutController {
 public:
  enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

  ENGINE_TYPE_NAME("ContentSizeFitter")
  void Visit(FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void SetLayoutAlong(int axis, uint64_t stamp) override;
  int layoutOrder() const override { return 0; }

  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;
};

}  // namespace engine::ui
