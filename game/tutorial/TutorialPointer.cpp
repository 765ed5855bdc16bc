/*
 * Glides a hand from a start element to a target, plays a gesture there and starts over, for as
 * long as the target can be found. The SetPointing calls store both ends and the mode and put the
 * hand on the start; Update does the rest frame by frame, with timerModeAnimation holding what is
 * left of the stay. Both ends are read as screen points, world targets through the main camera.
 */
#include "game/tutorial/TutorialPointer.h"

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace Ostrel::tutorial {

using engine::Field;

void TutorialPointer::Visit(engine::FieldVisitor& v) {
  Field(v, "rectTransformPointer", rectTransformPointer);
  Field(v, "animator", animator);
}

void TutorialPointer::Start() {
  if (!animator.get()) animator = gameObject()->GetComponent<engine::anim::Animator>();
}

void TutorialPointer::SetPointingUI(PointerMode pointingMode, engine::Transform* startPosition,
                                    engine::Transform* endPosition) {
  Point(pointingMode, startPosition, endPosition, nullptr);
}

void TutorialPointer::SetPointingUItoWorld(PointerMode pointingMode, engine::Transform* startPosition,
                                           engine::Transform* endPosition) {
  Point(pointingMode, startPosition, nullptr, endPosition);
}

void TutorialPointer::Point(PointerMode mode, engine::Transform* start, engine::Transform* endUI,
                            engine::Transform* endWorld) {
  startPositionUI = start;
  endPositionUI = endUI;
  endPositionWorld = endWorld;
  currentPointerMode = mode;
  // Without a start element the hand stays where it is and glides to the target from there.
  if (start) PutHandAt(ScreenPointOf(start));
}

engine::Vector2 TutorialPointer::ScreenPointOf(engine::Transform* element) {
  if (!element) return {};
  // The rectangle's centre is used because an element's position is its pivot, which may lie at an
  // edge.
  if (auto* rect = element->gameObject()->GetComponent<engine::ui::RectTransform>()) return rect->screenRect().center();
  engine::Vector3 p = element->position();
  return {p.x, p.y};
}

// Asked anew each frame, so a moving target is followed. On false the point is left untouched and
// Update pauses, with hand, timer and animator as they were.
bool TutorialPointer::TargetPoint(engine::Vector2& point) const {
  switch (currentPointerMode) {
    case PointerMode::FromUiToUiClick:
    case PointerMode::FromUiToUiMove:
      if (!endPositionUI.get()) return false;
      point = ScreenPointOf(endPositionUI.get());
      return true;
    case PointerMode::FromUiToWorldDragDrop:
    case PointerMode::FromUiToWorldClick: {
      engine::render::Camera* camera = engine::render::Camera::main();
      if (!endPositionWorld.get() || !camera) return false;
      engine::Vector3 p = camera->WorldToScreenPoint(endPositionWorld->position());
      point = {p.x, p.y};
      return true;
    }
    case PointerMode::None: break;
  }
  return false;
}

bool TutorialPointer::StartPoint(engine::Vector2& point) const {
  engine::Transform* start = startPositionUI.get();
  if (!start || start->gameObject()->isDestroying()) return false;
  point = ScreenPointOf(start);
  return true;
}

engine::Vector2 TutorialPointer::HandPosition() const {
  engine::ui::RectTransform* hand = rectTransformPointer.get();
  if (!hand) return {};
  engine::Vector3 p = hand->transform()->position();
  return {p.x, p.y};
}

void TutorialPointer::PutHandAt(engine::Vector2 point) {
  if (engine::ui::RectTransform* hand = rectTransformPointer.get()) hand->transform()->SetPosition({point.x, point.y, 0});
}

void TutorialPointer::SetAnimatorBool(const char* name, bool value) {
  if (engine::anim::Animator* a = animator.get(); a && a->HasParameter(name)) a->SetBool(name, value);
}

// The timer is refilled even when the start is gone: the hand then stays at the target and repeats
// the gesture there.
void TutorialPointer::JumpBack(float nextStay) {
  engine::Vector2 start;
  if (StartPoint(start)) {
    PutHandAt(start);
    atTarget_ = false;
  }
  timerModeAnimation = nextStay;
}

void TutorialPointer::Update() {
  if (currentPointerMode == PointerMode::None || !rectTransformPointer.get()) return;
  engine::Vector2 target;
  if (!TargetPoint(target)) return;
  const float dt = engine::Time::deltaTime();
  const float speed = currentPointerMode == PointerMode::FromUiToUiClick ? kTapSpeed : kOtherSpeed;
  engine::Vector2 hand = HandPosition();
  // Arrival is judged before the move: reading the hand back through the canvas's transforms need not give
  // the target to the last bit.
  atTarget_ = engine::Vector2::Distance(hand, target) <= speed * dt;
  // MoveTowards does not overshoot: with a step of 8, a hand 5 away lands on the target and counts
  // as arrived, while one 20 away moves 8 and is still on the way.
  PutHandAt(engine::Vector2::MoveTowards(hand, target, speed * dt));

  if (!atTarget_) {
    // On the way: a drag holds the item, a world tap lifts the finger; the interface gestures keep their
    // timer for the next stay.
    if (currentPointerMode == PointerMode::FromUiToWorldDragDrop) {
      // Refilled on every frame of the way, so a world gesture gets its full stay even if the
      // target moved off during the last one.
      timerModeAnimation = kWorldStay;
      SetAnimatorBool("Drag", true);
    } else if (currentPointerMode == PointerMode::FromUiToWorldClick) {
      timerModeAnimation = kWorldStay;
      SetAnimatorBool("Tap", false);
    }
    return;
  }
  // At the target the gesture plays for its stay, then starts again from the start element: a tap for 2 s,
  // a swipe for 4 s after its first 2 s, the world gestures for 1 s each time.
  const bool ui = currentPointerMode == PointerMode::FromUiToUiClick || currentPointerMode == PointerMode::FromUiToUiMove;
  const char* playing = currentPointerMode == PointerMode::FromUiToUiMove ? "Move" : "Tap";
  // Drag was set on the way, so clearing it here ends the hold at the target; the other modes
  // start their gesture on arrival.
  if (currentPointerMode == PointerMode::FromUiToWorldDragDrop) SetAnimatorBool("Drag", false);
  else SetAnimatorBool(playing, true);
  timerModeAnimation = engine::Mathf::MoveTowards(timerModeAnimation, 0, dt);
  // The exact comparison works because MoveTowards stops at 0: with 0.02 s left and a frame of
  // 0.05 s the timer becomes 0, not -0.03.
  if (timerModeAnimation != 0) return;
  // The world gestures need no reset here: Drag is already off, and Tap is cleared once the hand
  // is on its way again.
  if (ui) SetAnimatorBool(playing, false);
  JumpBack(!ui ? kWorldStay : currentPointerMode == PointerMode::FromUiToUiMove ? kSwipeStay : kTapStay);
}

}  // namespace Ostrel::tutorial
