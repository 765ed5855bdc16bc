/*
 * Holds the two longer scalar helpers: a damped spring step whose velocity the caller keeps
 * between calls, and decimal rounding.
 */
#include "engine/math/Mathf.h"

#include <algorithm>

namespace engine {

float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                        float maxSpeed) {
  // A floor on smoothTime keeps omega finite when the caller passes 0.
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  // A cheap approximation of e^-x: x = 1 gives about 0.368.
  float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float originalTo = target;
  float maxChange = maxSpeed * smoothTime;
  // Limiting the distance limits the speed. The target is then moved to match, and originalTo
  // keeps the real one for the overshoot test.
  change = Clamp(change, -maxChange, maxChange);
  target = current - change;
  float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * exp;
  float output = target + (change + temp) * exp;
  // Never overshoot the target.
  if ((originalTo - current > 0.0f) == (output > originalTo)) {
    output = originalTo;
    velocity = (output - originalTo) / deltaTime;
  }
  return output;
}

float Mathf::RoundToDecimals(float v, int decimals) {
  if (!std::isfinite(v)) return v;
  // A negative count rounds to whole numbers.
  decimals = Clamp(decimals, 0, 9);
  // Everything in single precision: scale, round halves to even, scale back.
  float scale = 1.0f;
  for (int i = 0; i < decimals; ++i) scale *= 10.0f;
  float scaled = v * scale;
  return std::nearbyint(scaled) / scale;
}

}  // namespace engine
