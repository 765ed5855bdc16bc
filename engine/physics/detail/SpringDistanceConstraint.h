#pragma once
// A one-row Bullet constraint for the spring joint: it acts only while the anchors' distance is outside
// [minDistance, maxDistance] and is solved as a soft constraint, which is an implicit spring: a stiff spring
// on a light body stays steady at the fixed step where an explicit force would blow up.
#include <btBulletDynamicsCommon.h>

namespace engine::detail {

class SpringDistanceConstraint final : public btTypedConstraint {
 public:
  SpringDistanceConstraint(btRigidBody& a, btRigidBody& b, const btVector3& pivotA, const btVector3& pivotB);

  float spring = 10.0f;
  float damper = 0.2f;
  float minDistance = 0.0f;
  float maxDistance = 0.0f;

  // The anchors' distance at the last solve.
  float distance() const { return distance_; }
  void SetPivots(const btVector3& pivotA, const btVector3& pivotB) {
    pivotA_ = pivotA;
    pivotB_ = pivotB;
  }

  void getInfo1(btConstraintInfo1* info) override;
  void getInfo2(btConstraintInfo2* info) override;
  void setParam(int, btScalar, int) override {}
  btScalar getParam(int, int) const override { return 0; }

 private:
  btVector3 pivotA_, pivotB_;
  btVector3 normal_{0, 1, 0};  // from A's anchor toward B's
  btVector3 armA_, armB_;      // from each centre of mass to its anchor, world space
  float error_ = 0;            // distance beyond the allowed range: > 0 stretched, < 0 squeezed
  float distance_ = 0;
};

}  // namespace engine::detail
