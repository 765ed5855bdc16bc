/*
 * Turns input into a yaw, a walking speed and a vertical speed, and gives the controller one
 * combined move per frame. yaw_ is the master heading: Update, Teleport and the yaw setters change
 * it, and ApplyYaw writes it to the character and the camera target. Update turns first, so
 * walking follows the new heading, then settles jump and gravity before moving.
 */
#include "engine/physics/ThirdPersonController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/RefField.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/CharacterInput.h"

namespace engine {

namespace {
// Ground contact is held with a small downward speed so the next move still finds the ground.
constexpr float kGroundedSpeed = -2.0f;
constexpr float kTerminalSpeed = -53.0f;
}  // namespace

void ThirdPersonController::Visit(FieldVisitor& v) {
  Field(v, "cameraTarget", cameraTarget_);
  Field(v, "moveSpeed", moveSpeed);
  Field(v, "sprintSpeed", sprintSpeed);
  Field(v, "turnSpeed", turnSpeed);
  Field(v, "speedChangeRate", speedChangeRate);
  Field(v, "jumpHeight", jumpHeight);
  Field(v, "gravity", gravity);
  Field(v, "jumpTimeout", jumpTimeout);
}

void ThirdPersonController::Awake() {
  controller_ = gameObject()->GetComponent<CharacterController>();
  input_ = gameObject()->GetComponent<CharacterInput>();
  yaw_ = transform()->eulerAngles().y;
}

CharacterInput* ThirdPersonController::input() const {
  if (CharacterInput* i = input_.get()) return i;
  // Covers an input component added after Awake, or a call made before it.
  return gameObject() ? gameObject()->GetComponent<CharacterInput>() : nullptr;
}

void ThirdPersonController::ApplyYaw() {
  Quaternion q = Quaternion::Euler(0.0f, yaw_, 0.0f);
  transform()->SetRotation(q);
  if (Transform* target = cameraTarget_.get()) {
    Vector3 e = target->eulerAngles();
    // The target keeps its own pitch; its yaw is replaced and its roll cleared.
    target->SetRotation(Quaternion::Euler(e.x, yaw_, 0.0f));
  }
}

void ThirdPersonController::Teleport(Vector3 position, Quaternion rotation) {
  yaw_ = rotation.EulerAngles().y;
  verticalVelocity_ = 0.0f;
  speed_ = 0.0f;
  if (CharacterController* cc = controller_.get()) cc->Place(position);
  else transform()->SetPosition(position);
  ApplyYaw();
}

void ThirdPersonController::SetRotation(Quaternion rotation) {
  yaw_ = rotation.EulerAngles().y;
  ApplyYaw();
}

void ThirdPersonController::SetCameraTargetYaw(float degrees) {
  // A NaN or infinity would stay in yaw_ and spoil each later turn.
  if (!std::isfinite(degrees)) return;
  yaw_ = Mathf::Repeat(degrees, 360.0f);
  ApplyYaw();
}

void ThirdPersonController::Update() {
  CharacterController* cc = controller_.get();
  if (!cc) {
    controller_ = gameObject()->GetComponent<CharacterController>();
    cc = controller_.get();
  }
  float dt = Time::deltaTime();
  CharacterInput* in = input();
  Vector2 move = in ? in->move : Vector2::zero();
  move.x = Mathf::Clamp(move.x, -1.0f, 1.0f);
  move.y = Mathf::Clamp(move.y, -1.0f, 1.0f);
  if (canWalk_ && !canWalk_()) move.y = 0.0f;

  if (!freezeRotation_ && move.x != 0.0f) yaw_ = Mathf::Repeat(yaw_ + move.x * turnSpeed * dt, 360.0f);
  // Runs even when movement or rotation is frozen, so a rotation written straight to the transform
  // is overwritten; use SetRotation instead.
  ApplyYaw();
  if (freezeMovement_ || !cc || dt <= 0.0f) return;

  if (cc->isGrounded()) {
    // Only a falling speed is reset, so a jump's upward speed survives if the ground is still
    // reported.
    if (verticalVelocity_ < 0.0f) verticalVelocity_ = kGroundedSpeed;
    if (in && in->jump && jumpTimeoutLeft_ <= 0.0f) {
      // The launch speed that just reaches jumpHeight, v = sqrt(2gh): 1.2 x -2 x -15 = 36 gives 6
      // m/s. Gravity must be negative for the root to exist.
      verticalVelocity_ = std::sqrt(jumpHeight * -2.0f * gravity);
      in->jump = false;
      jumpTimeoutLeft_ = jumpTimeout;
    }
    // Counts down only on the ground, so time in the air does not shorten the wait.
    jumpTimeoutLeft_ = std::max(jumpTimeoutLeft_ - dt, 0.0f);
  } else if (in) {
    // A jump asked for in the air is dropped rather than kept for the landing.
    in->jump = false;
  }
  // The limit is tested before adding, so the speed can pass it by up to one frame's gravity.
  if (verticalVelocity_ > kTerminalSpeed) verticalVelocity_ += gravity * dt;

  float target = move.y * (in && in->sprint ? sprintSpeed : moveSpeed);
  // The rate grows with the target: at the defaults both walking (2 m/s at 20 m/s²) and sprinting
  // (5 at 50) take 0.1 s from rest. The floor of 1 keeps the rate above zero for a target of 0, so
  // the character can stop.
  speed_ = Mathf::MoveTowards(speed_, target, speedChangeRate * std::fmax(std::fabs(target), 1.0f) * dt);
  Vector3 forward = transform()->forward();
  // Flattened and normalized so that walking adds no height and keeps its full speed.
  forward.y = 0.0f;
  forward = forward.Normalized();
  cc->Move(forward * (speed_ * dt) + Vector3::up() * (verticalVelocity_ * dt));
  // The move may have just landed, so the fall speed is dropped now and not carried into the next
  // frame.
  if (cc->isGrounded() && verticalVelocity_ < 0.0f) verticalVelocity_ = kGroundedSpeed;
}

}  // namespace engine
