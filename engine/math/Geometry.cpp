/*
 * Intersects rays with planes, and tests and grows boxes by way of their two opposite corners.
 */
#include "engine/math/Geometry.h"

#include <cmath>

namespace engine {

std::optional<float> Plane::Raycast(const Ray& ray) const {
  float denom = Vector3::Dot(ray.direction, normal);
  // From height 5 straight down to the plane y = 0, dist is -5 and denom -1, so t is 5.
  float dist = -Vector3::Dot(ray.origin, normal) - distance;
  // A nearly parallel ray gives nothing, even if it lies in the plane.
  if (std::fabs(denom) < 1e-12f) return std::nullopt;
  float t = dist / denom;
  if (t < 0.0f) return std::nullopt;
  return t;
}

bool Bounds::Contains(Vector3 p) const {
  Vector3 lo = min(), hi = max();
  return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

void Bounds::Encapsulate(Vector3 p) {
  Vector3 lo = Vector3::Min(min(), p), hi = Vector3::Max(max(), p);
  center = (lo + hi) * 0.5f;
  extents = (hi - lo) * 0.5f;
}

}  // namespace engine
