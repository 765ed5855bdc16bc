#include "engine/physics/detail/SpringDistanceConstraint.h"

namespace engine::detail {

SpringDistanceConstraint::SpringDistanceConstraint(btRigidBody& a, btRigidBody& b, const btVector3& pivotA,
                                                   const btVector3& pivotB)
    : btTypedConstraint(D6_SPRING_CONSTRAINT_TYPE, a, b), pivotA_(pivotA), pivotB_(pivotB) {}

void SpringDistanceConstraint::getInfo1(btConstraintInfo1* info) {
  info->m_numConstraintRows = 0;
  info->nub = 0;
  const btTransform& ta = m_rbA.getCenterOfMassTransform();
  const btTransform& tb = m_rbB.getCenterOfMassTransform();
  btVector3 pa = ta * pivotA_;
  btVector3 pb = tb * pivotB_;
  btVector3 d = pb - pa;
  distance_ = d.length();
  error_ = 0;
  if (distance_ > maxDistance) {
    error_ = distance_ - maxDistance;
  } else if (distance_ < minDistance) {
    error_ = distance_ - minDistance;
  }
  // Inside the range, or anchors on top of each other (no direction to push along): no force at all.
  if (error_ == 0.0f || distance_ < 1e-6f) return;
  if (!(spring > 0.0f) && !(damper > 0.0f)) return;
  normal_ = d / distance_;
  armA_ = pa - ta.getOrigin();
  armB_ = pb - tb.getOrigin();
  info->m_numConstraintRows = 1;
}

void SpringDistanceConstraint::getInfo2(btConstraintInfo2* info) {
  btVector3 crossA = armA_.cross(normal_);
  btVector3 crossB = armB_.cross(normal_);
  for (int i = 0; i < 3; ++i) {
    info->m_J1linearAxis[i] = normal_[i];
    info->m_J1angularAxis[i] = crossA[i];
    info->m_J2linearAxis[i] = -normal_[i];
    info->m_J2angularAxis[i] = -crossB[i];
  }
  // Inverse effective mass of the row: how fast an impulse along it changes the stretching speed.
  btScalar inverseMass = m_rbA.getInvMass() + crossA.dot(m_rbA.getInvInertiaTensorWorld() * crossA) +
                         m_rbB.getInvMass() + crossB.dot(m_rbB.getInvInertiaTensorWorld() * crossB);
  btScalar h = info->fps > 0 ? btScalar(1) / info->fps : btScalar(0.02);
  btScalar k = spring > 0.0f ? spring : 0.0f;
  btScalar c = damper > 0.0f ? damper : 0.0f;
  // Implicit Euler of a spring-damper, written as a soft constraint: the error is corrected at
  // h k / (c + h k) per step and the row gives way by 1 / (h (c + h k)) per unit of impulse. The solver
  // counts its mixing term per unit of effective mass, hence the scaling by the inverse mass.
  btScalar softness = h * (c + h * k);
  btScalar erp = softness > 0 ? h * k / (c + h * k) : 0;
  info->m_constraintError[0] = info->fps * erp * error_;
  info->cfm[0] = (softness > 0 && inverseMass > 0) ? btScalar(1) / (inverseMass * softness) : 0;
  if (error_ > 0) {
    info->m_lowerLimit[0] = 0;  // stretched: it only pulls
    info->m_upperLimit[0] = SIMD_INFINITY;
  } else {
    info->m_lowerLimit[0] = -SIMD_INFINITY;  // squeezed: it only pushes
    info->m_upperLimit[0] = 0;
  }
}

}  // namespace engine::detail
