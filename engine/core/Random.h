#pragma once
// The one random source of the game. Tests and the autoplay seed it so runs repeat.
#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

class Random {
 public:
  static void InitState(uint64_t seed);
  // Uniform in [min, max], both ends included.
  static float Range(float min, float max);
  // Uniform whole number in [min, max), the upper end excluded; min when the range is empty.
  static int Range(int min, int max);
  static float value();  // [0, 1]
  static Vector3 insideUnitSphere();
  static Vector3 onUnitSphere();
  static Vector2 insideUnitCircle();
  static Quaternion rotation();
  static uint64_t NextBits();
};

}  // namespace engine
