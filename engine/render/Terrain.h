#pragma once
// Ground from a height map, drawn with the terrain shader and its splat of ground colours. The heights are
// authored as a list or made from a few noise numbers; a terrain collider on the same object takes the very
// same map (TerrainSource), so what the player sees is what bodies and rays touch.
//
// Authored: {"type": "Terrain", "size": [200, 200], "resolution": 65, "baseHeight": -3, "hillHeight": 8,
//            "noiseScale": 0.02, "seed": 4, "groundColors": [[...sand], [...grass], [...rock], [...top]]}
#include <vector>

#include "engine/physics/TerrainData.h"
#include "engine/render/MeshRenderer.h"

namespace engine::render {

class Terrain final : public MeshRenderer, public TerrainSource {
 public:
  ENGINE_TYPE_NAME("Terrain")
  void Visit(FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // The heights, made from the authored fields on first use.
  std::shared_ptr<const TerrainData> terrainData() override;
  // Replaces the heights and rebuilds the mesh.
  void SetTerrainData(std::shared_ptr<const TerrainData> field);
  // The ground height under a world point (x, z), from the heights.
  float SampleHeight(Vector3 world) const;
  // The surface in tiles of up to kTileCells cells a side, culled one by one when drawn.
  static constexpr int kTileCells = 32;
  const std::vector<std::shared_ptr<Mesh>>& tiles() const { return tiles_; }

  Vector2 size{100, 100};
  int32_t resolution = 65;
  std::vector<float> heights;  // authored heights, resolution² of them; empty: made from the noise numbers
  float baseHeight = -2.0f;    // the ground's level before the hills, metres (below 0 is under water)
  float hillHeight = 6.0f;
  float noiseScale = 0.03f;
  // A basin for a lake: the ground rises by rimHeight toward basinRadius from the field's centre.
  float rimHeight = 0.0f;
  float basinRadius = 50.0f;
  int32_t seed = 1;
  std::vector<Color> groundColors;

 private:
  void Rebuild();
  std::shared_ptr<const TerrainData> MakeField() const;
  std::shared_ptr<const TerrainData> field_;
  std::vector<std::shared_ptr<Mesh>> tiles_;
};

}  // namespace engine::render
