/*
 * Stores keys sorted by time, with no two at the same time, and interpolates between them. AddKey,
 * MoveKey and SetKeys keep that order, and Evaluate and MakeLinear depend on it for the binary
 * search and for dividing by the gap between neighbours. Loaded keys pass through SetKeys too, so
 * stored data meets the same rule.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine::anim {

void Keyframe::Visit(FieldVisitor& v) {
  Field(v, "time", time);
  Field(v, "value", value);
  Field(v, "inTangent", inTangent);
  Field(v, "outTangent", outTangent);
}

// If both times are equal the second key is refused, leaving a constant v0.
AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  AnimationCurve c;
  c.AddKey(t0, v0);
  c.AddKey(t1, v1);
  c.MakeLinear();
  return c;
}

int AnimationCurve::AddKey(Keyframe key) {
  if (!std::isfinite(key.time)) return -1;
  auto it = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                             [](const Keyframe& k, float t) { return k.time < t; });
  if (it != keys_.end() && it->time == key.time) return -1;
  it = keys_.insert(it, key);
  return static_cast<int>(it - keys_.begin());
}

int AnimationCurve::MoveKey(int index, Keyframe key) {
  if (index < 0 || static_cast<size_t>(index) >= keys_.size()) return -1;
  // Clashes are ruled out before the erase, so AddKey can then fail only on a time that is not
  // finite. With keys at 0, 1 and 2, moving the first to 1.5 returns index 1.
  for (size_t i = 0; i < keys_.size(); ++i)
    if (static_cast<int>(i) != index && keys_[i].time == key.time) return -1;
  Keyframe old = keys_[static_cast<size_t>(index)];
  keys_.erase(keys_.begin() + index);
  int at = AddKey(key);
  if (at < 0) AddKey(old);  // a time that is not finite: keep what was there
  return at;
}

void AnimationCurve::RemoveKey(int index) {
  if (index < 0 || static_cast<size_t>(index) >= keys_.size()) return;
  keys_.erase(keys_.begin() + index);
}

bool AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
  // Stable, so of two keys at one time the one listed first is the one kept.
  std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
  std::vector<Keyframe> kept;
  kept.reserve(keys.size());
  bool all = true;
  for (const Keyframe& k : keys) {
    if (!std::isfinite(k.time) || (!kept.empty() && kept.back().time == k.time)) {
      all = false;
      continue;
    }
    kept.push_back(k);
  }
  if (!all) Log::Dev("a curve was given keys at the same time (or at no real time); the later ones were left out");
  keys_ = std::move(kept);
  return all;
}

// Keys (0, 0) and (2, 6) get a slope of 3 on the sides facing each other. The outer slopes of the
// end keys are 0, and Evaluate does not use them.
void AnimationCurve::MakeLinear() {
  for (size_t i = 0; i < keys_.size(); ++i) {
    Keyframe& k = keys_[i];
    k.inTangent = i == 0 ? 0.0f : (k.value - keys_[i - 1].value) / (k.time - keys_[i - 1].time);
    k.outTangent = i + 1 == keys_.size() ? 0.0f : (keys_[i + 1].value - k.value) / (keys_[i + 1].time - k.time);
  }
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0.0f;
  // NaN fails both range tests below and would send the search past the last key.
  if (std::isnan(time)) return keys_.front().value;
  if (time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  // The range tests leave a time strictly between the end keys, so both hi and the key before it
  // exist.
  auto hi = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& b = *hi;
  const Keyframe& a = *(hi - 1);
  float dt = b.time - a.time;
  // An infinite slope on either side makes the segment a step that holds the left value.
  if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
  float s = (time - a.time) / dt;
  float s2 = s * s, s3 = s2 * s;
  // Slopes are per unit of time while s runs from 0 to 1, hence the factor dt. For (0, 0) and (2,
  // 6) with slopes of 3, time 1 gives 0.75 + 3 - 0.75 = 3.
  float h00 = 2 * s3 - 3 * s2 + 1;
  float h10 = s3 - 2 * s2 + s;
  float h01 = -2 * s3 + 3 * s2;
  float h11 = s3 - s2;
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

void AnimationCurve::Visit(FieldVisitor& v) {
  std::vector<Keyframe> k = keys_;
  Field(v, "keys", k);
  if (v.reading()) SetKeys(std::move(k));
}

}  // namespace engine::anim
