#pragma once
// The water of a location: the plane y = 0 is the top of a trigger volume on the layer "Water", so a body
// that sinks below the surface gets OnTriggerEnter once and OnTriggerExit once it is lifted out, and rays
// that ask for triggers hit the surface from above. The volume is centred on the object in x and z and keeps
// its top at y = 0 wherever the object stands. What is in the water is judged by each shape's bounding box
// against the volume, which for the convex shapes of moving bodies is exact about the surface.
#include "engine/physics/Collider.h"

namespace engine {

class Water final : public Collider {
 public:
  Water();
  ENGINE_TYPE_NAME("Water")
  void Visit(FieldVisitor& v) override;
  void Awake() override;
  void DescribeShape(Shape& shape) const override;
  void WorldPose(Vector3& position, Quaternion& rotation) const override;
  bool usesScale() const override { return false; }

  // Extent of the surface along x and z, and how deep the volume reaches below it.
  Vector2 size() const { return size_; }
  void SetSize(Vector2 size);
  float depth() const { return depth_; }
  void SetDepth(float depth);

 private:
  Vector2 size_{4000, 4000};
  float depth_ = 500;
};

}  // namespace engine
