#pragma once
// The envelope every stored array travels in: a JSON object whose single member "Items" holds the array,
// because records are written and read as objects. The server sends its lists as bare arrays, which
// fixJson wraps before they are read. The small text helpers beside them serve server texts.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Json.h"
#include "engine/math/Vector.h"

class JsonHelper {
 public:
  template <class T>
  struct Wrapper {
    std::vector<T> Items;
    void Visit(engine::FieldVisitor& v) { engine::Field(v, "Items", Items); }
  };

  // The envelope's records; an empty list (and a log line) for a text that is not an envelope.
  template <class T>
  static std::vector<T> FromJson(std::string_view json) {
    std::vector<T> items;
    if (!engine::FromJsonArray(json, items)) LogNotAnEnvelope(json);
    return items;
  }

  // The envelope's text; nothing when a value cannot be written (a NaN), so that no half-written list is
  // ever stored in place of a good one.
  template <class T>
  static std::optional<std::string> ToJson(std::vector<T>& array, bool prettyPrint = false) {
    auto text = engine::ToJsonArray(array);
    if (!text || !prettyPrint) return text;
    return Indent(*text);
  }

  // {"Items":value}, value as it is.
  static std::string fixJson(std::string_view value) { return engine::WrapArrayInEnvelope(value); }
  // {"Items":[value]}.
  static std::string fixArrayJson(std::string_view value);

  // `target` split at the regular expression `s`; the second piece read as a number or taken as text.
  // A piece that is missing or not a number gives 0 (or ""), with a log line.
  static int JsonToInt(std::string_view target, std::string_view s);
  static float JsonToFloat(std::string_view target, std::string_view s);
  static std::string JsonToString(std::string_view target, std::string_view s);
  // "x,y,z" and "x,y"; a piece that is not a number reads as 0.
  static engine::Vector3 JsonToVecter3(std::string_view target);
  static engine::Vector2 JsonToVecter2(std::string_view target);

  // Every backslash doubled and every double quote escaped, for text put inside a JSON string by hand.
  static std::string filterTheOutgoingString(std::string_view text);
  // The text without its first and last character (surrounding quotes); "" for an empty text.
  static std::string fixJsonString(std::string_view text);

 private:
  static std::string Indent(const std::string& compact);
  static void LogNotAnEnvelope(std::string_view json);
};
