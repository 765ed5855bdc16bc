/*
 * Turns vectors, colours, rotations and bool lists into a FieldVisitor's array calls. One body
 * serves both directions, since the visitor fills or takes the values by reference. An array read
 * with fewer numbers than a vector has components leaves the remaining ones as they were.
 */
#include "engine/core/Fields.h"

namespace engine {

void FieldVisitor::Value(FieldKey, ObjectRefField&) {}

namespace {
template <size_t N>
void Components(FieldVisitor& v, FieldKey k, float* c) {
  // Small vectors are written as arrays of numbers: [x, y, z].
  size_t n = N;
  if (!v.BeginArray(k, n)) return;
  for (size_t i = 0; i < N && i < n; ++i) v.Value(FieldKey::Index(i), c[i]);
  v.EndArray();
}
}  // namespace

void Field(FieldVisitor& v, FieldKey k, Vector2& x) { Components<2>(v, k, &x.x); }
void Field(FieldVisitor& v, FieldKey k, Vector3& x) { Components<3>(v, k, &x.x); }
void Field(FieldVisitor& v, FieldKey k, Vector4& x) { Components<4>(v, k, &x.x); }
void Field(FieldVisitor& v, FieldKey k, Color& x) {
  size_t n = 4;
  if (!v.BeginArray(k, n)) return;
  float* c = &x.r;
  for (size_t i = 0; i < 4 && i < n; ++i) v.Value(FieldKey::Index(i), c[i]);
  // A colour read from three numbers is opaque: [1, 0, 0] sets alpha to 1, whatever it was before.
  if (v.reading() && n == 3) x.a = 1.0f;
  v.EndArray();
}

void Field(FieldVisitor& v, FieldKey k, Quaternion& x) {
  // Authored and stored as Euler angles in degrees: [x, y, z].
  Vector3 e = x.EulerAngles();
  Field(v, k, e);
  // When the member is absent, e still holds the current angles, so the rotation is rebuilt from
  // them.
  if (v.reading()) x = Quaternion::Euler(e);
}

void Field(FieldVisitor& v, FieldKey k, std::vector<bool>& list) {
  size_t n = list.size();
  if (!v.BeginArray(k, n)) return;
  if (v.reading()) list.assign(n, false);
  for (size_t i = 0; i < n; ++i) {
    bool b = list[i];
    v.Value(FieldKey::Index(i), b);
    list[i] = b;
  }
  v.EndArray();
}

}  // namespace engine
