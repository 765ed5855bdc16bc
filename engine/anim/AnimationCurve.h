#pragma once
// A value curve: keys of time, value and the slopes on either side, evaluated as cubic Hermite segments.
// Two keys never share a time; outside its keys the curve holds the first and the last value.
#include <vector>

#include "engine/core/Fields.h"

namespace engine::anim {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;   // slope arriving at the key, value per unit of time
  float outTangent = 0;  // slope leaving the key
  Keyframe() = default;
  Keyframe(float t, float v, float in = 0, float out = 0) : time(t), value(v), inTangent(in), outTangent(out) {}
  bool operator==(const Keyframe&) const = default;
  void Visit(FieldVisitor& v);
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  // Keys in any order; a key at a time already taken is left out (see SetKeys).
  explicit AnimationCurve(std::vector<Keyframe> keys) { SetKeys(std::move(keys)); }
  // A straight segment from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);

  // Inserts the key in time order and returns its index; -1, with the curve unchanged, when a key already
  // sits at that time.
  int AddKey(Keyframe key);
  int AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }
  // Replaces the key at `index` and returns its new index; -1, with the curve unchanged, when the index is
  // out of range or another key already sits at the new time.
  int MoveKey(int index, Keyframe key);
  void RemoveKey(int index);
  // Replaces every key at once. Keys are sorted by time; a key whose time an earlier key of the list already
  // took is left out, as AddKey would refuse it. Returns false when any key was left out.
  bool SetKeys(std::vector<Keyframe> keys);
  const std::vector<Keyframe>& keys() const { return keys_; }
  size_t length() const { return keys_.size(); }
  const Keyframe& operator[](size_t i) const { return keys_[i]; }

  // Every slope set to the straight line toward its neighbours, so the curve interpolates linearly.
  void MakeLinear();

  // An empty curve gives 0; a time outside the keys gives the nearest end key's value.
  float Evaluate(float time) const;

  void Visit(FieldVisitor& v);

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace engine::anim
