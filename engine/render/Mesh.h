#pragma once
// Triangle geometry on the CPU. A backend uploads it once and again whenever its version moves.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Geometry.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector.h"

namespace engine::render {

class Mesh {
 public:
  Mesh();
  std::vector<Vector3> positions;
  std::vector<Vector3> normals;  // one per position
  std::vector<Vector2> uvs;      // one per position, or empty
  std::vector<Color> colors;     // one per position, or empty (white)
  // Triangles; a front face has cross(b - a, c - a) along its outward normal.
  std::vector<uint32_t> indices;

  uint64_t id() const { return id_; }
  uint64_t version() const { return version_; }
  // After changing the arrays: new bounds, and the backend uploads again.
  void MarkChanged();
  const Bounds& bounds() const { return bounds_; }
  void RecalculateNormals();
  size_t triangleCount() const { return indices.size() / 3; }

  // Appends a vertex, returning its index.
  uint32_t Add(Vector3 p, Vector3 n, Vector2 uv = {}, Color c = Color::white());

 private:
  uint64_t id_;
  uint64_t version_ = 1;
  Bounds bounds_;
};

// The axis-aligned box around a box carried by a transform.
Bounds TransformBounds(const Bounds& b, const Matrix4x4& m);

}  // namespace engine::render
