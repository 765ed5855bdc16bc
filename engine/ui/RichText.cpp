/*
 * Turns marked-up text into runs of one style each. Parse walks the text once, collecting
 * characters and handing each possible tag to State, which tracks what is open and gives the style
 * in force. Entities become plain characters, and whatever is not accepted as a tag stays as text.
 * Escape prepares plain text for that walk, and Strip joins the text of its runs.
 */
#include "engine/ui/RichText.h"

#include <charconv>
#include <cmath>

namespace engine::ui {

namespace {

// Both ends must carry the same quote mark; a lone quote is left as it is.
std::string_view Unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
  return v;
}

// Bold and italic are counted and colours and sizes stacked, so closing an inner tag brings back
// what the outer one set. Kinds are tracked apart and need not close in nesting order.
struct State {
  TextStyle base;
  int bold = 0, italic = 0;
  std::vector<Color> colors;
  std::vector<float> sizes;

  TextStyle Current() const {
    TextStyle s = base;
    if (bold > 0) s.bold = true;
    if (italic > 0) s.italic = true;
    if (!colors.empty()) {
      s.colored = true;
      s.color = colors.back();
    }
    if (!sizes.empty()) s.size = sizes.back();
    return s;
  }

  // Applies a tag (the text between < and >); false when it is not one, so it shows as text.
  bool Apply(std::string_view tag) {
    if (tag == "b") return ++bold, true;
    if (tag == "i") return ++italic, true;
    if (tag == "/b") return bold > 0 && (--bold, true);
    if (tag == "/i") return italic > 0 && (--italic, true);
    if (tag == "/color") return !colors.empty() && (colors.pop_back(), true);
    if (tag == "/size") return !sizes.empty() && (sizes.pop_back(), true);
    if (tag.substr(0, 6) == "color=") {
      std::string_view v = Unquote(tag.substr(6));
      auto c = !v.empty() && v.front() == '#' ? Color::FromHex(v) : Color::FromName(v);
      if (!c) return false;
      colors.push_back(*c);
      return true;
    }
    if (tag.substr(0, 5) == "size=") {
      std::string_view v = Unquote(tag.substr(5));
      float size = 0;
      auto r = std::from_chars(v.data(), v.data() + v.size(), size);
      // The whole value must be a number, so "12px" is refused, as are zero, negative and
      // non-finite sizes.
      if (r.ec != std::errc() || r.ptr != v.data() + v.size() || !(size > 0) || !std::isfinite(size)) return false;
      sizes.push_back(size);
      return true;
    }
    return false;
  }
};

// The character an entity at `at` stands for, and its length; 0 when there is none.
size_t Entity(std::string_view s, size_t at, char& out) {
  static const std::pair<std::string_view, char> entities[] = {{"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}};
  for (auto& [name, c] : entities)
    if (s.substr(at, name.size()) == name) {
      out = c;
      return name.size();
    }
  return 0;
}

}  // namespace

std::vector<TextRun> RichText::Parse(std::string_view s, const TextStyle& base) {
  std::vector<TextRun> runs;
  State st;
  st.base = base;
  std::string text;
  TextStyle style = base;
  // Ends the run in progress. In "a<b></b>c" the bold part is empty and adds no run, and "c" joins
  // the run of "a" because their styles match.
  auto flush = [&] {
    if (text.empty()) return;
    if (!runs.empty() && runs.back().style == style) runs.back().text += text;
    else runs.push_back({std::move(text), style});
    text.clear();
  };
  for (size_t i = 0; i < s.size();) {
    char c = s[i];
    if (c == '&') {
      char lit = 0;
      if (size_t n = Entity(s, i, lit)) {
        // The character goes straight to the text and is not read again, so "&amp;lt;" shows as
        // "&lt;" and an entity cannot start a tag.
        text += lit;
        i += n;
        continue;
      }
    } else if (c == '<') {
      // Stopping at the next "<" as well keeps a stray one from swallowing a real tag: in "1 < 2
      // <b>x" the first shows as text and the bold tag still works.
      size_t close = s.find_first_of("<>", i + 1);
      if (close != std::string_view::npos && s[close] == '>') {
        State next = st;
        if (next.Apply(s.substr(i + 1, close - i - 1))) {
          // The text before the tag must leave under the old style, so this comes before style
          // changes.
          flush();
          st = std::move(next);
          style = st.Current();
          i = close + 1;
          continue;
        }
      }
    }
    text += c;
    ++i;
  }
  flush();
  return runs;
}

std::string RichText::Escape(std::string_view plain) {
  std::string out;
  out.reserve(plain.size());
  for (char c : plain) {
    // Without this, a plain "&lt;" would show as "<". A ">" needs no escape, since it means
    // nothing without a "<" before it.
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else out += c;
  }
  return out;
}

std::string RichText::Strip(std::string_view markup) {
  std::string out;
  for (auto& r : Parse(markup, {})) out += r.text;
  return out;
}

}  // namespace engine::ui
