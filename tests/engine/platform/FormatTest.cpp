/*
 * Turns numbers into text and compares the result with exact strings, which pins down digit
 * choice, rounding and special values. Tables drive the float formatting and the numeric rounding,
 * and a few direct calls cover doubles. The text formatters send halves away from zero while
 * RoundToDecimalPlaces sends them to the even neighbour, so one can't replace the other.
 */
#include "engine/platform/Format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Log.h"

namespace {

using engine::Format;

// An F format fixes the number of decimals, while the empty format gives a short general text. A
// float holds 123456789 as 123456792: F0 prints that stored value, the general form prints
// 123456790.
TEST(FormatTest, FixedPointTexts) {
  struct Case {
    float value;
    const char* format;
    const char* text;
  };
  const Case cases[] = {
      {2.2046f, "F2", "2.20"},          // 1 kg in pounds
      {15.0f, "F0", "15"},
      {0.015f * 1000.0f, "F0", "15"},   // 0.015 kg in grams, as the float product comes out
      {0.015f * 1000.0f * 0.035274f, "F2", "0.53"},
      {50.0f * 0.3937f, "F1", "19.7"},
      {2.0f * 39.37f, "F1", "78.7"},
      {50.0f * 0.0328f, "F1", "1.6"},
      {2.205f, "F2", "2.21"},           // rounded from the digits it reads as, half away from zero
      {-2.205f, "F2", "-2.21"},
      {0.125f, "F2", "0.13"},
      {2.5f, "F0", "3"},
      {0.5f, "F0", "1"},
      {-0.5f, "F0", "-1"},
      {9.999f, "F2", "10.00"},
      {99.96f, "F1", "100.0"},
      {-0.001f, "F2", "0.00"},          // no negative zero
      {-0.0f, "F1", "0.0"},
      {1e-7f, "F2", "0.00"},
      {123456789.0f, "F0", "123456792"},
      {3.0f, "F", "3.00"},
      {0.5f, "#.00", ".50"},
      {12.345f, "#.00", "12.35"},
      {0.0f, "#.00", ".00"},
      {-0.5f, "#.00", "-.50"},
      {1.0f, "#.00", "1.00"},
      {10.0f, "", "10"},
      {2.5f, "G", "2.5"},
      {0.1f, "", "0.1"},
      {25.0f, "", "25"},
      {1e-7f, "", "1E-07"},
      {1.5e-7f, "", "1.5E-07"},
      {0.00001f, "", "1E-05"},
      {0.0001f, "", "0.0001"},
      {-0.00012f, "", "-0.00012"},
      {-1234.5f, "", "-1234.5"},
      {1e15f, "", "1E+15"},
      {123456789.0f, "", "123456790"},
      {-0.0f, "", "0"},
      {std::numeric_limits<float>::quiet_NaN(), "F2", "NaN"},
      {-std::numeric_limits<float>::infinity(), "", "-Infinity"},
      {1.25f, "X9", "1.25"},            // an unknown format falls back to the general text
  };
  engine::Log::SetQuiet(true);
  for (const Case& c : cases) {
    EXPECT_EQ(Format::WithFormat(c.value, c.format), c.text) << c.value << " with \"" << c.format << "\"";
  }
}

// A float near 1.7 billion moves in steps of 128 and would turn 1718101234 into 1718101248; the
// double path has to keep the last digit.
TEST(FormatTest, DoublesKeepEveryDigitOfACatchDate) {
  EXPECT_EQ(Format::Fixed(1718101234.0, 0), "1718101234");
  EXPECT_EQ(Format::Fixed(1718101234.5678, 2), "1718101234.57");
  EXPECT_EQ(Format::General(1718101234.0), "1718101234");
  EXPECT_EQ(Format::General(1e300), "1E+300");
}

// 0.125 at 2 places is 12.5 hundredths and goes to 12, giving 0.12; 0.375 is 37.5 hundredths and
// goes to 38.
TEST(FormatTest, RoundingToDecimalPlacesSendsExactHalvesToTheEvenNeighbour) {
  struct Case {
    float value;
    int places;
    float expected;
  };
  const Case cases[] = {
      {0.125f, 2, 0.12f}, {0.375f, 2, 0.38f}, {2.5f, 0, 2.0f},   {3.5f, 0, 4.0f},
      {-2.5f, 0, -2.0f},  {-0.375f, 2, -0.38f}, {1.26f, 1, 1.3f}, {1.24f, 1, 1.2f},
      {7.0f, 3, 7.0f},    {16777216.0f, 2, 16777216.0f}, {0.5f, -1, 0.0f}, {1.5f, 0, 2.0f},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Format::RoundToDecimalPlaces(c.value, c.places), c.expected) << c.value << " to " << c.places;
  // NaN is unequal to itself, so the table's comparison can't check it.
  EXPECT_TRUE(std::isnan(Format::RoundToDecimalPlaces(std::numeric_limits<float>::quiet_NaN(), 2)));
}

}  // namespace
