/*
 * Arranges children in rows, columns and grids, and fits an element to its own content. Groups and
 * fitters are registered with the interface system while enabled and do their placing in
 * SetLayoutAlong. LayoutAlong goes the other way and reports what a group needs, asking its
 * children through ComputeLayoutSizes, so nested groups answer recursively. The horizontal axis
 * has to be laid out before the vertical one, because a grid derives its rows and its final cell
 * places from the width.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

void LayoutGroup::Padding::Visit(FieldVisitor& v) {
  Field(v, "left", left);
  Field(v, "right", right);
  Field(v, "top", top);
  Field(v, "bottom", bottom);
}

void LayoutGroup::Visit(FieldVisitor& v) {
  Field(v, "padding", padding);
  Field(v, "childAlignment", childAlignment);
}

void LayoutGroup::Awake() { RequireRect(gameObject()); }

void LayoutGroup::OnEnable() {
  if (auto* s = UiSystem::current()) s->AddLayoutController(this);
}

void LayoutGroup::OnDisable() {
  if (auto* s = UiSystem::current()) s->RemoveLayoutController(this);
}

void LayoutGroup::Changed() { UiSystem::Dirty(); }

RectTransform* LayoutGroup::rect() const { return gameObject()->GetComponent<RectTransform>(); }

// Sibling order is layout order. Children that are inactive or opt out are left out entirely, so
// they take up neither a cell nor a gap.
std::vector<RectTransform*> LayoutGroup::Children() const {
  std::vector<RectTransform*> out;
  for (Transform* t : transform()->children())
    if (TakesPartInLayout(t->gameObject())) out.push_back(t->gameObject()->GetComponent<RectTransform>());
  return out;
}

// The alignment value is read as a 3 by 3 table: 5 gives 5 % 3 = 2, so 1.0 (right), and 5 / 3 = 1,
// so 0.5 (middle).
float LayoutGroup::AlignmentAlong(int axis) const {
  int a = static_cast<int>(childAlignment);
  return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

// `required` excludes padding. With size 200, padding 10 on both sides and 100 required, the
// surplus is 80, so centred content starts at 10 + 40 = 50. Content too large for the room gives a
// negative surplus, and centred content then starts before the padding.
float LayoutGroup::StartOffset(int axis, float required) const {
  float available = rect()->size()[axis];
  float surplus = available - (required + PaddingAlong(axis));
  return (axis == 0 ? padding.left : padding.top) + surplus * AlignmentAlong(axis);
}

// Positions count from the left or top edge, so a larger vertical position is further down.
void LayoutGroup::Place(RectTransform* child, int axis, float pos, float size) {
  child->SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos, size);
}

void LayoutGroup::Place(RectTransform* child, int axis, float pos) { Place(child, axis, pos, child->size()[axis]); }

// --- Rows and columns --------------------------------------------------------------------------------------

void HorizontalOrVerticalLayoutGroup::Visit(FieldVisitor& v) {
  LayoutGroup::Visit(v);
  Field(v, "spacing", spacing);
  Field(v, "childControlWidth", childControlWidth);
  Field(v, "childControlHeight", childControlHeight);
  Field(v, "childForceExpandWidth", childForceExpandWidth);
  Field(v, "childForceExpandHeight", childForceExpandHeight);
}

// A child whose size the group does not control counts its present size as both least and
// preferred, so it never shrinks. Forced expansion gives any child a share of at least 1; for an
// uncontrolled one that widens its slot, not the child.
LayoutSizes HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform* child, int axis) const {
  bool control = axis == 0 ? childControlWidth : childControlHeight;
  bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  LayoutSizes s;
  if (control) {
    s = ComputeLayoutSizes(child, axis);
  } else {
    s.min = s.preferred = child->size()[axis];
  }
  if (expand) s.flexible = std::max(s.flexible, 1.0f);
  return s;
}

LayoutSizes HorizontalOrVerticalLayoutGroup::LayoutAlong(int axis) {
  float pad = PaddingAlong(axis);
  LayoutSizes total{pad, pad, 0};
  // Across the group's direction the largest child counts; along it they add up.
  bool across = vertical_ != (axis == 1);
  auto kids = Children();
  for (RectTransform* c : kids) {
    LayoutSizes s = ChildSizes(c, axis);
    if (across) {
      total.min = std::max(total.min, s.min + pad);
      total.preferred = std::max(total.preferred, s.preferred + pad);
      total.flexible = std::max(total.flexible, s.flexible);
    } else {
      total.min += s.min + spacing;
      total.preferred += s.preferred + spacing;
      total.flexible += s.flexible;
    }
  }
  // The loop added a gap after every child, so the last one comes off: three children of 50 with
  // spacing 10 sum to 180 and end at 170, plus padding.
  if (!across && !kids.empty()) {
    total.min -= spacing;
    total.preferred -= spacing;
  }
  total.preferred = std::max(total.preferred, total.min);
  return total;
}

void HorizontalOrVerticalLayoutGroup::SetLayoutAlong(int axis, uint64_t) {
  RectTransform* self = rect();
  if (!self) return;
  float size = self->size()[axis];
  bool control = axis == 0 ? childControlWidth : childControlHeight;
  float align = AlignmentAlong(axis);
  bool across = vertical_ != (axis == 1);
  auto kids = Children();
  if (across) {
    float inner = size - PaddingAlong(axis);
    for (RectTransform* c : kids) {
      LayoutSizes s = ChildSizes(c, axis);
      // With 180 of inner room, a child of least 50 and preferred 100 gets 100, or all 180 if it
      // has a flexible share. When the room falls below its least size, it keeps that size and
      // overflows.
      float required = Mathf::Clamp(inner, s.min, s.flexible > 0 ? size : s.preferred);
      float start = StartOffset(axis, required);
      // An uncontrolled child keeps its size and is aligned inside its slot: 40 wide in a slot of
      // 180, centred, it moves in by 70.
      if (control) Place(c, axis, start, required);
      else Place(c, axis, start + (required - c->size()[axis]) * align);
    }
    return;
  }
  // These totals include padding and gaps, so they compare directly with the group's own size.
  LayoutSizes total = LayoutAlong(axis);
  float pos = axis == 0 ? padding.left : padding.top;
  float perFlexible = 0;
  float surplus = size - total.preferred;
  if (surplus > 0) {
    // Without flexible children the spare room only shifts the block. StartOffset adds the padding
    // itself, so it is taken out of the total here. Otherwise the room is shared out: 60 spare
    // over shares 1 and 2 gives 20 and 40.
    if (total.flexible == 0) pos = StartOffset(axis, total.preferred - PaddingAlong(axis));
    else perFlexible = surplus / total.flexible;
  }
  // Short of room, children shrink from their preferred toward their least size together.
  float minToPreferred = 0;
  // Size 150 between a least total of 100 and a preferred 200 gives 0.5, so a child of least 20
  // and preferred 60 gets 40. Equal totals would divide by zero; leaving 0 is right there, as
  // least and preferred then coincide.
  if (total.min != total.preferred) minToPreferred = Mathf::Clamp01((size - total.min) / (total.preferred - total.min));
  for (RectTransform* c : kids) {
    LayoutSizes s = ChildSizes(c, axis);
    float childSize = Mathf::LerpUnclamped(s.min, s.preferred, minToPreferred) + s.flexible * perFlexible;
    if (control) Place(c, axis, pos, childSize);
    else Place(c, axis, pos + (childSize - c->size()[axis]) * align);
    // Advances by the slot, not by the child's own size, so an uncontrolled child does not shift
    // the ones after it.
    pos += childSize + spacing;
  }
}

// --- Grid ----------------------------------------------------------------------------------------------------

void GridLayoutGroup::Visit(FieldVisitor& v) {
  LayoutGroup::Visit(v);
  Field(v, "cellSize", cellSize);
  Field(v, "spacing", spacing);
  Field(v, "startCorner", startCorner);
  Field(v, "startAxis", startAxis);
  Field(v, "constraint", constraint);
  Field(v, "constraintCount", constraintCount);
  // Covers loaded values only; the layout methods clamp again before dividing by the count.
  if (v.reading()) constraintCount = std::max(constraintCount, 1);
}

LayoutSizes GridLayoutGroup::LayoutAlong(int axis) {
  int n = static_cast<int>(Children().size());
  int count = std::max(constraintCount, 1);
  auto ceilDiv = [](int a, int b) { return b > 0 ? (a + b - 1) / b : 0; };
  if (axis == 0) {
    int minColumns = 1, preferredColumns = 1;
    if (constraint == Constraint::FixedColumnCount) {
      minColumns = preferredColumns = count;
    } else if (constraint == Constraint::FixedRowCount) {
      minColumns = preferredColumns = ceilDiv(n, count);
    } else {
      // Prefers a roughly square grid, 10 children asking for 4 columns, while the least width
      // stays at one column.
      preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    }
    float pad = PaddingAlong(0);
    // Each column brings a gap and the last gap comes off: 3 columns of 100 with spacing 10 need
    // 330 - 10 = 320 plus padding.
    float min = pad + (cellSize.x + spacing.x) * minColumns - spacing.x;
    float pref = pad + (cellSize.x + spacing.x) * preferredColumns - spacing.x;
    return {min, std::max(min, pref), 0};
  }
  int rows = 1;
  if (constraint == Constraint::FixedColumnCount) {
    rows = ceilDiv(n, count);
  } else if (constraint == Constraint::FixedRowCount) {
    rows = count;
  } else {
    // Uses the width the element has now, so this answer is only right once the horizontal axis is
    // done. A width of 320 without padding, cells of 100 and spacing 10 give 330 / 110 = 3
    // columns; the 0.001 keeps a rounding error from losing the third.
    float width = rect()->size().x;
    int columns = std::max(1, static_cast<int>(std::floor((width - PaddingAlong(0) + spacing.x + 0.001f) /
                                                          std::max(cellSize.x + spacing.x, 0.001f))));
    rows = ceilDiv(n, columns);
  }
  float min = PaddingAlong(1) + (cellSize.y + spacing.y) * rows - spacing.y;
  return {min, min, 0};
}

void GridLayoutGroup::SetLayoutAlong(int axis, uint64_t) {
  auto kids = Children();
  if (axis == 0) {
    // Sizes now; places once the heights are known.
    for (RectTransform* c : kids) Place(c, 0, 0, cellSize.x);
    return;
  }
  int n = static_cast<int>(kids.size());
  // An empty grid must leave here, since the clamps below would get an upper bound of 0 under a
  // lower bound of 1.
  if (n == 0) return;
  Vector2 size = rect()->size();
  int count = std::max(constraintCount, 1);
  int cellsX = 1, cellsY = 1;
  if (constraint == Constraint::FixedColumnCount) {
    cellsX = count;
    if (n > cellsX) cellsY = (n + cellsX - 1) / cellsX;
  } else if (constraint == Constraint::FixedRowCount) {
    cellsY = count;
    if (n > cellsY) cellsX = (n + cellsY - 1) / cellsY;
  } else {
    auto fit = [](float room, float cell, float gap) {
      // Cells that take no room count as fitting without limit, which also avoids a division by
      // zero; the clamps below bring the count back down.
      return cell + gap <= 0 ? 1 << 30 : std::max(1, static_cast<int>(std::floor((room + gap + 0.001f) / (cell + gap))));
    };
    cellsX = fit(size.x - PaddingAlong(0), cellSize.x, spacing.x);
    cellsY = fit(size.y - PaddingAlong(1), cellSize.y, spacing.y);
  }
  // An odd corner value fills from the right, and a value of 2 or more from the bottom.
  int cornerX = static_cast<int>(startCorner) % 2, cornerY = static_cast<int>(startCorner) / 2;
  int perLine, usedX, usedY;
  if (startAxis == StartAxis::Horizontal) {
    perLine = cellsX;
    // Counts the cells in use, not those that would fit, so alignment centres the real block: 5
    // children at 3 per line with room for 4 rows use 3 by 2.
    usedX = std::clamp(cellsX, 1, n);
    usedY = std::clamp(cellsY, 1, (n + perLine - 1) / perLine);
  } else {
    perLine = cellsY;
    usedY = std::clamp(cellsY, 1, n);
    usedX = std::clamp(cellsX, 1, (n + perLine - 1) / perLine);
  }
  Vector2 required{usedX * cellSize.x + (usedX - 1) * spacing.x, usedY * cellSize.y + (usedY - 1) * spacing.y};
  Vector2 start{StartOffset(0, required.x), StartOffset(1, required.y)};
  for (int i = 0; i < n; ++i) {
    int x = startAxis == StartAxis::Horizontal ? i % perLine : i / perLine;
    int y = startAxis == StartAxis::Horizontal ? i / perLine : i % perLine;
    // Mirrors within the used cells: with 3 per line, child 3 is at column 0 of the second line,
    // and at column 2 when filling from the right.
    if (cornerX == 1) x = usedX - 1 - x;
    if (cornerY == 1) y = usedY - 1 - y;
    Place(kids[static_cast<size_t>(i)], 0, start.x + (cellSize.x + spacing.x) * x, cellSize.x);
    Place(kids[static_cast<size_t>(i)], 1, start.y + (cellSize.y + spacing.y) * y, cellSize.y);
  }
}

// --- Content size fitter -------------------------------------------------------------------------------------

void ContentSizeFitter::Visit(FieldVisitor& v) {
  Field(v, "horizontalFit", horizontalFit);
  Field(v, "verticalFit", verticalFit);
}

void ContentSizeFitter::Awake() { RequireRect(gameObject()); }

void ContentSizeFitter::OnEnable() {
  if (auto* s = UiSystem::current()) s->AddLayoutController(this);
}

void ContentSizeFitter::OnDisable() {
  if (auto* s = UiSystem::current()) s->RemoveLayoutController(this);
}

void ContentSizeFitter::SetLayoutAlong(int axis, uint64_t) {
  FitMode mode = axis == 0 ? horizontalFit : verticalFit;
  if (mode == FitMode::Unconstrained) return;
  auto* r = gameObject()->GetComponent<RectTransform>();
  if (!r) return;
  LayoutSizes s = ComputeLayoutSizes(r, axis);
  float want = mode == FitMode::MinSize ? s.min : s.preferred;
  // Writes only on a difference, so an element that already fits is left untouched.
  if (r->size()[axis] != want)
    r->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, want);
}

}  // namespace engine::ui
