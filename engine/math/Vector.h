/*
 * Plain value types: components default to zero, operators return new values, and the compound
 * assignments change the vector in place. Small operations are inline here, while those with more
 * branching are defined in Vector.cpp. Length-based helpers build on SqrMagnitude, and the
 * interpolations clamp t to 0..1 unless their name says otherwise. Vector2 widens to Vector3
 * implicitly, but going to fewer components needs an explicit cast, so a component is not lost by
 * accident.
 */
#pragma once
// Two-, three- and four-component float vectors with the operations the game uses.
#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

struct Vector2 {
  float x = 0, y = 0;
  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  static constexpr Vector2 zero() { return {0, 0}; }
  static constexpr Vector2 one() { return {1, 1}; }
  static constexpr Vector2 up() { return {0, 1}; }
  static constexpr Vector2 right() { return {1, 0}; }
  // There is no range check: index 0 is x and any other value, even a negative one, reaches y.
  float& operator[](int i) { return i == 0 ? x : y; }
  float operator[](int i) const { return i == 0 ? x : y; }
  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  // Division by zero is not caught; it follows float rules and gives infinities or NaN.
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
  Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
  Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
  // Compares components exactly, without tolerance, so computed values that differ by one rounding
  // step are unequal.
  constexpr bool operator==(const Vector2&) const = default;
  // Skips the square root, which is enough for comparing lengths as long as the limit is squared
  // too.
  float SqrMagnitude() const { return x * x + y * y; }
  float Magnitude() const { return std::sqrt(SqrMagnitude()); }
  Vector2 Normalized() const {
    float m = Magnitude();
    // At or below a length of 1e-5 the direction is mostly noise, so the result is zero rather
    // than a unit vector. Callers must allow for a result of length 0.
    return m > 1e-5f ? *this / m : zero();
  }
  static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
  // Clamping t keeps the result between a and b: t = 1.5 gives the same point as t = 1.
  static Vector2 Lerp(Vector2 a, Vector2 b, float t) {
    t = Mathf::Clamp01(t);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }
  static Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
  static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDelta);
  // The caller keeps velocity between steps, one variable per damped value. maxSpeed is applied to
  // x and y separately, so it does not bound the combined length.
  static Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& velocity, float smoothTime, float deltaTime,
                            float maxSpeed = Mathf::Infinity);
};
// Lets the scalar stand on the left, as in 2 * v; the member operator covers only v * 2.
inline constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

struct Vector3 {
  float x = 0, y = 0, z = 0;
  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  // Deliberately not explicit, so a Vector2 can be passed wherever a Vector3 is taken; z becomes
  // 0.
  constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}
  static constexpr Vector3 zero() { return {0, 0, 0}; }
  static constexpr Vector3 one() { return {1, 1, 1}; }
  static constexpr Vector3 up() { return {0, 1, 0}; }
  static constexpr Vector3 down() { return {0, -1, 0}; }
  static constexpr Vector3 right() { return {1, 0, 0}; }
  static constexpr Vector3 left() { return {-1, 0, 0}; }
  static constexpr Vector3 forward() { return {0, 0, 1}; }
  static constexpr Vector3 back() { return {0, 0, -1}; }
  // Unchecked like the Vector2 version: everything other than 0 and 1 selects z.
  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  Vector3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
  constexpr bool operator==(const Vector3&) const = default;
  // Drops z, hence the explicit cast.
  explicit operator Vector2() const { return {x, y}; }
  float SqrMagnitude() const { return x * x + y * y + z * z; }
  float Magnitude() const { return std::sqrt(SqrMagnitude()); }
  // Uses the same 1e-5 cutoff as Vector2. Slerp depends on the zero result to recognise inputs
  // that span no plane.
  Vector3 Normalized() const {
    float m = Magnitude();
    return m > 1e-5f ? *this / m : zero();
  }
  static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Order matters, since swapping a and b negates the result. Right × up is (0,0,1), which is
  // forward; parallel inputs give zero.
  static Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
  static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
  // Leaves t as given, so values outside 0..1 extrapolate: from 0 to 10, t = 1.5 gives 15. Slerp
  // falls back to this after clamping t itself.
  static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
  }
  static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  // Works per component, so the result can be a corner that is neither input: (1,5,0) and (3,2,0)
  // give (1,2,0). fmin returns the other operand when one is NaN.
  static Vector3 Min(Vector3 a, Vector3 b) { return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)}; }
  static Vector3 Max(Vector3 a, Vector3 b) { return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)}; }
  static Vector3 Project(Vector3 v, Vector3 onNormal);
  // What remains of v after removing its part along the normal. A normal too short to project on
  // leaves v unchanged.
  static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal);
  // Unsigned angle in degrees between two directions.
  static float Angle(Vector3 from, Vector3 to);
  // Degrees from -180 to 180, with the sign taken from the side of axis the turn lies on. A turn
  // that has no component about axis counts as positive.
  static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
  static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta);
  // Only shortens: a vector within maxLength comes back unchanged, a longer one keeps its
  // direction.
  static Vector3 ClampMagnitude(Vector3 v, float maxLength);
  // Turns the direction at an even rate and blends the length linearly, so halfway between lengths
  // 2 and 4 the result has length 3. Near-zero, parallel or opposite inputs get a straight blend
  // instead.
  static Vector3 Slerp(Vector3 a, Vector3 b, float t);
  static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float deltaTime,
                            float maxSpeed = Mathf::Infinity);
  // Measures the distance between the points, not each component, and compares squares to avoid a
  // root. The tolerance is absolute, so large coordinates may need a wider one.
  static bool Approximately(Vector3 a, Vector3 b, float tolerance = 1e-5f) {
    return (a - b).SqrMagnitude() <= tolerance * tolerance;
  }
};
inline constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

struct Vector4 {
  float x = 0, y = 0, z = 0, w = 0;
  constexpr Vector4() = default;
  constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  // By the usual homogeneous convention, w = 1 marks a point that translation moves and w = 0 a
  // direction that it does not.
  constexpr Vector4(Vector3 v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}
  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
  constexpr Vector4 operator+(Vector4 o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
  constexpr Vector4 operator-(Vector4 o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
  constexpr Vector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
  constexpr bool operator==(const Vector4&) const = default;
  // Discards w without dividing by it; a perspective divide has to be done before this cast.
  explicit operator Vector3() const { return {x, y, z}; }
  static float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
};

// Integer pair with exact equality; as an aggregate it is built with braces, {3, 4}.
struct Vector2Int {
  int x = 0, y = 0;
  constexpr bool operator==(const Vector2Int&) const = default;
};

}  // namespace engine
