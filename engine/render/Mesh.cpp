#include "engine/render/Mesh.h"

#include <atomic>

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
  Vector3 lo = positions[0], hi = positions[0];
  for (const Vector3& p : positions) {
    lo = Vector3::Min(lo, p);
    hi = Vector3::Max(hi, p);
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

}  // namespace engine::render
