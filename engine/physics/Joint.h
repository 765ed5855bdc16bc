#pragma once
// The base of the joints. A joint ties the Rigidbody on its own object to a connected body, or to a fixed
// point of the world when it has none. The connected body can be set and cleared at run time.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
namespace detail {
struct JointState;
class WorldImpl;
}

class Joint : public Component {
 public:
  void Visit(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

  Rigidbody* connectedBody() const;
  void SetConnectedBody(Rigidbody* body);
  // The tie point on this body, in its object's space.
  Vector3 anchor() const { return anchor_; }
  void SetAnchor(Vector3 anchor);
  // The tie point on the connected body in its object's space, or in world space without a body. When
  // autoConfigureConnectedAnchor is on (the default), it is worked out when the joint is made and whenever
  // its connected body or anchor changes, so that the two points meet where the bodies stand then.
  // A fixed or configurable joint holds the bodies' relative turn from those same moments.
  Vector3 connectedAnchor() const { return connectedAnchor_; }
  // Setting it by hand switches the automatic anchor off.
  void SetConnectedAnchor(Vector3 anchor);
  bool autoConfigureConnectedAnchor() const { return autoConfigureConnectedAnchor_; }
  void SetAutoConfigureConnectedAnchor(bool on);
  // Whether the two bodies still collide with each other.
  bool enableCollision() const { return enableCollision_; }
  void SetEnableCollision(bool on);

 protected:
  // A parameter moved; the simulated joint is set up again before the next step. `reconnected` takes the
  // bodies' relative pose afresh.
  void Changed(bool reconnected = false);
  void Retune();  // only the spring numbers moved: no new setup needed
  // Lengths and strengths below zero (or not numbers) read as zero.
  static float NonNegative(float x);

 private:
  friend class detail::WorldImpl;
  Ref<Rigidbody> connectedBody_;
  Vector3 anchor_;
  Vector3 connectedAnchor_;
  bool autoConfigureConnectedAnchor_ = true;
  bool enableCollision_ = false;
  PhysicsWorld* world_ = nullptr;
  detail::JointState* state_ = nullptr;
};

}  // namespace engine
