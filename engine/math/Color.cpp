/*
 * Converts colours to and from hexadecimal text. FromName only maps a name to six digits and
 * passes them to FromHex, so both ways in share one parser. ToHex goes back to text but drops
 * alpha.
 */
#include "engine/math/Color.h"

#include <array>
#include <cstdio>
#include <utility>

namespace engine {

namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

std::optional<Color> Color::FromHex(std::string_view hex) {
  if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
  if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
  // Alpha starts at 1 and stays there when only six digits are given.
  std::array<float, 4> c{0, 0, 0, 1};
  for (size_t i = 0; i < hex.size() / 2; ++i) {
    int hi = HexDigit(hex[i * 2]), lo = HexDigit(hex[i * 2 + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    // "80" becomes 8 * 16 + 0 = 128, then 128 / 255, about 0.502.
    c[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return Color{c[0], c[1], c[2], c[3]};
}

std::optional<Color> Color::FromName(std::string_view name) {
  static const std::pair<std::string_view, std::string_view> names[] = {
      {"black", "000000"},  {"blue", "0000FF"},   {"brown", "A52A2A"},  {"cyan", "00FFFF"},
      {"green", "008000"},  {"grey", "808080"},   {"gray", "808080"},   {"lime", "00FF00"},
      {"magenta", "FF00FF"}, {"orange", "FFA500"}, {"purple", "800080"}, {"red", "FF0000"},
      {"white", "FFFFFF"},  {"yellow", "FFFF00"}, {"silver", "C0C0C0"}, {"navy", "000080"},
  };
  // The match is exact and case-sensitive: "Red" finds nothing.
  for (auto& [n, hex] : names)
    if (n == name) return FromHex(hex);
  return std::nullopt;
}

std::string Color::ToHex() const {
  // Clamping keeps each component to two digits; adding 0.5 rounds to the nearest byte, so 0.5
  // gives 128, written "80".
  auto byte = [](float v) { return static_cast<int>(Mathf::Clamp01(v) * 255.0f + 0.5f); };
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02X%02X%02X", byte(r), byte(g), byte(b));
  return buf;
}

}  // namespace engine
