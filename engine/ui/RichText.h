#pragma once
// Marked-up interface text: <b>, <i>, <color=#RRGGBB>, <color=#RRGGBBAA>, <color=name>, <size=N> and their
// closing tags; a value may stand in quotes. Anything else between < and > (an unknown tag, a bad value, a
// closing tag with nothing open) shows as written; a tag left open lasts to the end. "&lt;", "&gt;" and
// "&amp;" show as <, > and &.
//
// Text from outside the game's own data (another player's name, a server message) goes through Escape
// before it is put into marked-up text, so it shows exactly as written and can neither open nor close tags.
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"

namespace engine::ui {

struct TextStyle {
  bool colored = false;  // false: the text component's own colour
  Color color = Color::white();
  bool bold = false;
  bool italic = false;
  float size = 14;
  bool operator==(const TextStyle&) const = default;
};

struct TextRun {
  std::string text;
  TextStyle style;
};

class RichText {
 public:
  // Runs of one style each, in order; adjacent runs of one style are merged and empty ones left out.
  static std::vector<TextRun> Parse(std::string_view markup, const TextStyle& base);
  static std::string Escape(std::string_view plain);
  // What a reader sees, without the markup.
  static std::string Strip(std::string_view markup);
};

}  // namespace engine::ui
