/*
 * Supplies a shared height grid as a collider shape, taken from code or from a TerrainSource on
 * the same object. OnEnable looks first, and Start tries again if nothing was found.
 */
#include "engine/physics/TerrainCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

void TerrainCollider::DescribeShape(Shape& shape) const {
  shape.kind = Shape::Kind::Terrain;
  shape.terrain = terrain_;
}

void TerrainCollider::WorldPose(Vector3& position, Quaternion& rotation) const {
  position = transform()->position();
  rotation = Quaternion::identity();
}

void TerrainCollider::OnEnable() {
  if (!terrain_)
    if (auto* source = gameObject()->GetComponent<TerrainSource>()) terrain_ = source->terrainData();
  // Runs after the lookup, so the base enables with the grid already in place.
  Collider::OnEnable();
}

void TerrainCollider::Start() {
  if (terrain_) return;
  // The collider is already enabled by now, so the grid goes through SetTerrainData to announce
  // the change.
  if (auto* source = gameObject()->GetComponent<TerrainSource>()) SetTerrainData(source->terrainData());
}

void TerrainCollider::SetTerrainData(std::shared_ptr<const TerrainData> terrain) {
  terrain_ = std::move(terrain);
  ShapeChanged();
}

}  // namespace engine
