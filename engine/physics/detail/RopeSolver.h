#pragma once
// One Verlet step of a particle line with pinned ends. The Rope component and the physics benchmark's
// baseline both run it, so the benchmark compares like with like.
#include <vector>

#include "engine/math/Vector.h"

namespace engine::detail {

struct RopeStep {
  float dt = 0.02f;
  Vector3 gravity;
  float damping = 0.02f;
  float stiffness = 1.0f;
  float segmentLength = 0.0f;
  int iterations = 12;
  bool pinFirst = false, pinLast = false;
  Vector3 first, last;
};

// `previous` holds last step's positions; `velocities` receives the new ones.
void StepRope(std::vector<Vector3>& positions, std::vector<Vector3>& previous, std::vector<Vector3>& velocities,
              const RopeStep& step);

}  // namespace engine::detail
