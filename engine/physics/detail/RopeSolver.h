#pragma once
// One step of a particle line with pinned ends: Verlet motion, then the segment lengths solved along the
// whole chain at once (a tridiagonal system per pass, so a long line straightens in a few passes where
// segment-by-segment relaxation would need hundreds). The Rope component and the physics benchmark's
// baseline both run it, so the benchmark compares like with like.
#include <vector>

#include "engine/math/Vector.h"

namespace engine::detail {

struct RopeStep {
  float dt = 0.02f;
  Vector3 gravity;
  float damping = 0.02f;
  // Share of a segment's error taken out per pass: 1 is an inextensible line, less lets it give and sag.
  float stiffness = 1.0f;
  float segmentLength = 0.0f;  // 0: no length to keep, only the pull toward the straight line
  // How far each step pulls the particles onto the straight line between the ends (0..1).
  float straighten = 0.0f;
  int iterations = 3;
  bool pinFirst = false, pinLast = false;
  Vector3 first, last;
};

// Scratch space kept between steps so that stepping allocates nothing.
struct RopeScratch {
  std::vector<Vector3> normals;
  std::vector<float> weights, lower, diagonal, upper, rhs;
};

// `previous` holds last step's positions; `velocities` receives the new ones.
void StepRope(std::vector<Vector3>& positions, std::vector<Vector3>& previous, std::vector<Vector3>& velocities,
              RopeScratch& scratch, const RopeStep& step);

}  // namespace engine::detail
