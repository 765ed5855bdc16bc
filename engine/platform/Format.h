#pragma once
// Number texts the game shows, in one culture for every machine: "." as the decimal point, no digit
// grouping, a leading "-" for negative numbers and never a negative zero.
#include <string>
#include <string_view>

namespace engine {

class Format {
 public:
  // Fixed point with `decimals` places ("F0", "F1", "F2"). The number is rounded from the digits it
  // reads as (its shortest round-trip text), halves away from zero: 2.205f shows as "2.21" with 2 places.
  static std::string Fixed(float value, int decimals);
  static std::string Fixed(double value, int decimals);
  // "#.00": two places, and no "0" before the point when the whole part is zero (0.5 shows as ".50").
  static std::string TwoPlacesNoLeadingZero(float value);
  // The general number text: the shortest text that reads back to the same value ("10", "2.5", "0.1"),
  // in scientific form ("1E+15", "1E-05") when the exponent is below -4 or 15 and above.
  static std::string General(float value);
  static std::string General(double value);
  // A format string as the game writes them: "F0".."F9", "#.00", "G" or "" (general). An unknown one is
  // logged once and gives the general text.
  static std::string WithFormat(float value, std::string_view format);

  // Rounds to `places` decimal places (0 to 8) in single precision, exact halves to the even neighbour:
  // 0.125 to 2 places gives 0.12, 0.375 gives 0.38.
  static float RoundToDecimalPlaces(float value, int places);
};

}  // namespace engine
