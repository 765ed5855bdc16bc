/*
 * Turns the authored numbers into a height field and the field into tiled meshes. The field is
 * made once and cached, and height queries, tiles and callers of terrainData() share it. Changing
 * an authored number after that does not alter the ground; SetTerrainData replaces the field and
 * its tiles together.
 */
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

// Authored heights are used only when their count is exactly the square of the clamped resolution:
// 65 needs 4225. The lower limit of 2 leaves at least one cell a side.
std::shared_ptr<const TerrainData> Terrain::MakeField() const {
  int res = std::clamp(resolution, 2, 1025);
  Vector2 extent{std::max(1.0f, size.x), std::max(1.0f, size.y)};
  size_t n = static_cast<size_t>(res) * static_cast<size_t>(res);
  if (heights.size() == n) {
    auto f = std::make_shared<TerrainData>();
    f->resolutionX = f->resolutionZ = res;
    f->size = extent;
    f->heights = heights;
    return f;
  }
  if (!heights.empty())
    Log::Warn("render: terrain \"{}\" has {} heights where its resolution asks for {}; its hills are made instead",
              gameObject()->name(), heights.size(), n);
  return std::make_shared<TerrainData>(TerrainData::FromFunction(res, res, extent, Vector3::zero(), [&](float wx, float wz) {
    // Four octaves, each with twice the frequency and half the strength of the one before; the
    // seed picks the slice of 3D noise.
    float h = stb_perlin_fbm_noise3(wx * noiseScale, wz * noiseScale, static_cast<float>(seed) * 1.7f, 2.0f, 0.5f, 4);
    float r = Vector2{wx - extent.x * 0.5f, wz - extent.y * 0.5f}.Magnitude() / std::max(1.0f, basinRadius);
    // The rim starts at 0.55 of basinRadius and is complete at the full radius. With a radius of
    // 50 it adds nothing at 27.5, half of rimHeight at 38.75 and all of it at 50.
    float rim = Mathf::SmoothStep(0.0f, 1.0f, Mathf::InverseLerp(0.55f, 1.0f, r)) * rimHeight;
    // Noise around -1..1 is moved to about 0..1, so hills rise from baseHeight. Noise 0 with base
    // -2 and hills 6 gives -2 + 3 = 1 before the rim.
    return baseHeight + (h * 0.5f + 0.5f) * hillHeight + rim;
  }));
}

std::shared_ptr<const TerrainData> Terrain::terrainData() {
  // Made on demand, so another component may ask for the heights before this one has woken.
  if (!field_) field_ = MakeField();
  return field_;
}

void Terrain::Awake() {
  if (groundColors.empty())
    groundColors = {{0.76f, 0.7f, 0.5f, 1}, {0.33f, 0.5f, 0.22f, 1}, {0.45f, 0.42f, 0.38f, 1}, {0.55f, 0.6f, 0.45f, 1}};
  if (materialDescs_.empty()) materialDescs_.push_back(MaterialDesc{"Terrain", "Terrain"});
  // Rebuild makes no tiles without a field, so the field has to exist before it runs.
  terrainData();
  MeshRenderer::Awake();
  Rebuild();
}

// Here `this` is a Terrain, which selects the renderer's Terrain overload of Join rather than the
// MeshRenderer one.
void Terrain::OnEnable() { Renderer::Enlist(this); }
void Terrain::OnDisable() { Renderer::Delist(this); }

void Terrain::SetTerrainData(std::shared_ptr<const TerrainData> field) {
  field_ = std::move(field);
  Rebuild();
}

void Terrain::Rebuild() {
  tiles_.clear();
  mesh_.reset();
  if (!field_ || !field_->IsValid()) return;
  // Cells are one fewer than height samples. A resolution of 50 has 49 cells: tiles start at 0 and
  // 32, and the second is cut to 17 cells.
  int cellsX = field_->resolutionX - 1, cellsZ = field_->resolutionZ - 1;
  for (int z = 0; z < cellsZ; z += kTileCells)
    for (int x = 0; x < cellsX; x += kTileCells)
      tiles_.push_back(MakeTerrain(*field_, groundColors, 1, {x, z},
                                   {std::min(cellsX, x + kTileCells), std::min(cellsZ, z + kTileCells)}));
  // The first tile stands for the terrain where one mesh is asked for; the renderer draws every tile.
  mesh_ = tiles_.front();
}

float Terrain::SampleHeight(Vector3 world) const {
  // Being const, this does not create the field; until there is one, the answer is the object's
  // own height.
  if (!field_) return transform()->position().y;
  Vector3 local = transform()->InverseTransformPoint(world);
  return transform()->TransformPoint({local.x, field_->SampleHeight(local.x, local.z), local.z}).y;
}

}  // namespace engine::render
