#pragma once
// A capsule that walks instead of being simulated: Move() slides it along what it meets, climbs steps up to
// stepOffset high and slopes up to slopeLimit degrees, and keeps it off steeper ground. Other bodies collide
// with it as with a kinematic body; rays see it on its object's layer.
#include <cstdint>

#include "engine/physics/Collider.h"

namespace engine {

class CharacterController final : public Collider {
 public:
  enum CollisionFlags : int { None = 0, Sides = 1, Above = 2, Below = 4 };

  ENGINE_TYPE_NAME("CharacterController")
  void Visit(FieldVisitor& v) override;
  void DescribeShape(Shape& shape) const override;
  bool isCharacter() const override { return true; }

  // Moves by `motion` (metres, world space) this call and returns which sides touched something.
  int Move(Vector3 motion);
  // Places the capsule without sweeping (a teleport); grounded turns false until the next move.
  void Place(Vector3 position);
  bool isGrounded() const { return grounded_; }
  int collisionFlags() const { return flags_; }
  // The speed of the last move.
  Vector3 velocity() const { return velocity_; }

  float radius() const { return radius_; }
  void SetRadius(float radius);
  float height() const { return height_; }
  void SetHeight(float height);
  float slopeLimit() const { return slopeLimit_; }
  void SetSlopeLimit(float degrees) { slopeLimit_ = degrees; }
  float stepOffset() const { return stepOffset_; }
  void SetStepOffset(float offset) { stepOffset_ = offset < 0.0f ? 0.0f : offset; }
  // The gap the capsule keeps from what it touches.
  float skinWidth() const { return skinWidth_; }
  void SetSkinWidth(float width) { skinWidth_ = width < 0.0001f ? 0.0001f : width; }
  float minMoveDistance() const { return minMoveDistance_; }
  void SetMinMoveDistance(float distance) { minMoveDistance_ = distance < 0.0f ? 0.0f : distance; }

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  float slopeLimit_ = 45.0f;
  float stepOffset_ = 0.3f;
  float skinWidth_ = 0.02f;
  float minMoveDistance_ = 0.0f;
  bool grounded_ = false;
  int flags_ = None;
  Vector3 velocity_;
};

}  // namespace engine
