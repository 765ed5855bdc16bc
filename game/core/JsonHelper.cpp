/*
 * Picks single values out of server texts and supports the reading and writing of enveloped
 * arrays. The functions for one value split the text at a regular expression through SecondPiece,
 * and the numeric ones pass the piece to ParseNumber; the vector functions cut at commas through
 * Floats. A missing or malformed number becomes 0, which the caller cannot tell from a real 0.
 */
#include "game/core/JsonHelper.h"

#include <charconv>
#include <regex>

#include "engine/core/Log.h"

namespace {

// The second piece of `target` split at the pattern; nothing when there is no second piece or the pattern
// is not a regular expression.
std::optional<std::string> SecondPiece(std::string_view target, std::string_view pattern) {
  std::regex re;
  try {
    // Compiling the pattern throws when it is malformed, so it happens inside the try.
    re = std::regex(std::string(pattern));
  } catch (const std::regex_error&) {
    engine::Log::Error("JsonHelper: \"{}\" is not a regular expression", pattern);
    return std::nullopt;
  }
  // The iterator points into this string, so the copy must be a named variable that lives as long
  // as the iterator.
  std::string text(target);
  // The -1 selects the text between matches. "id:5" split at "id:" gives an empty first piece and
  // then "5"; without a match the whole text is the only piece, and the result is nothing.
  std::sregex_token_iterator it(text.begin(), text.end(), re, -1), end;
  if (it == end || ++it == end) return std::nullopt;
  return it->str();
}

template <class N>
N ParseNumber(std::string_view piece, std::string_view what) {
  // Leading blanks and a leading plus sign are how people write numbers; from_chars takes neither.
  while (!piece.empty() && (piece.front() == ' ' || piece.front() == '\t')) piece.remove_prefix(1);
  if (!piece.empty() && piece.front() == '+') piece.remove_prefix(1);
  while (!piece.empty() && (piece.back() == ' ' || piece.back() == '\t')) piece.remove_suffix(1);
  N value{};
  auto [ptr, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
  // The whole piece must be used up: "12kg" stops at the k and gives 0, as does "3.5" read as a
  // whole number. A value too large for the type is reported through ec and also gives 0.
  if (ec != std::errc() || ptr != piece.data() + piece.size()) {
    engine::Log::Error("JsonHelper: \"{}\" is not {}; 0 is used", piece, what);
    return N{};
  }
  return value;
}

template <class N>
N NumberAfter(std::string_view target, std::string_view pattern, std::string_view what) {
  auto piece = SecondPiece(target, pattern);
  if (!piece) {
    engine::Log::Error("JsonHelper: nothing after \"{}\" in \"{}\"; 0 is used", pattern, target);
    return N{};
  }
  return ParseNumber<N>(*piece, what);
}

std::vector<float> Floats(std::string_view target, size_t count) {
  // Starting from zeros covers a short text: "1,2" read for three values gives 1, 2, 0. Pieces
  // beyond the count are ignored.
  std::vector<float> out(count, 0.0f);
  size_t start = 0;
  for (size_t i = 0; i < count; ++i) {
    if (start > target.size()) break;
    size_t comma = target.find(',', start);
    // After a trailing comma start equals the text's size, which substr allows; the empty piece
    // then reads as 0 with a log line.
    std::string_view piece = target.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    out[i] = ParseNumber<float>(piece, "a number");
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return out;
}

}  // namespace

std::string JsonHelper::fixArrayJson(std::string_view value) {
  std::string s = "[";
  s.append(value);
  s += ']';
  return fixJson(s);
}

int JsonHelper::JsonToInt(std::string_view target, std::string_view s) {
  return NumberAfter<int>(target, s, "a whole number");
}

float JsonHelper::JsonToFloat(std::string_view target, std::string_view s) {
  return NumberAfter<float>(target, s, "a number");
}

std::string JsonHelper::JsonToString(std::string_view target, std::string_view s) {
  auto piece = SecondPiece(target, s);
  if (!piece) {
    engine::Log::Error("JsonHelper: nothing after \"{}\" in \"{}\"", s, target);
    return "";
  }
  return *piece;
}

engine::Vector3 JsonHelper::JsonToVecter3(std::string_view target) {
  auto f = Floats(target, 3);
  return {f[0], f[1], f[2]};
}

engine::Vector2 JsonHelper::JsonToVecter2(std::string_view target) {
  auto f = Floats(target, 2);
  return {f[0], f[1]};
}

std::string JsonHelper::filterTheOutgoingString(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // One pass over the input, so a backslash added in front of a quote is not itself doubled.
  for (char c : text) {
    if (c == '\\') out += "\\\\";
    else if (c == '"') out += "\\\"";
    else out += c;
  }
  return out;
}

std::string JsonHelper::fixJsonString(std::string_view text) {
  // Without this test the length below would wrap around for an empty text. The characters cut off
  // are not checked to be quotes.
  if (text.size() < 2) return "";
  return std::string(text.substr(1, text.size() - 2));
}

std::string JsonHelper::Indent(const std::string& compact) {
  // Read back in member order, so the indented text lists the members as the record declares them.
  auto tree = engine::OrderedJson::parse(compact, nullptr, false);
  // The parser is told not to throw, so a text it cannot read arrives here as discarded and is
  // returned unchanged.
  if (tree.is_discarded()) return compact;
  return tree.dump(2);
}

void JsonHelper::LogNotAnEnvelope(std::string_view json) {
  // Only the length is logged, not the content.
  engine::Log::Error("JsonHelper: the text is not an \"Items\" envelope ({} characters); an empty list is used",
                     json.size());
}
