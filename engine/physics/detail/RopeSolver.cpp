#include "engine/physics/detail/RopeSolver.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {

namespace {

// One pass over every segment at once: with J the segments' length gradients and W the particles' inverse
// masses (0 for a pinned end), (J W Jt + compliance) lambda = -error, then each particle moves by W Jt lambda.
void SolveLengths(std::vector<Vector3>& x, const std::vector<float>& w, RopeScratch& s, float length,
                  float compliance) {
  size_t m = x.size() - 1;
  s.normals.resize(m);
  s.lower.resize(m);
  s.diagonal.resize(m);
  s.upper.resize(m);
  s.rhs.resize(m);
  for (size_t i = 0; i < m; ++i) {
    Vector3 d = x[i + 1] - x[i];
    float len = d.Magnitude();
    // Particles on top of each other have no direction; hang them straight down.
    s.normals[i] = len > 1e-7f ? d / len : Vector3(0, -1, 0);
    s.rhs[i] = -(len - length);
  }
  for (size_t i = 0; i < m; ++i) {
    s.diagonal[i] = w[i] + w[i + 1] + compliance;
    s.lower[i] = i > 0 ? -w[i] * Vector3::Dot(s.normals[i - 1], s.normals[i]) : 0.0f;
    s.upper[i] = i + 1 < m ? -w[i + 1] * Vector3::Dot(s.normals[i], s.normals[i + 1]) : 0.0f;
  }
  // Thomas algorithm; the matrix is symmetric and diagonally dominant, so no pivoting is needed.
  for (size_t i = 1; i < m; ++i) {
    float f = s.lower[i] / s.diagonal[i - 1];
    s.diagonal[i] -= f * s.upper[i - 1];
    s.rhs[i] -= f * s.rhs[i - 1];
  }
  std::vector<float>& lambda = s.rhs;
  lambda[m - 1] /= s.diagonal[m - 1];
  for (size_t i = m - 1; i-- > 0;) lambda[i] = (lambda[i] - s.upper[i] * lambda[i + 1]) / s.diagonal[i];
  for (size_t k = 0; k <= m; ++k) {
    if (w[k] == 0.0f) continue;
    Vector3 move;
    if (k < m) move -= s.normals[k] * lambda[k];
    if (k > 0) move += s.normals[k - 1] * lambda[k - 1];
    x[k] += move * w[k];
  }
}

}  // namespace

void StepRope(std::vector<Vector3>& positions, std::vector<Vector3>& previous, std::vector<Vector3>& velocities,
              RopeScratch& scratch, const RopeStep& step) {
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
  size_t last = n - 1;
  if (step.pinFirst) positions[0] = step.first;
  if (step.pinLast) positions[last] = step.last;

  if (n >= 2 && step.segmentLength > 0.0f) {
    std::vector<float>& w = scratch.weights;
    w.assign(n, 1.0f);
    if (step.pinFirst) w[0] = 0.0f;
    if (step.pinLast) w[last] = 0.0f;
    // A single segment between two pinned ends has nothing to move.
    if (!(n == 2 && step.pinFirst && step.pinLast)) {
      // Softness from stiffness: a line at 1 hangs about 6 % of its span, at 0.02 about a third. The floor
      // keeps a line whose rest length equals the span (which only a straight line could meet) from
      // fighting gravity every step and shivering.
      float s = std::clamp(step.stiffness, 0.001f, 1.0f);
      float compliance = 0.05f * (1.0f - s) / s + 0.02f;
      for (int it = 0; it < step.iterations; ++it) SolveLengths(positions, w, scratch, step.segmentLength, compliance);
    }
  }
  float straighten = std::clamp(step.straighten, 0.0f, 1.0f);
  if (straighten > 0.0f && step.pinFirst && step.pinLast && n > 2) {
    for (size_t i = 1; i < last; ++i) {
      Vector3 onLine = Vector3::LerpUnclamped(step.first, step.last, static_cast<float>(i) / static_cast<float>(last));
      positions[i] += (onLine - positions[i]) * straighten;
    }
  }
  float inv = step.dt > 0.0f ? 1.0f / step.dt : 0.0f;
  for (size_t i = 0; i < n; ++i) velocities[i] = (positions[i] - previous[i]) * inv;
}

}  // namespace engine::detail
