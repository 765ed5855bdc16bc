#pragma once
// Every engine object (game object or component) has a generational id; `Ref<T>` holds that id and reads
// empty once the object is gone, so a reference kept across frames never dangles.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;
  bool operator==(const ObjectId&) const = default;
  explicit operator bool() const { return index != 0; }
};

class Object;

// The live-object table of one engine. Slot 0 is the null id; a freed slot's generation moves on so old ids
// stop resolving.
class ObjectTable {
 public:
  ObjectTable();
  ~ObjectTable();
  ObjectTable(const ObjectTable&) = delete;
  ObjectTable& operator=(const ObjectTable&) = delete;

  ObjectId Add(Object* object);
  void Remove(ObjectId id);
  Object* Get(ObjectId id) const {
    if (id.index == 0 || id.index >= slots_.size()) return nullptr;
    const Slot& s = slots_[id.index];
    return s.generation == id.generation ? s.object : nullptr;
  }
  size_t liveCount() const { return live_; }
  uint64_t NextSerial() { return ++serial_; }

  // The table that `Ref` resolves against: the running engine's.
  static ObjectTable* current() { return current_; }
  static void SetCurrent(ObjectTable* table) { current_ = table; }

 private:
  struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
  };
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
  size_t live_ = 0;
  uint64_t serial_ = 0;
  static inline ObjectTable* current_ = nullptr;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId id() const { return id_; }
  // Creation order across the whole run; find-by-type and update order follow it.
  uint64_t serial() const { return serial_; }
  // Destroy was asked for; the object still exists until the end of the frame.
  bool isDestroying() const { return destroying_; }

 protected:
  friend class World;
  ObjectId id_;
  uint64_t serial_ = 0;
  bool destroying_ = false;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT
  Ref(T* p) : id_(p ? static_cast<const Object*>(p)->id() : ObjectId{}) {}  // NOLINT
  template <class U>
    requires std::is_base_of_v<T, U>
  Ref(const Ref<U>& o) : id_(o.id()) {}  // NOLINT

  T* get() const {
    ObjectTable* t = ObjectTable::current();
    return t ? static_cast<T*>(t->Get(id_)) : nullptr;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return id_ == o.id_; }
  bool operator==(const T* p) const { return get() == p; }
  ObjectId id() const { return id_; }
  void reset() { id_ = {}; }

  // A reference to a derived type, empty when the target is not one.
  template <class U>
  Ref<U> As() const {
    return Ref<U>(dynamic_cast<U*>(get()));
  }

 private:
  ObjectId id_;
};

}  // namespace engine
