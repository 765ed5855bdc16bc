#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider final : public Collider {
 public:
  ENGINE_TYPE_NAME("CapsuleCollider")
  void Visit(FieldVisitor& v) override;
  void DescribeShape(Shape& shape) const override;

  float radius() const { return radius_; }
  void SetRadius(float radius);
  // End to end, caps included; never less than the diameter.
  float height() const { return height_; }
  void SetHeight(float height);
  // The axis the capsule lies along: 0 x, 1 y, 2 z.
  int direction() const { return direction_; }
  void SetDirection(int direction);

 private:
  void Clamp();
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int32_t direction_ = 1;
};

}  // namespace engine
