#include "engine/render/Terrain.h"

#include <stb/stb_perlin.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

namespace engine::render {

void Terrain::Visit(FieldVisitor& v) {
  Field(v, "size", size);
  Field(v, "resolution", resolution);
  Field(v, "heights", heights);
  Field(v, "baseHeight", baseHeight);
  Field(v, "hillHeight", hillHeight);
  Field(v, "noiseScale", noiseScale);
  Field(v, "rimHeight", rimHeight);
  Field(v, "basinRadius", basinRadius);
  Field(v, "seed", seed);
  Field(v, "groundColors", groundColors);
  Field(v, "materials", materialDescs_);
}

void Terrain::Awake() {
  HeightField f;
  f.resolution = std::clamp(resolution, 2, 1025);
  f.sizeX = std::max(1.0f, size.x);
  f.sizeZ = std::max(1.0f, size.y);
  size_t n = static_cast<size_t>(f.resolution) * f.resolution;
  if (heights.size() == n) {
    f.heights = heights;
  } else {
    if (!heights.empty())
      Log::Warn("render: terrain \"{}\" has {} heights where its resolution asks for {}; its hills are made instead",
                gameObject()->name(), heights.size(), n);
    f.heights.resize(n);
    for (int z = 0; z < f.resolution; ++z)
      for (int x = 0; x < f.resolution; ++x) {
        float wx = static_cast<float>(x) / static_cast<float>(f.resolution - 1) * f.sizeX;
        float wz = static_cast<float>(z) / static_cast<float>(f.resolution - 1) * f.sizeZ;
        float h = stb_perlin_fbm_noise3(wx * noiseScale, wz * noiseScale, static_cast<float>(seed) * 1.7f, 2.0f, 0.5f, 4);
        float r = Vector2{wx - f.sizeX * 0.5f, wz - f.sizeZ * 0.5f}.Magnitude() / std::max(1.0f, basinRadius);
        float rim = Mathf::SmoothStep(0.0f, 1.0f, Mathf::InverseLerp(0.55f, 1.0f, r)) * rimHeight;
        f.heights[static_cast<size_t>(z) * f.resolution + x] = baseHeight + (h * 0.5f + 0.5f) * hillHeight + rim;
      }
  }
  if (groundColors.empty())
    groundColors = {{0.76f, 0.7f, 0.5f, 1}, {0.33f, 0.5f, 0.22f, 1}, {0.45f, 0.42f, 0.38f, 1}, {0.55f, 0.6f, 0.45f, 1}};
  if (materialDescs_.empty()) materialDescs_.push_back(MaterialDesc{"Terrain", "Terrain"});
  field_ = std::move(f);
  MeshRenderer::Awake();
  Rebuild();
}

void Terrain::SetHeightField(HeightField field) {
  field_ = std::move(field);
  Rebuild();
}

void Terrain::Rebuild() {
  tiles_.clear();
  mesh_.reset();
  if (!field_.valid()) return;
  int cells = field_.resolution - 1;
  for (int z = 0; z < cells; z += kTileCells)
    for (int x = 0; x < cells; x += kTileCells)
      tiles_.push_back(MakeTerrain(field_, groundColors, 1, {x, z}, {std::min(cells, x + kTileCells), std::min(cells, z + kTileCells)}));
  // The first tile stands for the terrain where one mesh is asked for; the renderer draws every tile.
  mesh_ = tiles_.front();
}

float Terrain::SampleHeight(Vector3 world) const {
  Vector3 local = transform()->InverseTransformPoint(world);
  return transform()->TransformPoint({local.x, field_.SampleHeight(local.x, local.z), local.z}).y;
}

}  // namespace engine::render
