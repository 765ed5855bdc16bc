#pragma once
// Frame time: scaled and unscaled deltas, the fixed step, the time scale, and injectable clocks.
#include <chrono>
#include <cstdint>

namespace engine {

// A source of real time in seconds. The engine reads it once per frame; tests advance a manual one by hand.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual double Seconds() = 0;
};

class SteadyClock final : public Clock {
 public:
  double Seconds() override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  }
};

class ManualClock final : public Clock {
 public:
  double Seconds() override { return now_; }
  void Advance(double seconds) { now_ += seconds; }
  void Set(double seconds) { now_ = seconds; }

 private:
  double now_ = 0;
};

struct TimeState {
  static constexpr float kFixedDeltaTime = 0.02f;
  static constexpr float kMaximumDeltaTime = 0.333f;

  float timeScale = 1.0f;
  float deltaTime = 0;          // scaled, clamped to the maximum delta
  float unscaledDeltaTime = 0;  // real seconds since the last frame
  double time = 0;              // game seconds since start (stands still at time scale 0)
  double unscaledTime = 0;      // real seconds since start
  double fixedTime = 0;
  uint64_t frameCount = 0;
  bool inFixedStep = false;
  double fixedAccumulator = 0;
  double lastRealSeconds = -1;

  // Reads the clock and works out this frame's deltas.
  void BeginFrame(double realSeconds);
  // Takes one fixed step off the accumulator when a whole one is there.
  bool TakeFixedStep();
};

// Read-only view of the running engine's time, for components.
struct Time {
  static float deltaTime();          // the fixed step inside FixedUpdate
  static float unscaledDeltaTime();
  static float fixedDeltaTime() { return TimeState::kFixedDeltaTime; }
  static float timeScale();
  static void SetTimeScale(float scale);
  static float time();
  static double timeAsDouble();
  static float unscaledTime();
  static double realtimeSinceStartup();
  static uint64_t frameCount();
};

}  // namespace engine
