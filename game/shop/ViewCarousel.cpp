/*
 * Swaps and moves the preview models through references to the owner's two model fields, so their
 * state outlives this struct. Replace moves the showing model to the leaving slot and fills the
 * other; Step, run once a frame, slides both and empties the leaving slot, which lets the next
 * Replace through.
 */
#include "game/shop/ViewCarousel.h"

#include "engine/core/Transform.h"

namespace Ostrel::shop {

namespace {
// Closer than this, a model stands at its place.
constexpr float kArrived = 0.00001f;

bool SlideToward(engine::Transform& view, engine::Vector3 target, float maxStep) {
  view.SetLocalPosition(engine::Vector3::MoveTowards(view.localPosition(), target, maxStep));
  return engine::Vector3::Distance(view.localPosition(), target) <= kArrived;
}
}  // namespace

engine::Vector3 ViewCarousel::Place(int index) const {
  if (index < 0 || index >= static_cast<int>(places.size())) return {};
  engine::Transform* place = places[static_cast<size_t>(index)].get();
  return place ? place->localPosition() : engine::Vector3{};
}

bool ViewCarousel::Replace(const engine::Template* view, int from) {
  if (last) return false;
  // Handed over before the new model is made, so even without a template the old one leaves and
  // the result is true.
  last = current.get();
  current.reset();
  if (!view || !container) return true;
  engine::GameObject* made = engine::Instantiate(*view, container);
  if (!made) return true;
  // Outside the three places the model stays where its template puts it.
  if (from >= 0 && from < static_cast<int>(places.size())) made->transform()->SetLocalPosition(Place(from));
  current = made;
  return true;
}

bool ViewCarousel::Step(float realDeltaTime, int leaveTo, bool turnInWorld) {
  // At speed 2, a frame of 0.016 s moves a model at most 0.032 units.
  float step = slidingSpeed * realDeltaTime;
  bool centred = false;
  if (engine::GameObject* g = current.get()) {
    centred = SlideToward(*g->transform(), Place(1), step);
    g->transform()->Rotate({0, rotationSpeed, 0}, turnInWorld);
  }
  if (engine::GameObject* g = last.get()) {
    if (SlideToward(*g->transform(), Place(leaveTo), step)) {
      engine::Destroy(g);
      last.reset();
    }
  }
  return centred;
}

}  // namespace Ostrel::shop
