#pragma once
// One declaration of a type's fields serves reading, writing, copying and inspecting it.
//
// A record or component lists its fields once:
//   void Visit(engine::FieldVisitor& v) { engine::Field(v, "speed", speed); engine::Field(v, "name", name); }
// and every visitor (JSON reader and writer, template loader, copier, inspector) walks that list.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

class GameObject;
class Component;
class Transform;
class FieldVisitor;

// A member name inside an object, or an index inside an array.
struct FieldKey {
  std::string_view name;
  size_t index = 0;
  bool isIndex = false;
  FieldKey(std::string_view n) : name(n) {}  // NOLINT: implicit by design
  FieldKey(const char* n) : name(n) {}       // NOLINT
  static FieldKey Index(size_t i) {
    FieldKey k{std::string_view{}};
    k.index = i;
    k.isIndex = true;
    return k;
  }
};

// A reference field to another object of the same document (a path when authored) or to a live object.
// Type-erased so that one virtual entry serves every Ref<T>.
struct ObjectRefField {
  // Called by visitors: `resolve` turns an authored path into the object; `current` is the live target.
  virtual ~ObjectRefField() = default;
  virtual GameObject* currentObject() const = 0;
  virtual Component* currentComponent() const = 0;
  // Takes the object (or the first component of the wanted type on it). Returns false on a type mismatch.
  virtual bool Assign(GameObject* target) = 0;
  virtual void Clear() = 0;
  virtual bool wantsComponent() const = 0;
};

class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;
  // Reading fills the object from data; writing takes the object's values out.
  virtual bool reading() const = 0;

  virtual void Value(FieldKey key, bool& v) = 0;
  virtual void Value(FieldKey key, int32_t& v) = 0;
  virtual void Value(FieldKey key, int64_t& v) = 0;
  virtual void Value(FieldKey key, float& v) = 0;
  virtual void Value(FieldKey key, double& v) = 0;
  virtual void Value(FieldKey key, std::string& v) = 0;
  virtual void Value(FieldKey key, ObjectRefField& v);  // default: references are skipped

  // Nested records and arrays. Begin* returns false when the member is absent (reading) or not wanted;
  // End* is called only after a Begin* that returned true.
  virtual bool BeginObject(FieldKey key) = 0;
  virtual void EndObject() = 0;
  // Reading: sets `size` to the data's element count. Writing: `size` is the object's element count.
  virtual bool BeginArray(FieldKey key, size_t& size) = 0;
  virtual void EndArray() = 0;
};

template <class T>
concept Visitable = requires(T& t, FieldVisitor& v) { t.Visit(v); };

template <class T>
concept FieldEnum = std::is_enum_v<T>;

inline void Field(FieldVisitor& v, FieldKey k, bool& x) { v.Value(k, x); }
inline void Field(FieldVisitor& v, FieldKey k, int32_t& x) { v.Value(k, x); }
inline void Field(FieldVisitor& v, FieldKey k, int64_t& x) { v.Value(k, x); }
inline void Field(FieldVisitor& v, FieldKey k, float& x) { v.Value(k, x); }
inline void Field(FieldVisitor& v, FieldKey k, double& x) { v.Value(k, x); }
inline void Field(FieldVisitor& v, FieldKey k, std::string& x) { v.Value(k, x); }
inline void Field(FieldVisitor& v, FieldKey k, ObjectRefField& x) { v.Value(k, x); }

// Enumerations are stored as their integer value.
template <FieldEnum E>
void Field(FieldVisitor& v, FieldKey k, E& x) {
  int32_t i = static_cast<int32_t>(x);
  v.Value(k, i);
  if (v.reading()) x = static_cast<E>(i);
}

void Field(FieldVisitor& v, FieldKey k, Vector2& x);
void Field(FieldVisitor& v, FieldKey k, Vector3& x);
void Field(FieldVisitor& v, FieldKey k, Vector4& x);
void Field(FieldVisitor& v, FieldKey k, Quaternion& x);
void Field(FieldVisitor& v, FieldKey k, Color& x);

template <Visitable T>
void Field(FieldVisitor& v, FieldKey k, T& record) {
  if (!v.BeginObject(k)) return;
  record.Visit(v);
  v.EndObject();
}

// A shared record: reading into an empty pointer makes a fresh record with its defaults.
template <Visitable T>
void Field(FieldVisitor& v, FieldKey k, std::shared_ptr<T>& record) {
  if (!v.reading() && !record) {
    // An empty pointer is written as a record with its defaults, so arrays keep their length.
    T blank{};
    Field(v, k, blank);
    return;
  }
  if (!v.BeginObject(k)) return;
  if (!record) record = std::make_shared<T>();
  record->Visit(v);
  v.EndObject();
}

template <class T>
struct IsSharedRecord : std::false_type {};
template <class T>
struct IsSharedRecord<std::shared_ptr<T>> : std::true_type {};

template <class T>
void Field(FieldVisitor& v, FieldKey k, std::vector<T>& list) {
  size_t n = list.size();
  if (!v.BeginArray(k, n)) return;
  if (v.reading()) {
    // Arrays are read into fresh elements with their defaults; a shared element that the data does not
    // give as an object is a fresh record too, never an empty pointer in the list.
    list.clear();
    list.resize(n);
    if constexpr (IsSharedRecord<T>::value)
      for (auto& e : list) e = std::make_shared<typename T::element_type>();
  }
  for (size_t i = 0; i < n && i < list.size(); ++i) Field(v, FieldKey::Index(i), list[i]);
  v.EndArray();
}

// vector<bool> has no addressable elements.
void Field(FieldVisitor& v, FieldKey k, std::vector<bool>& list);

}  // namespace engine
