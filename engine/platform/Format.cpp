/*
 * Writes floats and doubles as text without regard to the locale, and rounds floats. Both text
 * routes start from the shortest digits that read back as the same value: Fixed rounds that text,
 * and General places the digits or falls back to E notation. WithFormat chooses between them by a
 * format string. RoundToDecimalPlaces stands apart: it computes in float and sends halves to the
 * even neighbour, whereas the text route sends them away from zero.
 */
#include "engine/platform/Format.h"

#include <array>
#include <charconv>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr int kMaxDecimals = 15;

template <class T>
std::string NonFinite(T value) {
  // NaN must be tested first, because every ordering comparison with it is false and it would come
  // out as "Infinity".
  if (std::isnan(value)) return "NaN";
  return value < 0 ? "-Infinity" : "Infinity";
}

template <class T>
std::string ShortestFixed(T value) {
  // Roomy enough for any double in fixed form: the largest has 309 digits and the smallest runs to
  // 324 decimals. That is why the result's error code is not looked at.
  std::array<char, 512> buf;
  auto r = std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::fixed);
  return std::string(buf.data(), r.ptr);
}

// Rounds a plain decimal text ("-12.3456") to `decimals` places, halves away from zero.
std::string RoundDecimalText(const std::string& text, int decimals) {
  bool negative = !text.empty() && text[0] == '-';
  std::string body = negative ? text.substr(1) : text;
  size_t point = body.find('.');
  std::string whole = point == std::string::npos ? body : body.substr(0, point);
  std::string frac = point == std::string::npos ? "" : body.substr(point + 1);
  // The first dropped digit alone decides. A double written 2.675 gives "2.68" at two places,
  // although its binary value lies slightly below 2.675.
  bool roundUp = frac.size() > static_cast<size_t>(decimals) && frac[static_cast<size_t>(decimals)] >= '5';
  // Cuts or pads as needed: at three places "5" becomes "500".
  frac.resize(static_cast<size_t>(decimals), '0');
  std::string digits = whole + frac;
  // Adds one to the last kept digit and carries through nines. For 9.996 at two places the digits
  // "999" turn into "000", the carry runs off the front, a "1" is inserted and the result reads
  // "10.00".
  if (roundUp) {
    size_t i = digits.size();
    while (i > 0) {
      --i;
      if (digits[i] == '9') {
        digits[i] = '0';
        continue;
      }
      ++digits[i];
      break;
    }
    if (i == 0 && digits[0] == '0') digits.insert(digits.begin(), '1');
  }
  size_t wholeLength = digits.size() - static_cast<size_t>(decimals);
  std::string out = digits.substr(0, wholeLength);
  if (decimals > 0) out += '.' + digits.substr(wholeLength);
  // Drops the sign when nothing but zeros is left, so -0.004 at two places is "0.00".
  bool zero = digits.find_first_not_of('0') == std::string::npos;
  return negative && !zero ? "-" + out : out;
}

template <class T>
std::string FixedText(T value, int decimals) {
  if (!std::isfinite(value)) return NonFinite(value);
  if (decimals < 0) decimals = 0;
  if (decimals > kMaxDecimals) decimals = kMaxDecimals;
  return RoundDecimalText(ShortestFixed(value), decimals);
}

template <class T>
std::string GeneralText(T value) {
  if (!std::isfinite(value)) return NonFinite(value);
  // Also catches negative zero, which would otherwise keep its sign.
  if (value == 0) return "0";
  std::array<char, 64> buf;
  auto r = std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::scientific);
  std::string sci(buf.data(), r.ptr);  // "-1.5e-07"
  size_t e = sci.find('e');
  int exponent = std::stoi(sci.substr(e + 1));
  std::string mantissa = sci.substr(0, e);
  // Exponents from -4 to 14 are written out: 0.0001 stays plain, while 0.00001 becomes "1E-05" and
  // 1e15 becomes "1E+15".
  if (exponent >= -4 && exponent < 15) {
    // Placed from the shortest digits, so a large float shows as it reads ("123456790"), not as its exact
    // binary value.
    bool negative = mantissa[0] == '-';
    std::string digits;
    for (char c : mantissa)
      if (c >= '0' && c <= '9') digits += c;
    std::string out;
    // The exponent places the point among the digits: 0.0015 has "15" and -3, giving "0." + "00" +
    // "15"; 1200 has "12" and 3, so two zeros follow; 12.5 has "125" and 1, so the point goes
    // after two digits.
    if (exponent < 0) {
      out = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    } else if (digits.size() <= static_cast<size_t>(exponent) + 1) {
      out = digits + std::string(static_cast<size_t>(exponent) + 1 - digits.size(), '0');
    } else {
      out = digits.substr(0, static_cast<size_t>(exponent) + 1) + "." + digits.substr(static_cast<size_t>(exponent) + 1);
    }
    return negative ? "-" + out : out;
  }
  std::string expDigits = std::to_string(exponent < 0 ? -exponent : exponent);
  if (expDigits.size() < 2) expDigits.insert(expDigits.begin(), '0');
  return mantissa + (exponent < 0 ? "E-" : "E+") + expDigits;
}

}  // namespace

std::string Format::Fixed(float value, int decimals) { return FixedText(value, decimals); }
std::string Format::Fixed(double value, int decimals) { return FixedText(value, decimals); }

// 0.5 gives ".50" and -0.25 gives "-.25"; 12.5 keeps its whole part, and "NaN" or "Infinity"
// passes through unchanged.
std::string Format::TwoPlacesNoLeadingZero(float value) {
  std::string s = Fixed(value, 2);
  size_t digit = s[0] == '-' ? 1 : 0;
  if (s.compare(digit, 2, "0.") == 0) s.erase(digit, 1);
  return s;
}

std::string Format::General(float value) { return GeneralText(value); }
std::string Format::General(double value) { return GeneralText(value); }

std::string Format::WithFormat(float value, std::string_view format) {
  if (format.empty() || format == "G" || format == "g") return General(value);
  if (format == "#.00") return TwoPlacesNoLeadingZero(value);
  if (format.size() >= 1 && format.size() <= 3 && (format[0] == 'F' || format[0] == 'f')) {
    int decimals = 2;  // "F" alone has the culture's default of two places
    if (format.size() > 1) {
      auto [ptr, ec] = std::from_chars(format.data() + 1, format.data() + format.size(), decimals);
      // The digits must fill the rest of the format. "F2x" and "F16" are treated as unknown
      // instead of being clamped, and the -1 leads to the fallback below.
      if (ec != std::errc() || ptr != format.data() + format.size() || decimals > kMaxDecimals) decimals = -1;
    }
    if (decimals >= 0) return Fixed(value, decimals);
  }
  Log::DevOnce(std::string("format:") + std::string(format),
               "unknown number format \"" + std::string(format) + "\"; the general text is shown");
  return General(value);
}

float Format::RoundToDecimalPlaces(float value, int places) {
  if (!std::isfinite(value)) return value;
  if (places < 0) places = 0;
  // Powers of ten up to 10^8 are exact in float, so the scale itself adds no error.
  if (places > 8) places = 8;
  float scale = 1.0f;
  for (int i = 0; i < places; ++i) scale *= 10.0f;
  float scaled = value * scale;
  // From 2^23 on every float is a whole number already, and beyond the range the value stays as it is.
  if (!std::isfinite(scaled) || std::fabs(scaled) >= 8388608.0f) return value;
  float below = std::floor(scaled);
  float fraction = scaled - below;  // exact: both lie within one binade step
  float rounded = below;
  if (fraction > 0.5f) {
    rounded = below + 1.0f;
  } else if (fraction == 0.5f) {
    // On a tie the even neighbour wins: 0.125 at two places scales to 12.5 and gives 0.12, while
    // 0.375 gives 0.38. As `below` comes from floor, negatives work alike: -2.5 at no places has
    // -3 below and goes up to -2.
    rounded = std::fmod(below, 2.0f) == 0.0f ? below : below + 1.0f;
  }
  return rounded / scale;
}

}  // namespace engine
