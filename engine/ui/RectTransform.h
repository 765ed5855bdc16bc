#pragma once
// The rectangle of an interface element inside its parent's: anchors (fractions of the parent's rectangle),
// a pivot (a fraction of its own), the pivot's offset from the anchors and the size beyond the anchors'
// span. Units are canvas units; a screen-space canvas scales them to screen pixels (origin bottom-left,
// y up).
//
// The object's Transform follows the pivot: its local position is kept on the pivot's place in the
// parent, so world positions of interface objects are screen pixels. A position written to the Transform
// by other code (moving a dragged tile, re-parenting with the world pose kept) is taken over as the new
// anchored position.
#include "engine/core/Component.h"
#include "engine/math/Geometry.h"
#include "engine/ui/Affine2D.h"

namespace engine::ui {

class Canvas;

class RectTransform final : public Component {
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };
  enum class Edge { Left, Right, Top, Bottom };

  ENGINE_TYPE_NAME("RectTransform")
  void Visit(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

  Vector2 anchorMin() const { return anchorMin_; }
  Vector2 anchorMax() const { return anchorMax_; }
  Vector2 pivot() const { return pivot_; }
  Vector2 anchoredPosition() const;
  Vector2 sizeDelta() const { return sizeDelta_; }
  void SetAnchorMin(Vector2 v);
  void SetAnchorMax(Vector2 v);
  void SetAnchors(Vector2 min, Vector2 max);
  void SetPivot(Vector2 v);
  void SetAnchoredPosition(Vector2 v);
  void SetSizeDelta(Vector2 v);
  // Lower-left and upper-right corners relative to the anchors.
  Vector2 offsetMin() const;
  Vector2 offsetMax() const;
  void SetOffsetMin(Vector2 v);
  void SetOffsetMax(Vector2 v);
  // Sets the size along one axis, whatever the anchors' span.
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Anchors the element to one edge of its parent, `inset` from it, with the given size along that axis.
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

  // The rectangle in the element's own plane, with the pivot at the origin.
  Rect rect() const;
  Vector2 size() const;
  RectTransform* parentRect() const;
  // The outermost canvas above (or on) this object.
  Canvas* rootCanvas() const;

  // From the element's plane to screen pixels, through every parent.
  Affine2D LocalToScreen() const;
  // Bottom-left, top-left, top-right, bottom-right, in screen pixels (world space of a screen canvas).
  void GetWorldCorners(Vector3 corners[4]) const;
  Rect screenRect() const;
  // False when the element is squashed to nothing (a scale of 0).
  bool ScreenPointToLocal(Vector2 screen, Vector2& local) const;
  bool ContainsScreenPoint(Vector2 screen) const;

  // Keeps the Transform on the pivot, taking over a position that other code wrote there first.
  void Sync();
  // Sync of this element and, as sizes flow down, of every element under it.
  void SyncSubtree();
  // The same with the parent's rectangle already known (the interface system's walk down the tree); none
  // when the parent has no rectangle.
  void SyncIn(const Rect* parentRect);
  Rect RectIn(Vector2 parentSize) const;

  // Sizes the layout pass worked out for this element, per axis (internal to the layout pass).
  struct LayoutCache {
    float min[2] = {0, 0}, preferred[2] = {0, 0}, flexible[2] = {0, 0};
    uint64_t stamp[2] = {0, 0};
  };
  LayoutCache& layoutCache() { return layout_; }

 private:
  Vector2 AnchorReference() const;
  Vector2 AnchorReferenceIn(const Rect* parentRect) const;
  void SyncAt(Vector2 reference);
  void Adopt();
  void Push();
  void Changed(bool sizeChanged);

  Vector2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f}, pivot_{0.5f, 0.5f};
  Vector2 anchoredPosition_;
  Vector2 sizeDelta_{100, 100};
  Vector2 written_;
  bool hasWritten_ = false;
  LayoutCache layout_;
};

// The element's rectangle, adding one when the object has none yet (every interface component needs one).
RectTransform* RequireRect(GameObject* g);

}  // namespace engine::ui
