#pragma once
// The height map of a location's ground, shared by the terrain collider and the renderer's terrain mesh.
#include <functional>
#include <memory>
#include <vector>

#include "engine/math/Vector.h"

namespace engine {

// A regular grid of heights. Sample (x, z) sits at origin + (x * cellSizeX, heights[z * resolutionX + x],
// z * cellSizeZ) in the terrain object's space; rotation and scale of that object play no part, the ground
// stays level with the world axes. Each cell is split into two triangles along the diagonal from
// (x + 1, z) to (x, z + 1); the collider and the renderer both use that split, so what the player sees is
// what bodies and rays touch.
struct TerrainData {
  int resolutionX = 0;  // samples along x (a 257 x 257 map has 256 cells a side)
  int resolutionZ = 0;
  Vector2 size;         // extent in metres along x and z
  Vector3 origin;       // where sample (0, 0) lies, relative to the terrain object
  std::vector<float> heights;  // metres, row by row along z

  // The grid's sizes agree with each other.
  bool HasGrid() const;
  // ... and every height is a number.
  bool IsValid() const;
  float cellSizeX() const { return resolutionX > 1 ? size.x / static_cast<float>(resolutionX - 1) : 0.0f; }
  float cellSizeZ() const { return resolutionZ > 1 ? size.y / static_cast<float>(resolutionZ - 1) : 0.0f; }
  // The stored height of a sample; samples outside the grid read as the nearest edge sample.
  float Height(int x, int z) const;
  float minHeight() const;
  float maxHeight() const;
  // The ground height under a point given relative to the terrain object, on the same triangles the
  // collider uses; outside the grid the nearest edge holds.
  float SampleHeight(float localX, float localZ) const;
  // The upward normal of the triangle under the point.
  Vector3 SampleNormal(float localX, float localZ) const;

  // A grid filled from a function of each sample's x and z (relative to the terrain object) that gives the
  // sample's stored height.
  static TerrainData FromFunction(int resolutionX, int resolutionZ, Vector2 size, Vector3 origin,
                                  const std::function<float(float x, float z)>& height);
};

// A component that owns a terrain's heights (the renderer's terrain) offers them through this, so that a
// terrain collider on the same object takes the very same grid without either side knowing the other.
class TerrainSource {
 public:
  virtual ~TerrainSource() = default;
  // The heights, made on first use; nothing when the terrain has none.
  virtual std::shared_ptr<const TerrainData> terrainData() = 0;
};

}  // namespace engine
