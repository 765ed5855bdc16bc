#pragma once
// A square grid of ground heights in metres, shared by whoever needs the shape of a terrain: the renderer
// draws it, physics builds its height-field collider from the same numbers.
// Sample (x, z) sits at local (x / (resolution - 1) * sizeX, z / (resolution - 1) * sizeZ); heights are
// stored row by row, z outer, x inner.
#include <vector>

#include "engine/math/Vector.h"

namespace engine {

struct HeightField {
  int resolution = 0;  // samples per side, at least 2 to describe a surface
  float sizeX = 0, sizeZ = 0;
  std::vector<float> heights;

  bool valid() const {
    return resolution >= 2 && sizeX > 0 && sizeZ > 0 && heights.size() == static_cast<size_t>(resolution) * resolution;
  }
  float At(int x, int z) const;  // clamped to the grid; 0 for an invalid field
  // Bilinear between the samples; local coordinates outside the grid take the nearest edge.
  float SampleHeight(float localX, float localZ) const;
  // Upward surface normal from the neighbouring samples.
  Vector3 SampleNormal(float localX, float localZ) const;
};

}  // namespace engine
