#include "engine/core/Time.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

void TimeState::BeginFrame(double realSeconds) {
  double raw = lastRealSeconds < 0 ? 0.0 : std::max(0.0, realSeconds - lastRealSeconds);
  lastRealSeconds = realSeconds;
  unscaledDeltaTime = static_cast<float>(raw);
  unscaledTime += raw;
  // A long stall (a breakpoint, a slow load) counts as at most a third of a second of game time.
  float clamped = std::min(static_cast<float>(raw), kMaximumDeltaTime);
  deltaTime = clamped * timeScale;
  time += deltaTime;
  fixedAccumulator += deltaTime;
  ++frameCount;
}

bool TimeState::TakeFixedStep() {
  // A small tolerance keeps 0.02 + 0.02 + ... from missing a step to rounding.
  if (fixedAccumulator + 1e-7 < kFixedDeltaTime) return false;
  fixedAccumulator -= kFixedDeltaTime;
  fixedTime += kFixedDeltaTime;
  return true;
}

namespace {
TimeState& T() { return Engine::Get().time(); }
}  // namespace

float Time::deltaTime() {
  auto& t = T();
  return t.inFixedStep ? TimeState::kFixedDeltaTime : t.deltaTime;
}
float Time::unscaledDeltaTime() { return T().unscaledDeltaTime; }
float Time::timeScale() { return T().timeScale; }
void Time::SetTimeScale(float scale) { T().timeScale = std::max(0.0f, scale); }
float Time::time() {
  auto& t = T();
  return static_cast<float>(t.inFixedStep ? t.fixedTime : t.time);
}
double Time::timeAsDouble() { return T().time; }
float Time::unscaledTime() { return static_cast<float>(T().unscaledTime); }
double Time::realtimeSinceStartup() { return T().unscaledTime; }
uint64_t Time::frameCount() { return T().frameCount; }

}  // namespace engine
