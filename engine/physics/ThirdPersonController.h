#pragma once
// Drives a CharacterController from a CharacterInput on the same object: move.x turns the character (and
// its camera target) at turnSpeed degrees per second, move.y walks it forward or back, sprint runs, jump
// jumps from the ground, and gravity pulls it down. Movement and rotation can be frozen (a boat carries the
// angler), the character can be placed at a pose, and a walking-permission callback can forbid walking while
// turning still works.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

class CharacterController;
class CharacterInput;

class ThirdPersonController final : public Component {
 public:
  ENGINE_TYPE_NAME("ThirdPersonController")
  void Visit(FieldVisitor& v) override;
  void Awake() override;
  void Update() override;

  // No walking, falling or jumping: the character stays where it is placed.
  bool freezeMovement() const { return freezeMovement_; }
  void SetFreezeMovement(bool freeze) { freezeMovement_ = freeze; }
  // Turning input is ignored; placing and the yaw setters still turn the character.
  bool freezeRotation() const { return freezeRotation_; }
  void SetFreezeRotation(bool freeze) { freezeRotation_ = freeze; }

  // Puts the character at a pose at once; its yaw becomes the rotation's and falling starts afresh.
  void Teleport(Vector3 position, Quaternion rotation);
  // Turns the character (and its camera target) to the rotation's yaw.
  void SetRotation(Quaternion rotation);
  // The yaw of the camera target in degrees; the character turns with it.
  float cameraTargetYaw() const { return yaw_; }
  void SetCameraTargetYaw(float degrees);

  // Asked before every walking step; false clears the forward and back input for that step.
  void SetWalkingPermission(std::function<bool()> canWalk) { canWalk_ = std::move(canWalk); }

  Transform* cameraTarget() const { return cameraTarget_.get(); }
  void SetCameraTarget(Transform* target) { cameraTarget_ = target; }
  CharacterInput* input() const;
  float verticalVelocity() const { return verticalVelocity_; }

  float moveSpeed = 2.0f;      // metres per second
  float sprintSpeed = 5.0f;
  float turnSpeed = 120.0f;    // degrees per second at full turning input
  float speedChangeRate = 10.0f;
  float jumpHeight = 1.2f;
  float gravity = -15.0f;
  float jumpTimeout = 0.3f;    // seconds on the ground before the next jump

 private:
  void ApplyYaw();
  Ref<Transform> cameraTarget_;
  Ref<CharacterInput> input_;
  Ref<CharacterController> controller_;
  std::function<bool()> canWalk_;
  bool freezeMovement_ = false;
  bool freezeRotation_ = false;
  float yaw_ = 0.0f;
  float speed_ = 0.0f;
  float verticalVelocity_ = 0.0f;
  float jumpTimeoutLeft_ = 0.0f;
};

}  // namespace engine
