/*
 * Declares a collider described by a single radius, which changes only through loading or
 * SetRadius so that ShapeChanged follows.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
 public:
  ENGINE_TYPE_NAME("SphereCollider")
  void Visit(FieldVisitor& v) override;
  void DescribeShape(Shape& shape) const override;

  float radius() const { return radius_; }
  void SetRadius(float radius);

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
