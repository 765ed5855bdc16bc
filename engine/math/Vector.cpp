/*
 * Holds the vector operations that need branches, roots or trigonometry: stepping, projection,
 * angles, length limits and easing. They keep no state; SmoothDamp instead works on a velocity
 * owned by the caller, who passes the same variable in again on the next step. Zero-length input
 * is caught before each division, so it yields a fallback value instead of NaN.
 */
#include "engine/math/Vector.h"

#include <algorithm>

namespace engine {

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDelta) {
  Vector2 d = target - current;
  float dist = d.Magnitude();
  // Returning the target itself within the last step prevents overshoot and lets callers test
  // arrival with ==. From (0,0) to (3,4) the distance is 5, so a maxDelta of 2 gives (1.2, 1.6).
  if (dist <= maxDelta || dist == 0.0f) return target;
  return current + d / dist * maxDelta;
}

Vector2 Vector2::SmoothDamp(Vector2 current, Vector2 target, Vector2& velocity, float smoothTime, float deltaTime,
                            float maxSpeed) {
  return {Mathf::SmoothDamp(current.x, target.x, velocity.x, smoothTime, deltaTime, maxSpeed),
          Mathf::SmoothDamp(current.y, target.y, velocity.y, smoothTime, deltaTime, maxSpeed)};
}

Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
  float sqr = onNormal.SqrMagnitude();
  if (sqr < Mathf::Epsilon) return zero();
  // Dividing by the squared length means onNormal need not be unit length: (2,3,0) onto (0,2,0) is
  // 6 / 4 = 1.5 times the normal, (0,3,0).
  return onNormal * (Dot(v, onNormal) / sqr);
}

Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 planeNormal) { return v - Project(v, planeNormal); }

float Vector3::Angle(Vector3 from, Vector3 to) {
  float denom = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
  if (denom < 1e-15f) return 0.0f;
  // Rounding can push the cosine slightly past 1, where acos returns NaN.
  float c = std::clamp(Dot(from, to) / denom, -1.0f, 1.0f);
  return std::acos(c) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
  float a = Angle(from, to);
  // The sign tells which side of the axis the turn is on: right to up gives a cross product of
  // (0,0,1), so +90 about forward and -90 about back.
  float s = Dot(axis, Cross(from, to));
  return s < 0.0f ? -a : a;
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
  Vector3 d = target - current;
  float dist = d.Magnitude();
  if (dist <= maxDelta || dist == 0.0f) return target;
  return current + d / dist * maxDelta;
}

Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
  float sqr = v.SqrMagnitude();
  if (sqr > maxLength * maxLength) return v * (maxLength / std::sqrt(sqr));
  return v;
}

Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) {
  t = Mathf::Clamp01(t);
  float ma = a.Magnitude(), mb = b.Magnitude();
  if (ma < 1e-6f || mb < 1e-6f) return LerpUnclamped(a, b, t);
  Vector3 na = a / ma, nb = b / mb;
  float dot = std::clamp(Dot(na, nb), -1.0f, 1.0f);
  float theta = std::acos(dot) * t;
  // The unit direction at right angles to na in the plane of both inputs. Parallel or opposite
  // inputs leave nothing here, Normalized returns zero, and the straight blend takes over.
  Vector3 rel = (nb - na * dot).Normalized();
  if (rel.SqrMagnitude() < 1e-12f) return LerpUnclamped(a, b, t);
  Vector3 dir = na * std::cos(theta) + rel * std::sin(theta);
  return dir * (ma + (mb - ma) * t);
}

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float deltaTime,
                            float maxSpeed) {
  return {Mathf::SmoothDamp(current.x, target.x, velocity.x, smoothTime, deltaTime, maxSpeed),
          Mathf::SmoothDamp(current.y, target.y, velocity.y, smoothTime, deltaTime, maxSpeed),
          Mathf::SmoothDamp(current.z, target.z, velocity.z, smoothTime, deltaTime, maxSpeed)};
}

}  // namespace engine
