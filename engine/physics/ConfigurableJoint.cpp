/*
 * Stores the settings of a six-axis joint and reports changes through Joint::Changed. None of the
 * setters passes `reconnected`, so tuning an axis or a limit does not ask for a new locked pose.
 * Reading does, through Joint::Visit.
 */
#include "engine/physics/ConfigurableJoint.h"

#include <algorithm>
#include <cmath>

namespace engine {

void ConfigurableJoint::Visit(FieldVisitor& v) {
  Joint::Visit(v);
  static constexpr const char* kNames[6] = {"xMotion", "yMotion", "zMotion",
                                            "angularXMotion", "angularYMotion", "angularZMotion"};
  for (int i = 0; i < 6; ++i) {
    Field(v, kNames[i], motion_[i]);
    // Stored numbers can lie outside the enum: 7 becomes 2 (Free) and -1 becomes 0 (Locked).
    if (v.reading()) motion_[i] = static_cast<Motion>(std::clamp(static_cast<int>(motion_[i]), 0, 2));
  }
  Field(v, "linearLimit", linearLimit_);
  Field(v, "lowAngularXLimit", lowAngularXLimit_);
  Field(v, "highAngularXLimit", highAngularXLimit_);
  Field(v, "angularYLimit", angularYLimit_);
  Field(v, "angularZLimit", angularZLimit_);
  Field(v, "axis", axis_);
  Field(v, "secondaryAxis", secondaryAxis_);
  // Joint::Visit reported its change before these fields were read, so they need a report of their
  // own.
  if (v.reading()) Changed();
}

void ConfigurableJoint::SetMotion(int axis, Motion motion) {
  // A bad axis number is ignored, just as motion() answers Free for one.
  if (axis < 0 || axis > 5 || motion_[axis] == motion) return;
  motion_[axis] = motion;
  Changed();
}

void ConfigurableJoint::SetLinearLimit(float limit) {
  linearLimit_ = NonNegative(limit);
  Changed();
}

void ConfigurableJoint::SetAngularLimits(float lowX, float highX, float y, float z) {
  // Limits given the wrong way round are put in order: (30, -20) is kept as -20 to 30.
  lowAngularXLimit_ = std::min(lowX, highX);
  highAngularXLimit_ = std::max(lowX, highX);
  // The solver keeps the middle axis within a right angle either way.
  angularYLimit_ = std::clamp(std::fabs(y), 0.0f, 89.0f);
  angularZLimit_ = std::fabs(z);
  Changed();
}

void ConfigurableJoint::SetAxes(Vector3 axis, Vector3 secondaryAxis) {
  axis_ = axis;
  secondaryAxis_ = secondaryAxis;
  Changed();
}

}  // namespace engine
