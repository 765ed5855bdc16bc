#pragma once
// A scroll view: a content rectangle moved inside a viewport, by dragging, by the scroll wheel or by setting
// its normalized position (0 = left or bottom edge in view, 1 = right or top). Clamped movement keeps the
// content covering the viewport; released content glides on and slows down (on real time, so screens
// scroll at time scale 0).
#include "engine/core/RefField.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

class ScrollRect final : public Component,
                         public IInitializePotentialDragHandler,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler,
                         public IScrollHandler {
 public:
  enum class MovementType { Unrestricted = 0, Clamped = 1 };

  ENGINE_TYPE_NAME("ScrollRect")
  void Visit(FieldVisitor& v) override;
  void Awake() override;
  void LateUpdate() override;

  RectTransform* content() const { return content_.get(); }
  void SetContent(RectTransform* r) { content_ = r; }
  // The scroll view's own rectangle unless another is set.
  RectTransform* viewport() const;
  void SetViewport(RectTransform* r) { viewport_ = r; }

  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Clamped;
  bool inertia = true;
  // The share of its speed that gliding content keeps after a second.
  float decelerationRate = 0.135f;
  // Canvas units per step of the wheel.
  float scrollSensitivity = 30;

  Vector2 normalizedPosition() const;
  void SetNormalizedPosition(Vector2 p);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void SetHorizontalNormalizedPosition(float x) { SetNormalizedAlong(0, x); }
  void SetVerticalNormalizedPosition(float y) { SetNormalizedAlong(1, y); }
  Vector2 velocity() const { return velocity_; }
  void StopMovement() { velocity_ = {}; }
  bool isDragging() const { return dragging_; }

  UiEvent<Vector2> onValueChanged;

  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void OnScroll(PointerEventData& e) override;

 private:
  // The viewport's rectangle and the content's bounds, both in the viewport's plane.
  bool Bounds(Rect& view, Rect& content) const;
  void SetNormalizedAlong(int axis, float value);
  // Moves the content by a distance in the viewport's plane.
  void MoveContent(Vector2 delta);
  // How far the content must move to cover the viewport again (zero when it does, or when unrestricted).
  Vector2 Overshoot() const;
  bool ViewportPoint(Vector2 screen, Vector2& local) const;
  Vector2 ContentOrigin() const;

  Ref<RectTransform> content_, viewport_;
  Vector2 velocity_;
  bool dragging_ = false;
  Vector2 pointerStart_;
  Vector2 contentStart_;
  Vector2 lastOrigin_;
  bool hasLast_ = false;
};

}  // namespace engine::ui
