/*
 * Keeps a body afloat around height 0, which is the water line throughout. Each physics step
 * switches gravity by height and then adds the upward push if IsPushed allows it, while entering
 * the water trigger makes a splash and stops the body. The surface trail is linked in Start and
 * destroyed along with this component.
 */
#include "game/fishing/WaterDisplacement.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/core/GameManager.h"
#include "game/core/WaterSplash.h"
#include "game/fishing/WaterSmugge.h"

using engine::Field;

void WaterDisplacement::Visit(engine::FieldVisitor& v) {
  Field(v, "pointZero", pointZero);
  Field(v, "displacementSpeed", displacementSpeed);
  Field(v, "waterSmugge", waterSmugge);
}

void WaterDisplacement::Start() {
  rigidbody = gameObject()->GetComponent<engine::Rigidbody>();
  if (WaterSmugge* trail = waterSmugge.get()) trail->parentTransform = transform();
}

bool WaterDisplacement::IsPushed(float height, bool hasPointZero, float pointZeroHeight) {
  // At exactly 0 the object's own height still pushes, but a reference point at 0 does not.
  if (!hasPointZero) return height <= 0;
  if (pointZeroHeight >= 0) return false;
  // The vertical distance between the object and its point, the higher minus the lower.
  float d = std::abs(height - pointZeroHeight);
  return height < d;
}

void WaterDisplacement::FixedUpdate() {
  engine::Rigidbody* body = rigidbody.get();
  if (!body) return;
  const float height = transform()->position().y;
  // Set before the early returns, so gravity still follows the height when the push speed is 0.
  body->SetUseGravity(height > 0);
  if (displacementSpeed == 0) return;
  engine::Transform* point = pointZero.get();
  if (!IsPushed(height, point != nullptr, point ? point->position().y : 0)) return;
  // With a 0.02 s step and a speed of 10, each pushed step adds 0.2 to the upward velocity.
  body->AddForce(engine::Vector3::up() * (engine::Time::fixedDeltaTime() * displacementSpeed),
                 engine::Rigidbody::ForceMode::VelocityChange);
}

void WaterDisplacement::OnTriggerEnter(engine::Collider* other) {
  if (!other || other->gameObject()->layer() != engine::LayerMask::NameToLayer("Water")) return;
  // The splash must come first: it reads the fall speed that the next line clears.
  AddSplash();
  if (engine::Rigidbody* body = rigidbody.get()) body->SetVelocity(engine::Vector3::zero());
}

float WaterDisplacement::SplashScaleFor(float verticalVelocity) {
  // A fall at -10 gives 0.22; from a speed of 50 upward the scale stays at 1.02.
  return std::min(std::abs(verticalVelocity * 0.02f), 1.0f) + 0.02f;
}

void WaterDisplacement::AddSplash() {
  engine::Rigidbody* body = rigidbody.get();
  // While the previous splash still exists, no second one is made.
  if (!body || splashWater.get()) return;
  const float vy = body->velocity().y;
  if (vy > 0) return;
  GameManager* hub = GameManager::Instance();
  if (!hub) return;
  engine::Vector3 at = transform()->position();
  splashWater = hub->AddSplashOnWater(0, {at.x, 0, at.z}, SplashScaleFor(vy));
}

void WaterDisplacement::OnDestroy() {
  // The trail leaves its parent in its own Start, so it would not go with this object.
  if (WaterSmugge* trail = waterSmugge.get()) engine::Destroy(trail->gameObject());
}
