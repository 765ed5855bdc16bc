/*
 * Looks a quality number up in a constant table; the returned reference stays valid for the whole
 * run, and level 7 reads row 3.
 */
#include "engine/render/Quality.h"

#include <algorithm>

namespace engine::render {

const QualityLevel& QualityLevelOf(int level) {
  static constexpr QualityLevel kLevels[4] = {
      {0, 0.6f, 0.0f, false, 0, 400, 150.0f, 0.0f, 1},
      {1, 0.75f, 0.25f, false, 0, 1200, 250.0f, 3.0f, 1},
      {2, 0.85f, 0.4f, true, 1024, 3000, 400.0f, 2.0f, 4},
      {3, 1.0f, 0.75f, true, 2048, 8000, 800.0f, 1.0f, 4},
  };
  return kLevels[std::clamp(level, 0, 3)];
}

}  // namespace engine::render
