/*
 * Turns a two-finger pinch into a scale. The frame in which either finger lands stores the finger
 * distance and the current scale; later frames scale that stored start, not the last result, so
 * the picture follows the fingers without drift.
 */
#include "game/world/TouchMapScaling.h"

#include "engine/core/Transform.h"
#include "engine/input/Input.h"

namespace Ostrel::worldmap {

engine::Vector3 TouchMapScaling::ScaleFor(float distance) const {
  if (initialDistance <= 0) return initialScale;
  engine::Vector3 scale = initialScale * (distance / initialDistance);
  constexpr float kLongest = 7;
  // The cap applies to the vector's length: a start scale of 1 spread from 100 to 500 gives 5 per
  // axis, length 8.66, cut to about 4.04 per axis.
  if (scale.Magnitude() > kLongest) scale = scale.Normalized() * kLongest;
  if (scale.x < 1) scale = {1, 1, 1};
  return scale;
}

void TouchMapScaling::Update() {
  engine::input::Input* input = engine::input::Input::Get();
  if (!input || input->touchCount() != 2) return;
  engine::input::Touch a = input->GetTouch(0), b = input->GetTouch(1);
  using Phase = engine::input::TouchPhase;
  auto over = [](Phase p) { return p == Phase::Ended || p == Phase::Canceled; };
  if (over(a.phase) || over(b.phase)) return;
  float distance = engine::Vector2::Distance(a.position, b.position);
  if (a.phase == Phase::Began || b.phase == Phase::Began) {
    initialDistance = distance;
    initialScale = transform()->localScale();
    return;
  }
  // Fingers that began at one point leave the scale as it is: there is no distance to compare with.
  if (initialDistance <= 0) return;
  transform()->SetLocalScale(ScaleFor(distance));
}

}  // namespace Ostrel::worldmap
