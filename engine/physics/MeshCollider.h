#pragma once
// A collider from a triangle mesh. Static scenery keeps the exact triangles; a mesh on a body is wrapped in
// its convex hull, since moving bodies collide only as convex pieces.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

struct CollisionMesh {
  std::vector<Vector3> vertices;
  std::vector<uint32_t> indices;  // three per triangle, front faces wound counter-clockwise seen from outside
  bool IsValid() const;
};

class MeshCollider final : public Collider {
 public:
  ENGINE_TYPE_NAME("MeshCollider")
  void Visit(FieldVisitor& v) override;
  void DescribeShape(Shape& shape) const override;

  const std::shared_ptr<const CollisionMesh>& mesh() const { return mesh_; }
  void SetMesh(std::shared_ptr<const CollisionMesh> mesh);
  // Collide as the mesh's convex hull even when static.
  bool convex() const { return convex_; }
  void SetConvex(bool convex);

 private:
  std::shared_ptr<const CollisionMesh> mesh_;
  bool convex_ = false;
};

}  // namespace engine
