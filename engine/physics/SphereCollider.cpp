/*
 * Keeps a sphere's radius at zero or more, whether loaded or set, and calls ShapeChanged after
 * each such change; DescribeShape passes the radius on unscaled.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>

namespace engine {

void SphereCollider::Visit(FieldVisitor& v) {
  Collider::Visit(v);
  Field(v, "radius", radius_);
  if (v.reading()) {
    radius_ = std::max(radius_, 0.0f);
    ShapeChanged();
  }
}

void SphereCollider::DescribeShape(Shape& shape) const {
  shape.kind = Shape::Kind::Sphere;
  shape.radius = radius_;
}

void SphereCollider::SetRadius(float radius) {
  radius_ = std::max(radius, 0.0f);
  ShapeChanged();
}

}  // namespace engine
