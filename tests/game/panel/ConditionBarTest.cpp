// The band rule of every condition bar, and the keep net's capacity bands read from the other end.
#include <gtest/gtest.h>

#include "game/panel/ConditionBar.h"

namespace {

TEST(ConditionBarTest, AValueTakesTheHighestBandItIsStrictlyAbove) {
  struct Case {
    float value;
    size_t colours;
    int band;
  };
  const Case cases[] = {
      {0.34f, 3, 1}, {0.33f, 3, 0}, {1.0f / 3.0f, 3, 0}, {0.67f, 3, 2}, {1, 3, 2},
      {0.01f, 3, 0}, {0, 3, -1},    {-0.2f, 3, -1},      {0.5f, 0, -1}, {0.9f, 1, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ConditionBar::BandIndex(c.value, c.colours), c.band) << c.value;
}

TEST(ConditionBarTest, AFullerKeepNetTakesALowerColour) {
  // A 10 kg net with four colours.
  EXPECT_EQ(ConditionBar::CapacityBandIndex(2.5f, 10, 4), 3);
  EXPECT_EQ(ConditionBar::CapacityBandIndex(7.6f, 10, 4), 0);
  EXPECT_EQ(ConditionBar::CapacityBandIndex(5.0f, 10, 4), 2);
  EXPECT_EQ(ConditionBar::CapacityBandIndex(0, 10, 4), -1);
}

}  // namespace
