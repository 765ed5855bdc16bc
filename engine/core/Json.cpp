/*
 * Moves declared fields between objects and JSON. The reader walks a parsed document with a stack
 * of frames, one per open object or array, and looks each field up in the top frame; a missing
 * member leaves the field alone, and a wrong one is reported only in strict mode. The text writer
 * appends straight to a string, tracking commas per open level, while the tree writer fills nested
 * JSON values through a stack of pointers. In all three, Begin and End calls must pair up, since
 * they push and pop that stack.
 */
#include "engine/core/Json.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace engine {

std::optional<Json> ParseJson(std::string_view text) {
  // With exceptions off, malformed text comes back as a discarded value, which becomes an empty
  // optional here.
  Json j = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded()) return std::nullopt;
  return j;
}

// The array text is pasted in without being parsed: [1,2] becomes {"Items":[1,2]}, and bad input
// gives an equally bad envelope.
std::string WrapArrayInEnvelope(std::string_view bareArray) {
  std::string s = "{\"Items\":";
  s.append(bareArray);
  s += '}';
  return s;
}

// ---------------------------------------------------------------------------------------------------------
// Reading

namespace {
// "[3]" for an element, the member's name otherwise. Built by appending: GCC 12 at -O3 reports a false
// overlap in `"[" + std::to_string(i) + "]"` and warnings are errors.
std::string FrameName(FieldKey key) {
  if (!key.isIndex) return std::string(key.name);
  std::string name = "[";
  name += std::to_string(key.index);
  name += ']';
  return name;
}
}  // namespace

JsonReadVisitor::JsonReadVisitor(const Json& root, Options options) : options_(std::move(options)) {
  // The bottom frame is the root and has no name. It holds a pointer, so the document must outlive
  // the visitor.
  stack_.push_back({&root, "", {}});
}

// Joins the names of the open frames, skipping the root, and then adds the key. Frames "items" and
// "[3]" with the key "name" give items[3].name; no dot goes before a bracket.
std::string JsonReadVisitor::PathOf(FieldKey key) const {
  std::string p;
  for (size_t i = 1; i < stack_.size(); ++i) {
    if (!p.empty() && stack_[i].name.front() != '[') p += '.';
    p += stack_[i].name;
  }
  if (key.isIndex) {
    p += '[' + std::to_string(key.index) + ']';
  } else if (!key.name.empty()) {
    if (!p.empty()) p += '.';
    p += key.name;
  }
  return p;
}

// Outside strict mode a bad value is ignored and the field keeps what it had. In strict mode the
// failure is recorded even when the caller gave no list for the texts.
void JsonReadVisitor::Error(FieldKey key, std::string_view what) {
  if (!options_.strict) return;
  failed_ = true;
  if (!options_.errors) return;
  std::string line = options_.context;
  if (!line.empty()) line += ": ";
  line += "field \"" + PathOf(key) + "\": ";
  line += what;
  options_.errors->push_back(std::move(line));
}

// Finds the value for a key in the top frame, or null when it is absent or the frame is of the
// wrong kind. Callers treat null as "leave the field alone", not as an error.
const Json* JsonReadVisitor::Member(FieldKey key) {
  Frame& f = stack_.back();
  const Json& cur = *f.value;
  if (key.isIndex) {
    if (!cur.is_array() || key.index >= cur.size()) return nullptr;
    return &cur[key.index];
  }
  if (!cur.is_object()) return nullptr;
  // Noted whatever the lookup or the type check gives, so a declared member with a bad value is
  // not reported again as unknown.
  if (options_.strict) f.seen.emplace_back(key.name);
  auto it = cur.find(key.name);
  if (it == cur.end()) return nullptr;
  return &*it;
}

void JsonReadVisitor::Value(FieldKey key, bool& v) {
  const Json* m = Member(key);
  if (!m) return;
  if (m->is_boolean()) v = m->get<bool>();
  else Error(key, "expected true or false");
}

namespace {
template <class I>
bool ReadInteger(const Json& m, I& out) {
  if (m.is_number_integer()) {
    // Unsigned values also count as integers here, so they are taken first: one above the signed
    // 64-bit maximum would turn negative if fetched as int64_t. For int32_t, 3000000000 is refused
    // because it exceeds 2147483647.
    if (m.is_number_unsigned()) {
      uint64_t u = m.get<uint64_t>();
      if (u > static_cast<uint64_t>(std::numeric_limits<I>::max())) return false;
      out = static_cast<I>(u);
      return true;
    }
    int64_t i = m.get<int64_t>();
    if (i < std::numeric_limits<I>::min() || i > std::numeric_limits<I>::max()) return false;
    out = static_cast<I>(i);
    return true;
  }
  if (m.is_number_float()) {
    // A whole number written with a decimal point ("3.0") still reads as an integer.
    double d = m.get<double>();
    if (!std::isfinite(d) || std::floor(d) != d) return false;
    // The upper bound is exclusive: the largest 64-bit integer rounds up to 2^63 as a double, and
    // converting 2^63 back would be undefined.
    const double limit = std::ldexp(1.0, std::numeric_limits<I>::digits);
    // For int32_t the limit is 2^31, so -2147483648.0 is accepted and 2147483648.0 is refused.
    if (d < -limit || d >= limit) return false;
    out = static_cast<I>(d);
    return true;
  }
  return false;
}
}  // namespace

void JsonReadVisitor::Value(FieldKey key, int32_t& v) {
  const Json* m = Member(key);
  if (!m) return;
  int32_t r;
  if (ReadInteger(*m, r)) v = r;
  else Error(key, "expected a whole number in range");
}

void JsonReadVisitor::Value(FieldKey key, int64_t& v) {
  const Json* m = Member(key);
  if (!m) return;
  int64_t r;
  if (ReadInteger(*m, r)) v = r;
  else Error(key, "expected a whole number in range");
}

void JsonReadVisitor::Value(FieldKey key, float& v) {
  const Json* m = Member(key);
  if (!m) return;
  if (m->is_number()) {
    double d = m->get<double>();
    constexpr double kMax = std::numeric_limits<float>::max();
    if (std::fabs(d) <= kMax) {
      v = static_cast<float>(d);
      return;
    }
    // The shortest text of the largest float ("3.4028235e+38") reads as a double a little above it; all
    // that lies within half a step of it rounds to it.
    if (std::fabs(d) < kMax + std::ldexp(1.0, 103)) {
      // Neighbouring floats of this size lie 2^104 apart, which makes half a step 2^103. Clamping
      // first keeps the cast within the range of float, and copysign keeps the sign.
      v = static_cast<float>(std::copysign(kMax, d));
      return;
    }
  }
  Error(key, "expected a number");
}

void JsonReadVisitor::Value(FieldKey key, double& v) {
  const Json* m = Member(key);
  if (!m) return;
  if (m->is_number()) v = m->get<double>();
  else Error(key, "expected a number");
}

void JsonReadVisitor::Value(FieldKey key, std::string& v) {
  const Json* m = Member(key);
  if (!m) return;
  if (m->is_string()) v = m->get<std::string>();
  else Error(key, "expected a text");
}

// Takes three forms: null clears the reference, an unsigned number is handed to resolveOutside
// when that is set, and a text is a path for resolveRef. Without resolveOutside a number is an
// error like any other wrong type.
void JsonReadVisitor::Value(FieldKey key, ObjectRefField& v) {
  const Json* m = Member(key);
  if (!m) return;
  if (m->is_null()) {
    v.Clear();
    return;
  }
  if (m->is_number_unsigned() && options_.resolveOutside) {
    GameObject* target = options_.resolveOutside(m->get<size_t>());
    if (!target) {
      Error(key, "the object outside the copied tree is gone");
      return;
    }
    if (!v.Assign(target)) Error(key, "the object outside the copied tree has no component of the wanted type");
    return;
  }
  if (!m->is_string()) {
    Error(key, "expected a reference path");
    return;
  }
  // With no path resolver the reference keeps its present target, and this is not an error.
  if (!options_.resolveRef) return;
  const auto& path = m->get_ref<const std::string&>();
  GameObject* target = options_.resolveRef(path);
  if (!target) {
    Error(key, "no object at path \"" + path + "\"");
    return;
  }
  if (!v.Assign(target)) Error(key, "object \"" + path + "\" has no component of the wanted type");
}

bool JsonReadVisitor::BeginObject(FieldKey key) {
  const Json* m = Member(key);
  if (!m) return false;
  if (!m->is_object()) {
    Error(key, "expected an object");
    return false;
  }
  std::string name = FrameName(key);
  stack_.push_back({m, std::move(name), {}});
  return true;
}

// Reports the members of the data that no field asked for, by comparing them with the names noted
// in Member. In strict mode a misspelt name is caught this way, as its lookup alone would pass for
// an absent member.
void JsonReadVisitor::CheckUnknown(const Frame& f) {
  if (!options_.strict || !f.value->is_object()) return;
  for (auto it = f.value->begin(); it != f.value->end(); ++it) {
    bool declared = false;
    for (auto& s : f.seen)
      if (s == it.key()) {
        declared = true;
        break;
      }
    if (declared) continue;
    // Report against the object that holds the stray member.
    failed_ = true;
    if (options_.errors) {
      std::string line = options_.context;
      if (!line.empty()) line += ": ";
      line += "unknown field \"" + PathOf(FieldKey(it.key())) + "\"";
      options_.errors->push_back(std::move(line));
    }
  }
}

void JsonReadVisitor::EndObject() {
  // The root frame is never popped here, so the stack keeps its bottom entry.
  if (stack_.size() <= 1) return;
  // The check comes before the pop, because PathOf builds the path from the frames still open.
  CheckUnknown(stack_.back());
  stack_.pop_back();
}

void JsonReadVisitor::CheckUnknownMembers() {
  // No EndObject closes the root, so its stray members are checked by this separate call. Make it
  // after the root's fields were visited and the nested frames closed; earlier, fields not yet
  // visited would count as unknown.
  if (!stack_.empty()) CheckUnknown(stack_.front());
}

bool JsonReadVisitor::BeginArray(FieldKey key, size_t& size) {
  const Json* m = Member(key);
  if (!m) return false;
  if (m->is_array()) {
    size = m->size();
    std::string name = FrameName(key);
    stack_.push_back({m, std::move(name), {}});
    return true;
  }
  if (m->is_object()) {
    // Small vectors may also be written as {"x":..,"y":..,"z":..,"w":..} or colours as {"r":..}.
    static const char* xyzw[] = {"x", "y", "z", "w"};
    static const char* rgba[] = {"r", "g", "b", "a"};
    // The first name decides the set, and x is tried before r. An object with neither falls
    // through to the error below.
    for (auto names : {xyzw, rgba}) {
      if (!m->contains(names[0])) continue;
      // Materialise the members as an array the element reads can index.
      auto arr = std::make_shared<Json>(Json::array());
      for (int i = 0; i < 4; ++i) {
        auto it = m->find(names[i]);
        // Stops at the first gap, so positions never shift: {"x":1,"y":2,"w":4} gives [1, 2] and a
        // size of 2. A colour with only r, g and b gives 3, which the Color field reads as opaque.
        if (it == m->end()) break;
        arr->push_back(*it);
      }
      size = arr->size();
      // The frame holds only a raw pointer, so the copy is kept alive here. The shared pointer
      // also keeps its address fixed when the list grows.
      vectorCopies_.push_back(arr);
      std::string name = FrameName(key);
      stack_.push_back({arr.get(), std::move(name), {}});
      return true;
    }
  }
  Error(key, "expected an array");
  return false;
}

void JsonReadVisitor::EndArray() {
  if (stack_.size() > 1) stack_.pop_back();
}

// ---------------------------------------------------------------------------------------------------------
// Writing text

namespace {
// The length of the well-formed UTF-8 sequence that starts at `i`, or 0 (the table of RFC 3629).
size_t Utf8SequenceLength(std::string_view s, size_t i) {
  auto at = [&](size_t k) { return static_cast<unsigned char>(s[i + k]); };
  unsigned char c = at(0);
  size_t len;
  unsigned char low = 0x80, high = 0xBF;  // the allowed range of the second byte
  // Bytes 0x80 to 0xBF only continue a sequence, 0xC0 and 0xC1 could only begin overlong forms,
  // and those above 0xF4 would pass U+10FFFF; all of these end in the 0 below.
  if (c >= 0xC2 && c <= 0xDF) {
    len = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    len = 3;
    if (c == 0xE0) low = 0xA0;   // overlong
    if (c == 0xED) high = 0x9F;  // surrogates
  } else if (c >= 0xF0 && c <= 0xF4) {
    len = 4;
    if (c == 0xF0) low = 0x90;   // overlong
    if (c == 0xF4) high = 0x8F;  // beyond U+10FFFF
  } else {
    return 0;
  }
  // Must come before the later bytes are looked at, as a sequence cut off by the end of the text
  // would be read past it.
  if (i + len > s.size()) return 0;
  if (at(1) < low || at(1) > high) return 0;
  for (size_t k = 2; k < len; ++k)
    if ((at(k) & 0xC0) != 0x80) return 0;
  return len;
}
}  // namespace

void JsonTextWriter::AppendQuoted(std::string& out, std::string_view s) {
  out += '"';
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        default:
          if (c < 0x20) {
            static const char* hex = "0123456789abcdef";
            out += "\\u00";
            out += hex[c >> 4];
            out += hex[c & 15];
          } else {
            out += static_cast<char>(c);
          }
      }
      ++i;
      continue;
    }
    // Non-ASCII text goes out as it is; a broken UTF-8 sequence becomes U+FFFD so the text stays readable
    // (the reader refuses a whole document over one overlong form or encoded surrogate).
    size_t len = Utf8SequenceLength(s, i);
    if (len != 0) {
      out.append(s.substr(i, len));
      i += len;
    } else {
      out += "\xEF\xBF\xBD";
      // Only one byte is skipped, so reading resumes at the next one. The encoded surrogate ED A0
      // 80 therefore gives three U+FFFD.
      ++i;
    }
  }
  out += '"';
}

// Gives the shortest text that reads back as the same float, whatever the locale. The float
// overload matters: 0.1f goes out as 0.1, while the same value widened to double would give
// 0.10000000149011612. Infinity and NaN have no JSON form, so nothing is appended for them.
bool JsonTextWriter::AppendNumber(std::string& out, float v) {
  if (!std::isfinite(v)) return false;
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
  return true;
}

bool JsonTextWriter::AppendNumber(std::string& out, double v) {
  if (!std::isfinite(v)) return false;
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
  return true;
}

// Must come before any field, since Key writes nothing while no level is open.
void JsonTextWriter::BeginRoot(bool array) {
  out_ += array ? '[' : '{';
  levels_.push_back({array, true, ""});
}

void JsonTextWriter::EndRoot() {
  if (levels_.empty()) return;
  out_ += levels_.back().array ? ']' : '}';
  levels_.pop_back();
}

// Writes what goes before a value: a comma unless it is the first in its level, then the quoted
// name in an object. In an array the index is ignored, so elements land in the order they are
// visited.
void JsonTextWriter::Key(FieldKey key) {
  if (levels_.empty()) return;
  Level& l = levels_.back();
  if (!l.first) out_ += ',';
  l.first = false;
  if (!l.array) {
    AppendQuoted(out_, key.name);
    out_ += ':';
  }
}

void JsonTextWriter::Value(FieldKey key, bool& v) {
  Key(key);
  out_ += v ? "true" : "false";
}
void JsonTextWriter::Value(FieldKey key, int32_t& v) {
  Key(key);
  out_ += std::to_string(v);
}
void JsonTextWriter::Value(FieldKey key, int64_t& v) {
  Key(key);
  out_ += std::to_string(v);
}
void JsonTextWriter::Value(FieldKey key, float& v) {
  Key(key);
  if (!AppendNumber(out_, v)) {
    // The name and colon are already out, so a 0 keeps the text well-formed. Only the first such
    // error is kept.
    out_ += '0';
    if (error_.empty()) error_ = "field \"" + std::string(key.name) + "\" is not a finite number";
  }
}
void JsonTextWriter::Value(FieldKey key, double& v) {
  Key(key);
  if (!AppendNumber(out_, v)) {
    out_ += '0';
    if (error_.empty()) error_ = "field \"" + std::string(key.name) + "\" is not a finite number";
  }
}
void JsonTextWriter::Value(FieldKey key, std::string& v) {
  Key(key);
  AppendQuoted(out_, v);
}
bool JsonTextWriter::BeginObject(FieldKey key) {
  // The comma and name belong to the enclosing level, so they are written before the new level is
  // pushed.
  Key(key);
  out_ += '{';
  levels_.push_back({false, true, std::string(key.name)});
  return true;
}
void JsonTextWriter::EndObject() {
  out_ += '}';
  levels_.pop_back();
}
// The count is not needed, because the closing bracket comes with EndArray.
bool JsonTextWriter::BeginArray(FieldKey key, size_t&) {
  Key(key);
  out_ += '[';
  levels_.push_back({true, true, std::string(key.name)});
  return true;
}
void JsonTextWriter::EndArray() {
  out_ += ']';
  levels_.pop_back();
}

// ---------------------------------------------------------------------------------------------------------
// Writing a tree

JsonDomWriter::JsonDomWriter(std::function<OrderedJson(ObjectRefField&)> writeRef) : writeRef_(std::move(writeRef)) {
  // The stack starts at root_ itself, so top-level fields land in it without a Begin call.
  stack_.push_back(&root_);
}

// Makes the place for the next value in the innermost open container: a new last element in an
// array, or the named member of an object, where a repeated name yields the same place again. Only
// the top container grows, so the pointers to open containers below it on the stack stay valid
// until their children are closed.
OrderedJson* JsonDomWriter::Slot(FieldKey key) {
  OrderedJson* cur = stack_.back();
  if (cur->is_array()) {
    cur->push_back(nullptr);
    return &cur->back();
  }
  return &(*cur)[std::string(key.name)];
}

void JsonDomWriter::Value(FieldKey key, ObjectRefField& v) {
  // Without a callback a reference is written as null, which JsonReadVisitor reads back as a
  // cleared one.
  if (OrderedJson* s = Slot(key)) *s = writeRef_ ? writeRef_(v) : OrderedJson(nullptr);
}

bool JsonDomWriter::BeginObject(FieldKey key) {
  OrderedJson* s = Slot(key);
  *s = OrderedJson::object();
  // Values that follow go into this object until EndObject returns to its parent.
  stack_.push_back(s);
  return true;
}
void JsonDomWriter::EndObject() { stack_.pop_back(); }
bool JsonDomWriter::BeginArray(FieldKey key, size_t&) {
  OrderedJson* s = Slot(key);
  *s = OrderedJson::array();
  stack_.push_back(s);
  return true;
}
void JsonDomWriter::EndArray() { stack_.pop_back(); }

}  // namespace engine
