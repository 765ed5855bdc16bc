/*
 * Reads heights and normals from the grid. SampleNormal is built on SampleHeight, which blends
 * four values from At, and both lower levels clamp to the grid, so neighbours past an edge can be
 * asked for freely. An invalid field acts as flat ground at height 0.
 */
#include "engine/math/HeightField.h"

#include <algorithm>
#include <cmath>

namespace engine {

float HeightField::At(int x, int z) const {
  if (!valid()) return 0.0f;
  x = std::clamp(x, 0, resolution - 1);
  z = std::clamp(z, 0, resolution - 1);
  return heights[static_cast<size_t>(z) * resolution + x];
}

float HeightField::SampleHeight(float localX, float localZ) const {
  if (!valid()) return 0.0f;
  float gx = Mathf::Clamp(localX / sizeX, 0.0f, 1.0f) * static_cast<float>(resolution - 1);
  float gz = Mathf::Clamp(localZ / sizeZ, 0.0f, 1.0f) * static_cast<float>(resolution - 1);
  // Holding the cell at resolution - 2 keeps x0 + 1 on the grid. With 5 samples the far edge has
  // gx = 4, so x0 = 3 and fx = 1, which is exactly the last sample.
  int x0 = std::min(static_cast<int>(gx), resolution - 2);
  int z0 = std::min(static_cast<int>(gz), resolution - 2);
  float fx = gx - static_cast<float>(x0), fz = gz - static_cast<float>(z0);
  float a = At(x0, z0) + (At(x0 + 1, z0) - At(x0, z0)) * fx;
  float b = At(x0, z0 + 1) + (At(x0 + 1, z0 + 1) - At(x0, z0 + 1)) * fx;
  return a + (b - a) * fz;
}

Vector3 HeightField::SampleNormal(float localX, float localZ) const {
  if (!valid()) return Vector3::up();
  float dx = sizeX / static_cast<float>(resolution - 1);
  float dz = sizeZ / static_cast<float>(resolution - 1);
  float hl = SampleHeight(localX - dx, localZ), hr = SampleHeight(localX + dx, localZ);
  float hd = SampleHeight(localX, localZ - dz), hu = SampleHeight(localX, localZ + dz);
  // With dx = 1, hl = 1 and hr = 3, x is -1 before normalizing: the normal leans away from the
  // rise.
  return Vector3{(hl - hr) / (2 * dx), 1.0f, (hd - hu) / (2 * dz)}.Normalized();
}

}  // namespace engine
