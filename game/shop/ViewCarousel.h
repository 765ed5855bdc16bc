#pragma once
// The three-place carousel of 3D previews that the shop and the fish market share. Places [0] and [2] are
// the two ends, [1] the centre, all in the container's own space. A new model comes in from one end while
// the one it replaces leaves toward the other; at most two models exist, and while one is still leaving a
// new selection changes no model. Models move on real time, so the carousel runs under a stopped clock.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/RefField.h"
#include "engine/core/Template.h"
#include "engine/math/Vector.h"

namespace Ostrel::shop {

// A view of its owner's authored fields, made where it is used.
struct ViewCarousel {
  engine::Transform* container;
  const std::vector<engine::Ref<engine::Transform>>& places;
  float slidingSpeed;
  float rotationSpeed;  // degrees per frame
  engine::Ref<engine::GameObject>& current;  // at or moving to the centre
  engine::Ref<engine::GameObject>& last;     // moving away

  // The place's position in the container; the centre of the container for a place that is not there.
  engine::Vector3 Place(int index) const;
  // The showing model starts to leave and a new one is made from the template at end place `from`; nothing
  // while a model is still leaving. False when no model changed. A missing template leaves no model at
  // the centre.
  bool Replace(const engine::Template* view, int from);
  // One frame: the showing model moves toward the centre and turns about its up axis (the world's when
  // `turnInWorld`), the leaving one moves toward end place `leaveTo` and goes once it is there. True when
  // the showing model stands at the centre.
  bool Step(float realDeltaTime, int leaveTo, bool turnInWorld);
};

}  // namespace Ostrel::shop
