#pragma once
// A joint whose three linear and three angular axes are each locked, limited or free. The axes are the
// joint's frame: `axis` is x, `secondaryAxis` y, their cross product z, all in the body's object space.
// The bodies' relative pose when the joint is set up (or its connected body changes) is the locked pose.
#include "engine/physics/Joint.h"

namespace engine {

class ConfigurableJoint final : public Joint {
 public:
  enum class Motion { Locked = 0, Limited = 1, Free = 2 };

  ENGINE_TYPE_NAME("ConfigurableJoint")
  void Visit(FieldVisitor& v) override;

  Motion xMotion() const { return motion_[0]; }
  Motion yMotion() const { return motion_[1]; }
  Motion zMotion() const { return motion_[2]; }
  Motion angularXMotion() const { return motion_[3]; }
  Motion angularYMotion() const { return motion_[4]; }
  Motion angularZMotion() const { return motion_[5]; }
  void SetXMotion(Motion m) { SetMotion(0, m); }
  void SetYMotion(Motion m) { SetMotion(1, m); }
  void SetZMotion(Motion m) { SetMotion(2, m); }
  void SetAngularXMotion(Motion m) { SetMotion(3, m); }
  void SetAngularYMotion(Motion m) { SetMotion(4, m); }
  void SetAngularZMotion(Motion m) { SetMotion(5, m); }
  // Axis 0..2 linear x, y, z; 3..5 angular x, y, z.
  Motion motion(int axis) const { return axis >= 0 && axis < 6 ? motion_[axis] : Motion::Free; }
  void SetMotion(int axis, Motion motion);

  // Limited linear axes move at most this far from the locked pose either way (metres).
  float linearLimit() const { return linearLimit_; }
  void SetLinearLimit(float limit);
  // Limited angular axes, in degrees: x from low to high, y and z symmetric.
  float lowAngularXLimit() const { return lowAngularXLimit_; }
  float highAngularXLimit() const { return highAngularXLimit_; }
  float angularYLimit() const { return angularYLimit_; }
  float angularZLimit() const { return angularZLimit_; }
  void SetAngularLimits(float lowX, float highX, float y, float z);

  Vector3 axis() const { return axis_; }
  Vector3 secondaryAxis() const { return secondaryAxis_; }
  void SetAxes(Vector3 axis, Vector3 secondaryAxis);

 private:
  Motion motion_[6] = {Motion::Free, Motion::Free, Motion::Free, Motion::Free, Motion::Free, Motion::Free};
  float linearLimit_ = 0.0f;
  float lowAngularXLimit_ = 0.0f;
  float highAngularXLimit_ = 0.0f;
  float angularYLimit_ = 0.0f;
  float angularZLimit_ = 0.0f;
  Vector3 axis_{1, 0, 0};
  Vector3 secondaryAxis_{0, 1, 0};
};

}  // namespace engine
