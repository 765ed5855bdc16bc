#pragma once
// The tutorial's hand: on the tutorial's canvas it travels from a start element to a target, plays a tap,
// a swipe or a release there, and starts again from the start element for as long as the lesson keeps
// it. The target is an interface element or an object in the world, followed on screen through the main
// camera, so the hand follows a target that moves. It moves and counts on game time: it stands still while
// the game clock is stopped.
#include <cstdint>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/RefField.h"
#include "engine/math/Vector.h"

namespace engine::ui {
class RectTransform;
}

namespace Ostrel::tutorial {

class TutorialPointer : public engine::Component {
 public:
  enum class PointerMode : int32_t {
    None = 0,
    FromUiToUiClick = 1,        // a tap on an interface element
    FromUiToUiMove = 2,         // a swipe between two interface elements
    FromUiToWorldDragDrop = 3,  // a drag from an interface element to a world object
    FromUiToWorldClick = 4,     // a tap on a world object
  };
  static constexpr float kTapSpeed = 600;    // screen pixels a second
  static constexpr float kOtherSpeed = 800;
  static constexpr float kTapStay = 2;       // seconds at the target
  static constexpr float kSwipeStay = 4;
  static constexpr float kWorldStay = 1;

  ENGINE_TYPE_NAME("TutorialPointer")
  void Visit(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;

  // The hand that moves.
  engine::Ref<engine::ui::RectTransform> rectTransformPointer;
  engine::Ref<engine::anim::Animator> animator;
  PointerMode currentPointerMode = PointerMode::None;
  engine::Ref<engine::Transform> startPositionUI;
  engine::Ref<engine::Transform> startPositionWorld;  // never set: every gesture starts on the interface
  engine::Ref<engine::Transform> endPositionUI;
  engine::Ref<engine::Transform> endPositionWorld;
  float timerModeAnimation = kTapStay;

  void SetPointingUI(PointerMode pointingMode, engine::Transform* startPosition, engine::Transform* endPosition);
  void SetPointingUItoWorld(PointerMode pointingMode, engine::Transform* startPosition, engine::Transform* endPosition);

  // Where an interface element shows on screen: the centre of its rectangle (a pivot at a corner would put
  // the finger on the element's edge), or its position when it has none.
  static engine::Vector2 ScreenPointOf(engine::Transform* element);
  // The target point of the gesture this frame; false while there is none (no target, no camera).
  bool TargetPoint(engine::Vector2& point) const;
  // The start point of the gesture; false once the start element is gone.
  bool StartPoint(engine::Vector2& point) const;
  engine::Vector2 HandPosition() const;
  // The hand stands on the target point.
  bool AtTarget() const { return atTarget_; }

 private:
  void Point(PointerMode mode, engine::Transform* start, engine::Transform* endUI, engine::Transform* endWorld);
  void PutHandAt(engine::Vector2 point);
  void SetAnimatorBool(const char* name, bool value);
  // The stay at the target is over: back to the start, unless the start element is gone.
  void JumpBack(float nextStay);
  bool atTarget_ = false;
};

}  // namespace Ostrel::tutorial
