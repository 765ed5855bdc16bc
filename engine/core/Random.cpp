/*
 * Draws all random values from one shared generator state, which starts from a fixed seed until
 * InitState replaces it. Every helper advances that state, so an added or removed draw shifts all
 * later results. The state has no lock.
 */
#include "engine/core/Random.h"

#include <cmath>

namespace engine {

namespace {
// xoshiro256** seeded through splitmix64.
struct State {
  uint64_t s[4];
  State() { Seed(0x5EEDF15ull); }
  // Spreads one seed over four differing words, since an all-zero state would make Next return
  // zero forever.
  void Seed(uint64_t seed) {
    for (auto& x : s) {
      seed += 0x9E3779B97F4A7C15ull;
      uint64_t z = seed;
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
      x = z ^ (z >> 31);
    }
  }
  static uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  uint64_t Next() {
    uint64_t result = rotl(s[1] * 5, 7) * 9;
    uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = rotl(s[3], 45);
    return result;
  }
};
State& state() {
  static State st;
  return st;
}
// 24 random bits over 2^24 - 1 gives every value of [0, 1] including both ends.
float Unit() { return static_cast<float>(state().Next() >> 40) / 16777215.0f; }
}  // namespace

void Random::InitState(uint64_t seed) { state().Seed(seed); }
uint64_t Random::NextBits() { return state().Next(); }
float Random::value() { return Unit(); }

float Random::Range(float min, float max) {
  float r = min + (max - min) * Unit();
  // Rounding must not step outside the ends.
  if (min <= max) return r < min ? min : (r > max ? max : r);
  // Reversed ends: Range(5, 2) stays within 2 to 5.
  return r > min ? min : (r < max ? max : r);
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // Widened to 64 bits because max - min can overflow an int.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  // Rejection keeps the draw even over the range.
  uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  // The limit is a multiple of span, so each remainder is equally likely. For span 6 the limit is
  // UINT64_MAX - 3.
  uint64_t x;
  do x = state().Next();
  while (x >= limit);
  return static_cast<int>(min + static_cast<int64_t>(x % span));
}

Vector3 Random::insideUnitSphere() {
  for (;;) {
    // Braces fix the draw order as x, y, z. Points of the cube outside the sphere are redrawn,
    // which keeps the density even.
    Vector3 v{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (v.SqrMagnitude() <= 1.0f) return v;
  }
}

Vector3 Random::onUnitSphere() {
  for (;;) {
    Vector3 v = insideUnitSphere();
    float m = v.Magnitude();
    // Redraws vectors too short to divide by reliably.
    if (m > 1e-3f) return v / m;
  }
}

Vector2 Random::insideUnitCircle() {
  for (;;) {
    Vector2 v{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (v.SqrMagnitude() <= 1.0f) return v;
  }
}

Quaternion Random::rotation() {
  return Quaternion::Euler(Range(0.0f, 360.0f), Range(0.0f, 360.0f), Range(0.0f, 360.0f));
}

}  // namespace engine
