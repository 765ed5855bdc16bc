/*
 * Holds a capsule's radius, height and axis, and passes loaded and set values alike through one
 * clamp before reporting the shape as changed.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

namespace engine {

void CapsuleCollider::Clamp() {
  radius_ = std::max(radius_, 0.0f);
  height_ = std::max(height_, 0.0f);
  // The axis index stays within x, y and z: 5 becomes 2 and -1 becomes 0.
  direction_ = std::clamp(direction_, 0, 2);
}

void CapsuleCollider::Visit(FieldVisitor& v) {
  Collider::Visit(v);
  Field(v, "radius", radius_);
  Field(v, "height", height_);
  Field(v, "direction", direction_);
  if (v.reading()) {
    // Clamping comes first, so the shape is never reported as changed while it still holds raw
    // loaded values.
    Clamp();
    ShapeChanged();
  }
}

void CapsuleCollider::DescribeShape(Shape& shape) const {
  shape.kind = Shape::Kind::Capsule;
  shape.radius = radius_;
  shape.height = height_;
  shape.direction = direction_;
}

void CapsuleCollider::SetRadius(float radius) {
  radius_ = radius;
  Clamp();
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  height_ = height;
  Clamp();
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int direction) {
  direction_ = direction;
  Clamp();
  ShapeChanged();
}

}  // namespace engine
