#pragma once
// JSON records: a record's fields (declared once with Visit) written in declared order and read back.
//
// Writing: members in declared order under their declared names; floats and doubles in the shortest text
// that reads back to the same value; "." as the decimal point whatever the machine's locale; NaN and
// infinity are refused (the write fails and names the field); non-ASCII text is written as it is.
// Reading: fills an existing record (absent members keep their values) or a fresh one with defaults;
// unknown members are ignored; a member of the wrong type counts as absent. Arrays sit in the "Items"
// envelope when stored on their own.
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Fields.h"

namespace engine {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// Parses without throwing; nothing for text that is not JSON.
std::optional<Json> ParseJson(std::string_view text);

// Reads a parsed JSON value into a record.
class JsonReadVisitor final : public FieldVisitor {
 public:
  struct Options {
    // Strict (authored data): unknown members, wrong types and bad references are errors.
    bool strict = false;
    // Turns an authored reference path into an object; nothing when no such object exists.
    std::function<GameObject*(std::string_view path)> resolveRef;
    // A copy of a live tree holds its references to objects outside the tree in a list of its own and writes
    // each as its index there; only a copy reads them (authored data cannot hold one).
    std::function<GameObject*(size_t index)> resolveOutside;
    std::vector<std::string>* errors = nullptr;
    std::string context;  // prefixed to every error: "file: object path"
  };
  JsonReadVisitor(const Json& root, Options options);
  JsonReadVisitor(const Json& root) : JsonReadVisitor(root, Options{}) {}

  bool reading() const override { return true; }
  void Value(FieldKey key, bool& v) override;
  void Value(FieldKey key, int32_t& v) override;
  void Value(FieldKey key, int64_t& v) override;
  void Value(FieldKey key, float& v) override;
  void Value(FieldKey key, double& v) override;
  void Value(FieldKey key, std::string& v) override;
  void Value(FieldKey key, ObjectRefField& v) override;
  bool BeginObject(FieldKey key) override;
  void EndObject() override;
  bool BeginArray(FieldKey key, size_t& size) override;
  void EndArray() override;

  // Strict mode: reports members of the top object that no field declared. Call after visiting.
  void CheckUnknownMembers();
  bool failed() const { return failed_; }

 private:
  struct Frame {
    const Json* value;
    std::string name;
    std::vector<std::string> seen;  // strict mode: declared members met
  };
  const Json* Member(FieldKey key);
  void Error(FieldKey key, std::string_view what);
  std::string PathOf(FieldKey key) const;
  void CheckUnknown(const Frame& f);

  Options options_;
  std::vector<Frame> stack_;
  std::vector<std::shared_ptr<Json>> vectorCopies_;  // {"x":..} vectors seen as arrays
  bool failed_ = false;
};

// Writes a record as compact JSON text.
class JsonTextWriter final : public FieldVisitor {
 public:
  bool reading() const override { return false; }
  void Value(FieldKey key, bool& v) override;
  void Value(FieldKey key, int32_t& v) override;
  void Value(FieldKey key, int64_t& v) override;
  void Value(FieldKey key, float& v) override;
  void Value(FieldKey key, double& v) override;
  void Value(FieldKey key, std::string& v) override;
  bool BeginObject(FieldKey key) override;
  void EndObject() override;
  bool BeginArray(FieldKey key, size_t& size) override;
  void EndArray() override;

  // Starts the top-level object (or array) itself.
  void BeginRoot(bool array = false);
  void EndRoot();
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  std::string& text() { return out_; }

  static void AppendQuoted(std::string& out, std::string_view s);
  // Shortest text that reads back to the same value; false for NaN or infinity.
  static bool AppendNumber(std::string& out, float v);
  static bool AppendNumber(std::string& out, double v);

 private:
  void Key(FieldKey key);
  struct Level {
    bool array;
    bool first = true;
    std::string name;
  };
  std::string out_;
  std::vector<Level> levels_;
  std::string error_;
};

// Writes a record into a JSON tree (copying components, inspecting); references go through `writeRef`.
class JsonDomWriter final : public FieldVisitor {
 public:
  explicit JsonDomWriter(std::function<OrderedJson(ObjectRefField&)> writeRef = {});
  bool reading() const override { return false; }
  void Value(FieldKey key, bool& v) override { Put(key, v); }
  void Value(FieldKey key, int32_t& v) override { Put(key, v); }
  void Value(FieldKey key, int64_t& v) override { Put(key, v); }
  void Value(FieldKey key, float& v) override { Put(key, v); }
  void Value(FieldKey key, double& v) override { Put(key, v); }
  void Value(FieldKey key, std::string& v) override { Put(key, v); }
  void Value(FieldKey key, ObjectRefField& v) override;
  bool BeginObject(FieldKey key) override;
  void EndObject() override;
  bool BeginArray(FieldKey key, size_t& size) override;
  void EndArray() override;
  OrderedJson& result() { return root_; }

 private:
  OrderedJson* Slot(FieldKey key);
  template <class T>
  void Put(FieldKey key, const T& v) {
    if (OrderedJson* s = Slot(key)) *s = v;
  }
  OrderedJson root_ = OrderedJson::object();
  std::vector<OrderedJson*> stack_;
  std::function<OrderedJson(ObjectRefField&)> writeRef_;
};

// The whole record as JSON text; nothing (and a log line) when a value cannot be written.
template <Visitable T>
std::optional<std::string> ToJson(T& record) {
  JsonTextWriter w;
  w.BeginRoot();
  record.Visit(w);
  w.EndRoot();
  if (!w.ok()) return std::nullopt;
  return std::move(w.text());
}

// Fills an existing record; false when the text is not a JSON object (the record is untouched then).
template <Visitable T>
bool FromJsonOverwrite(std::string_view text, T& record) {
  auto j = ParseJson(text);
  if (!j || !j->is_object()) return false;
  JsonReadVisitor r(*j);
  record.Visit(r);
  return true;
}

// A fresh record with its defaults, filled from the text; nothing when the text is not a JSON object.
template <Visitable T>
std::optional<T> FromJson(std::string_view text) {
  T record{};
  if (!FromJsonOverwrite(text, record)) return std::nullopt;
  return record;
}

// Arrays stored on their own go inside an object whose single member "Items" holds them.
template <class E>
std::optional<std::string> ToJsonArray(std::vector<E>& items) {
  JsonTextWriter w;
  w.BeginRoot();
  Field(w, "Items", items);
  w.EndRoot();
  if (!w.ok()) return std::nullopt;
  return std::move(w.text());
}

// Reads the envelope into fresh elements; false (items untouched) when the text is not an object. An
// object without a readable "Items" array gives an empty list.
template <class E>
bool FromJsonArray(std::string_view text, std::vector<E>& items) {
  auto j = ParseJson(text);
  if (!j || !j->is_object()) return false;
  JsonReadVisitor r(*j);
  std::vector<E> fresh;
  Field(r, "Items", fresh);
  items = std::move(fresh);
  return true;
}

// An authored document read strictly into a record: false when the text is not a JSON object or when any
// member is unknown or of the wrong type, with each problem in `errors` prefixed by `file`.
template <Visitable T>
bool ReadAuthoredJson(std::string_view text, const std::string& file, T& record, std::vector<std::string>& errors) {
  auto j = ParseJson(text);
  if (!j || !j->is_object()) {
    errors.push_back(file + ": not a JSON object");
    return false;
  }
  size_t before = errors.size();
  JsonReadVisitor::Options o;
  o.strict = true;
  o.errors = &errors;
  o.context = file;
  JsonReadVisitor reader(*j, std::move(o));
  record.Visit(reader);
  reader.CheckUnknownMembers();
  return errors.size() == before;
}

// A bare JSON array (as the server sends lists) wrapped in the "Items" envelope.
std::string WrapArrayInEnvelope(std::string_view bareArray);

}  // namespace engine
