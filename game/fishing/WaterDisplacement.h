#pragma once
// Buoyancy and the entry splash of a thrown or floating object (a float). Below the water line the body is
// pushed up by `displacementSpeed` each physics step and gravity is off; above it gravity pulls again. When
// its collider enters the water it splashes, scaled by how fast it fell, and stops dead at the surface.
#include "engine/core/Component.h"
#include "engine/core/RefField.h"
#include "engine/physics/Rigidbody.h"

class WaterSmugge;
class WaterSplash;

class WaterDisplacement : public engine::Component {
 public:
  ENGINE_TYPE_NAME("WaterDisplacement")
  void Visit(engine::FieldVisitor& v) override;
  void Start() override;
  void FixedUpdate() override;
  void OnTriggerEnter(engine::Collider* other) override;
  void OnDestroy() override;

  // A reference point on the object (optional): with it, the push lasts while the point is under water.
  engine::Ref<engine::Transform> pointZero;
  float displacementSpeed = 10;
  engine::Ref<engine::Rigidbody> rigidbody;
  engine::Ref<WaterSmugge> waterSmugge;
  engine::Ref<WaterSplash> splashWater;

  float GetSetDisplacement() const { return displacementSpeed; }
  void GetSetDisplacement(float value) { displacementSpeed = value; }

  void AddSplash();
  // The splash's scale for a vertical speed: min(|vy x 0.02|, 1) + 0.02.
  static float SplashScaleFor(float verticalVelocity);
  // Whether the body is pushed this step: by its own height, or with a reference point by that point's.
  static bool IsPushed(float height, bool hasPointZero, float pointZeroHeight);
};
