#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
 public:
  ENGINE_TYPE_NAME("BoxCollider")
  void Visit(FieldVisitor& v) override;
  void DescribeShape(Shape& shape) const override;

  // Full edge lengths in the object's space.
  Vector3 size() const { return size_; }
  void SetSize(Vector3 size);

 private:
  Vector3 size_{1, 1, 1};
};

}  // namespace engine
