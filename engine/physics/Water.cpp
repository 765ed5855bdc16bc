/*
 * Presents the water to the physics world as a box and a pose: DescribeShape gives the extents,
 * WorldPose places them. Reading data and the setters clamp negative extents to 0 before they
 * report the change with ShapeChanged.
 */
#include "engine/physics/Water.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

Water::Water() { SetTrigger(true); }

void Water::Visit(FieldVisitor& v) {
  Collider::Visit(v);
  Field(v, "size", size_);
  Field(v, "depth", depth_);
  if (v.reading()) {
    // The surface is a trigger whatever the data says: bodies pass through it and buoyancy is the game's.
    SetTrigger(true);
    size_ = Vector2(std::max(size_.x, 0.0f), std::max(size_.y, 0.0f));
    depth_ = std::max(depth_, 0.0f);
    ShapeChanged();
  }
}

void Water::Awake() {
  int layer = LayerMask::NameToLayer("Water");
  if (layer < 0) {
    Log::Warn("the layer table has no \"Water\" layer; the water of \"{}\" keeps layer {}", gameObject()->name(),
              gameObject()->layer());
    return;
  }
  gameObject()->SetLayer(layer);
}

void Water::DescribeShape(Shape& shape) const {
  shape.kind = Shape::Kind::Box;
  shape.size = Vector3(size_.x, depth_, size_.y);
}

void Water::WorldPose(Vector3& position, Quaternion& rotation) const {
  Vector3 p = transform()->position();
  // The box's centre lies half its depth under the surface: a depth of 500 puts it at y = -250,
  // spanning -500 to 0. The object's own height is left out.
  position = Vector3(p.x, -depth_ * 0.5f, p.z);
  rotation = Quaternion::identity();
}

void Water::SetSize(Vector2 size) {
  size_ = Vector2(std::max(size.x, 0.0f), std::max(size.y, 0.0f));
  ShapeChanged();
}

void Water::SetDepth(float depth) {
  depth_ = std::max(depth, 0.0f);
  ShapeChanged();
}

}  // namespace engine
