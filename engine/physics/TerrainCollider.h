#pragma once
// The ground of a location: a height field built from the TerrainData the renderer draws. It is static and
// level; the object's rotation and scale do not apply.
#include <memory>

#include "engine/physics/Collider.h"
#include "engine/physics/TerrainData.h"

namespace engine {

class TerrainCollider final : public Collider {
 public:
  ENGINE_TYPE_NAME("TerrainCollider")
  void DescribeShape(Shape& shape) const override;
  void WorldPose(Vector3& position, Quaternion& rotation) const override;
  bool usesScale() const override { return false; }
  // Without a grid set from code, takes the one of a terrain source (the drawn terrain) on the same object.
  void OnEnable() override;
  // A source added after the collider (from code) is taken before the first step.
  void Start() override;

  const std::shared_ptr<const TerrainData>& terrainData() const { return terrain_; }
  void SetTerrainData(std::shared_ptr<const TerrainData> terrain);

 private:
  std::shared_ptr<const TerrainData> terrain_;
};

}  // namespace engine
