/*
 * Keeps a box's edge lengths at zero or above, whether loaded or set, and reports each such change
 * so the shape is built again.
 */
#include "engine/physics/BoxCollider.h"

namespace engine {

namespace {
// A size of (-1, 2, 3) becomes (0, 2, 3).
Vector3 NonNegative(Vector3 s) { return Vector3::Max(s, Vector3::zero()); }
}  // namespace

void BoxCollider::Visit(FieldVisitor& v) {
  Collider::Visit(v);
  Field(v, "size", size_);
  if (v.reading()) {
    size_ = NonNegative(size_);
    ShapeChanged();
  }
}

void BoxCollider::DescribeShape(Shape& shape) const {
  shape.kind = Shape::Kind::Box;
  shape.size = size_;
}

void BoxCollider::SetSize(Vector3 size) {
  size_ = NonNegative(size);
  ShapeChanged();
}

}  // namespace engine
