#include "engine/physics/detail/RopeSolver.h"

#include <algorithm>

namespace engine::detail {

void StepRope(std::vector<Vector3>& positions, std::vector<Vector3>& previous, std::vector<Vector3>& velocities,
              const RopeStep& step) {
  size_t n = positions.size();
  if (n == 0) return;
  previous.resize(n, positions.front());
  velocities.resize(n);
  float keep = 1.0f - std::clamp(step.damping, 0.0f, 1.0f);
  Vector3 pull = step.gravity * (step.dt * step.dt);
  for (size_t i = 0; i < n; ++i) {
    Vector3 now = positions[i];
    positions[i] = now + (now - previous[i]) * keep + pull;
    previous[i] = now;
  }
  float stiffness = std::clamp(step.stiffness, 0.0f, 1.9f);
  size_t last = n - 1;
  for (int it = 0; it < step.iterations; ++it) {
    if (step.pinFirst) positions[0] = step.first;
    if (step.pinLast) positions[last] = step.last;
    for (size_t i = 0; i + 1 < n; ++i) {
      Vector3 d = positions[i + 1] - positions[i];
      float length = d.Magnitude();
      if (length < 1e-9f) continue;
      float error = (length - step.segmentLength) / length;
      // Pinned ends do not give; the free side takes the whole correction.
      float wa = (i == 0 && step.pinFirst) ? 0.0f : 1.0f;
      float wb = (i + 1 == last && step.pinLast) ? 0.0f : 1.0f;
      float sum = wa + wb;
      if (sum <= 0.0f) continue;
      Vector3 correction = d * (error * stiffness / sum);
      positions[i] += correction * wa;
      positions[i + 1] -= correction * wb;
    }
  }
  if (step.pinFirst) positions[0] = step.first;
  if (step.pinLast) positions[last] = step.last;
  float inv = step.dt > 0.0f ? 1.0f / step.dt : 0.0f;
  for (size_t i = 0; i < n; ++i) velocities[i] = (positions[i] - previous[i]) * inv;
}

}  // namespace engine::detail
