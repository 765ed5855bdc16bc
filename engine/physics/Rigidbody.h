#pragma once
// A simulated body. Colliders on its object and on its children (down to the next body) are its shape.
// A dynamic body moves its transform after every physics step; a kinematic body follows its transform, so a
// kinematic body parented to a moving hand moves with the hand and pushes what it meets.
#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

class PhysicsWorld;
namespace detail {
struct BodyState;
class WorldImpl;
}

class Rigidbody final : public Component {
 public:
  enum class ForceMode {
    Force,           // newtons, spread over the step
    Acceleration,    // metres per second squared, whatever the mass
    Impulse,         // newton-seconds, at once
    VelocityChange,  // metres per second, at once, whatever the mass
  };
  // Axes the simulation may not move or turn the body along.
  enum Constraints : int {
    None = 0,
    FreezePositionX = 2, FreezePositionY = 4, FreezePositionZ = 8,
    FreezeRotationX = 16, FreezeRotationY = 32, FreezeRotationZ = 64,
    FreezePosition = 14, FreezeRotation = 112, FreezeAll = 126,
  };

  ENGINE_TYPE_NAME("Rigidbody")
  void Visit(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

  float mass() const { return mass_; }
  void SetMass(float mass);
  // Linear and angular drag: each step the velocity is divided by (1 + step x drag).
  float drag() const { return drag_; }
  void SetDrag(float drag) { drag_ = drag < 0.0f ? 0.0f : drag; }
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag) { angularDrag_ = drag < 0.0f ? 0.0f : drag; }
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool use);
  bool isKinematic() const { return isKinematic_; }
  void SetKinematic(bool kinematic);
  // The game's bodies are small and light; a sleeping float or line end would freeze in place, so bodies
  // stay awake unless this is switched on.
  bool canSleep() const { return canSleep_; }
  void SetCanSleep(bool canSleep);
  int constraints() const { return constraints_; }
  void SetConstraints(int constraints);

  // World-space velocity; for a kinematic body the velocity its transform moved at in the last step.
  Vector3 velocity() const;
  void SetVelocity(Vector3 velocity);
  // Radians per second about the world axes.
  Vector3 angularVelocity() const;
  void SetAngularVelocity(Vector3 angularVelocity);

  // Forces gather until the next physics step; kinematic bodies ignore them.
  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);

  // The pose as simulated (the transform's pose once the step has written it back).
  Vector3 position() const;
  Quaternion rotation() const;
  // Places the body (and its transform); a kinematic body travels there in the next step and pushes on the way.
  void MovePosition(Vector3 position);
  void MoveRotation(Quaternion rotation);

  bool IsSleeping() const;
  void WakeUp();

 private:
  friend class detail::WorldImpl;
  void Changed();  // mass, switches or constraints moved: the simulated body is set up again

  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  bool canSleep_ = false;
  int constraints_ = None;
  Vector3 pendingVelocity_;  // set before the body joined the world
  Vector3 pendingAngularVelocity_;
  PhysicsWorld* world_ = nullptr;
  detail::BodyState* state_ = nullptr;
};

}  // namespace engine
