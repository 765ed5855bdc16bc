#include "engine/render/Mesh.h"

#include <atomic>
#include <cmath>

namespace engine::render {

namespace {
std::atomic<uint64_t> nextMeshId{1};
}

Mesh::Mesh() : id_(nextMeshId++) {}

uint32_t Mesh::Add(Vector3 p, Vector3 n, Vector2 uv, Color c) {
  positions.push_back(p);
  normals.push_back(n);
  uvs.push_back(uv);
  colors.push_back(c);
  return static_cast<uint32_t>(positions.size() - 1);
}

void Mesh::MarkChanged() {
  ++version_;
  if (positions.empty()) {
    bounds_ = {};
    return;
  }
  // Plain comparisons, not fmin/fmax calls: streamed meshes (particles, lines) are measured every frame.
  // A NaN coordinate is passed over, as fmin and fmax would.
  Vector3 lo = positions[0], hi = positions[0];
  for (const Vector3& p : positions) {
    if (p.x < lo.x) lo.x = p.x;
    if (p.y < lo.y) lo.y = p.y;
    if (p.z < lo.z) lo.z = p.z;
    if (p.x > hi.x) hi.x = p.x;
    if (p.y > hi.y) hi.y = p.y;
    if (p.z > hi.z) hi.z = p.z;
  }
  bounds_.center = (lo + hi) * 0.5f;
  bounds_.extents = (hi - lo) * 0.5f;
}

void Mesh::RecalculateNormals() {
  normals.assign(positions.size(), Vector3{});
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
    if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
    Vector3 n = Vector3::Cross(positions[b] - positions[a], positions[c] - positions[a]);
    normals[a] += n;
    normals[b] += n;
    normals[c] += n;
  }
  for (Vector3& n : normals) n = n.Normalized();
}

Bounds TransformBounds(const Bounds& b, const Matrix4x4& m) {
  Vector3 e{};
  // The box of the transformed box: the absolute transformed axes, scaled by the extents, added up.
  for (int axis = 0; axis < 3; ++axis) {
    Vector3 dir{};
    dir[axis] = b.extents[axis];
    Vector3 d = m.MultiplyVector(dir);
    e = e + Vector3{std::fabs(d.x), std::fabs(d.y), std::fabs(d.z)};
  }
  return {m.MultiplyPoint3x4(b.center), e};
}

}  // namespace engine::render
