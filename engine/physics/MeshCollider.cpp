/*
 * Holds a shared collision mesh and a convex flag, hands both over in DescribeShape, and calls
 * ShapeChanged whenever either is set or the fields are read.
 */
#include "engine/physics/MeshCollider.h"

#include <cmath>

namespace engine {

bool CollisionMesh::IsValid() const {
  if (vertices.empty() || indices.empty() || indices.size() % 3 != 0) return false;
  // Each index must name an existing vertex, since a triangle would otherwise read past the end of
  // the array.
  for (uint32_t i : indices)
    if (i >= vertices.size()) return false;
  for (const Vector3& v : vertices)
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return false;
  return true;
}

void MeshCollider::Visit(FieldVisitor& v) {
  Collider::Visit(v);
  // The mesh itself is not a field here, so reading leaves mesh_ as it was.
  Field(v, "convex", convex_);
  if (v.reading()) ShapeChanged();
}

void MeshCollider::DescribeShape(Shape& shape) const {
  shape.kind = Shape::Kind::Mesh;
  shape.mesh = mesh_;
  shape.convex = convex_;
}

void MeshCollider::SetMesh(std::shared_ptr<const CollisionMesh> mesh) {
  mesh_ = std::move(mesh);
  ShapeChanged();
}

void MeshCollider::SetConvex(bool convex) {
  convex_ = convex;
  ShapeChanged();
}

}  // namespace engine
