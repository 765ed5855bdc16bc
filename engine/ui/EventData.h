#pragma once
// What interface event handlers are told: the pointer and what it touched, or the navigation move.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Vector.h"

namespace engine::ui {

class EventSystem;

class BaseEventData {
 public:
  virtual ~BaseEventData() = default;
  bool used = false;
  void Use() { used = true; }
};

struct RaycastInfo {
  Ref<GameObject> gameObject;
  Vector2 screenPosition;
  int depth = -1;
  int sortingOrder = 0;
};

class PointerEventData final : public BaseEventData {
 public:
  enum class InputButton { Left = 0, Right = 1, Middle = 2 };

  int pointerId = 0;
  InputButton button = InputButton::Left;
  Vector2 position;       // screen pixels, origin bottom-left
  Vector2 delta;          // since the last frame
  Vector2 pressPosition;  // where the press began
  Vector2 scrollDelta;
  RaycastInfo pointerCurrentRaycast;
  RaycastInfo pointerPressRaycast;
  Ref<GameObject> pointerEnter;     // the object under the pointer
  std::vector<Ref<GameObject>> hovered;  // it and every object above it that got an enter
  Ref<GameObject> pointerPress;     // the object that took the press
  Ref<GameObject> rawPointerPress;  // the object that was under the pointer at the press
  Ref<GameObject> pointerDrag;      // the object that takes the drag
  bool eligibleForClick = false;
  bool dragging = false;
  // Begin the drag only once the pointer has moved the event system's threshold from the press (a slider
  // turns this off in its potential-drag handler to follow the pointer at once).
  bool useDragThreshold = true;
  int clickCount = 0;
  double clickTime = 0;

  bool IsPointerMoving() const { return delta.x != 0 || delta.y != 0; }
  // From OnBeginDrag or OnDrag: this handler does not want the drag. It goes to the nearest drag handler
  // above (a scroll view), which gets OnBeginDrag at once and the rest of the drag; the one that passed it
  // gets no more events of this drag.
  void PassDragToParent() { passDrag_ = true; }

 private:
  friend class EventSystem;
  bool passDrag_ = false;
};

enum class MoveDirection { Left, Up, Right, Down, None };

class AxisEventData final : public BaseEventData {
 public:
  Vector2 moveVector;
  MoveDirection moveDir = MoveDirection::None;
};

}  // namespace engine::ui
