/*
 * Draws many values from a seeded generator to check the bounds of each kind of range, then checks
 * that equal seeds give equal values.
 */
#include <gtest/gtest.h>

#include "engine/core/Random.h"

using namespace engine;

namespace {

TEST(RandomTest, RangesAndSeeding) {
  Random::InitState(7);
  bool sawMin = false, sawMax = false;
  for (int i = 0; i < 20000; ++i) {
    int r = Random::Range(0, 3);  // upper end excluded
    ASSERT_GE(r, 0);
    ASSERT_LT(r, 3);
    // Only three floats lie in this range, so 20000 draws are practically certain to hit both
    // ends.
    float f = Random::Range(1.0f, 1.0000002f);  // both ends included
    ASSERT_GE(f, 1.0f);
    ASSERT_LE(f, 1.0000002f);
    sawMin |= f == 1.0f;
    sawMax |= f == 1.0000002f;
    ASSERT_LE(Random::insideUnitSphere().SqrMagnitude(), 1.0f);
    ASSERT_LE(Random::insideUnitCircle().SqrMagnitude(), 1.0f);
  }
  EXPECT_TRUE(sawMin && sawMax);
  EXPECT_EQ(Random::Range(5, 5), 5);
  // An empty or reversed integer range returns its first argument.
  EXPECT_EQ(Random::Range(5, 2), 5);
  Random::InitState(42);
  float a = Random::value();
  Random::InitState(42);
  EXPECT_EQ(a, Random::value());
}

}  // namespace
