/*
 * Answers height and slope queries on a regular grid and builds such grids from a function. Both
 * samplers first check HasGrid, then let Locate find the cell and the place inside it, and finally
 * pick one of the cell's two triangles. Stored heights exclude origin.y, which SampleHeight adds
 * at the end.
 */
#include "engine/physics/TerrainData.h"

#include <algorithm>
#include <cmath>

namespace engine {

bool TerrainData::HasGrid() const {
  if (resolutionX < 2 || resolutionZ < 2) return false;
  // Written as a negated test so that a NaN size is refused too. size.y is the extent along z.
  if (!(size.x > 0.0f) || !(size.y > 0.0f)) return false;
  return heights.size() == static_cast<size_t>(resolutionX) * static_cast<size_t>(resolutionZ);
}

bool TerrainData::IsValid() const {
  return HasGrid() && std::all_of(heights.begin(), heights.end(), [](float h) { return std::isfinite(h); });
}

float TerrainData::Height(int x, int z) const {
  if (heights.empty() || resolutionX <= 0 || resolutionZ <= 0) return 0.0f;
  x = std::clamp(x, 0, resolutionX - 1);
  z = std::clamp(z, 0, resolutionZ - 1);
  return heights[static_cast<size_t>(z) * static_cast<size_t>(resolutionX) + static_cast<size_t>(x)];
}

// Stored height without origin.y, as in maxHeight.
float TerrainData::minHeight() const {
  return heights.empty() ? 0.0f : *std::min_element(heights.begin(), heights.end());
}

float TerrainData::maxHeight() const {
  return heights.empty() ? 0.0f : *std::max_element(heights.begin(), heights.end());
}

namespace {

// The cell under a point and the point's place inside it, both clamped to the grid.
struct CellPoint {
  int x = 0, z = 0;
  float u = 0, v = 0;
};

// Needs a grid that passed HasGrid: the cell sizes are divisors, and the clamps need at least two
// samples a side.
CellPoint Locate(const TerrainData& t, float localX, float localZ) {
  CellPoint c;
  float gx = (localX - t.origin.x) / t.cellSizeX();
  float gz = (localZ - t.origin.z) / t.cellSizeZ();
  gx = std::clamp(gx, 0.0f, static_cast<float>(t.resolutionX - 1));
  gz = std::clamp(gz, 0.0f, static_cast<float>(t.resolutionZ - 1));
  // The last sample starts no cell, so the far edge belongs to the cell before it. With 5 samples,
  // gx = 4 gives x = 3 and u = 1.
  c.x = std::min(static_cast<int>(std::floor(gx)), t.resolutionX - 2);
  c.z = std::min(static_cast<int>(std::floor(gz)), t.resolutionZ - 2);
  c.u = gx - static_cast<float>(c.x);
  c.v = gz - static_cast<float>(c.z);
  return c;
}

}  // namespace

float TerrainData::SampleHeight(float localX, float localZ) const {
  if (!HasGrid()) return origin.y;
  CellPoint c = Locate(*this, localX, localZ);
  float h00 = Height(c.x, c.z), h10 = Height(c.x + 1, c.z);
  float h01 = Height(c.x, c.z + 1), h11 = Height(c.x + 1, c.z + 1);
  float h;
  // Each triangle is a plane measured from its own right-angle corner, h00 or h11. With h00 = 0,
  // h10 = 1, h01 = 2, h11 = 5, the point (0.25, 0.5) gives 0.25 + 1 = 1.25 and (0.75, 0.5) gives 5
  // - 0.75 - 2 = 2.25. On the diagonal both formulas agree, so the ground has no step there.
  if (c.u + c.v <= 1.0f) {
    h = h00 + (h10 - h00) * c.u + (h01 - h00) * c.v;
  } else {
    h = h11 + (h01 - h11) * (1.0f - c.u) + (h10 - h11) * (1.0f - c.v);
  }
  return origin.y + h;
}

Vector3 TerrainData::SampleNormal(float localX, float localZ) const {
  if (!HasGrid()) return Vector3::up();
  CellPoint c = Locate(*this, localX, localZ);
  float sx = cellSizeX(), sz = cellSizeZ();
  float h00 = Height(c.x, c.z), h10 = Height(c.x + 1, c.z);
  float h01 = Height(c.x, c.z + 1), h11 = Height(c.x + 1, c.z + 1);
  // Slopes along x and z of the triangle under the point.
  float dx, dz;
  if (c.u + c.v <= 1.0f) {
    dx = (h10 - h00) / sx;
    dz = (h01 - h00) / sz;
  } else {
    // This triangle lacks h00, so its slopes come from the two edges that meet at h11.
    dx = (h11 - h01) / sx;
    dz = (h11 - h10) / sz;
  }
  // A surface y = h(x, z) has the normal (-dh/dx, 1, -dh/dz); a slope of 1 along x gives about
  // (-0.71, 0.71, 0).
  return Vector3(-dx, 1.0f, -dz).Normalized();
}

TerrainData TerrainData::FromFunction(int resolutionX, int resolutionZ, Vector2 size, Vector3 origin,
                                      const std::function<float(float, float)>& height) {
  TerrainData t;
  // Two samples a side is the least that makes a cell. Resolution, size and origin must be set
  // before the loop, which derives sample places from them.
  t.resolutionX = std::max(resolutionX, 2);
  t.resolutionZ = std::max(resolutionZ, 2);
  t.size = size;
  t.origin = origin;
  t.heights.resize(static_cast<size_t>(t.resolutionX) * static_cast<size_t>(t.resolutionZ));
  for (int z = 0; z < t.resolutionZ; ++z)
    for (int x = 0; x < t.resolutionX; ++x)
      t.heights[static_cast<size_t>(z) * static_cast<size_t>(t.resolutionX) + static_cast<size_t>(x)] =
          height(origin.x + static_cast<float>(x) * t.cellSizeX(), origin.z + static_cast<float>(z) * t.cellSizeZ());
  return t;
}

}  // namespace engine
