#include "engine/core/Object.h"

namespace engine {

ObjectTable::ObjectTable() { slots_.resize(1); }
ObjectTable::~ObjectTable() {
  if (current_ == this) current_ = nullptr;
}

ObjectId ObjectTable::Add(Object* object) {
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.push_back({});
  }
  slots_[index].object = object;
  ++live_;
  return {index, slots_[index].generation};
}

void ObjectTable::Remove(ObjectId id) {
  if (id.index == 0 || id.index >= slots_.size()) return;
  Slot& s = slots_[id.index];
  if (s.generation != id.generation) return;
  s.object = nullptr;
  ++s.generation;
  if (s.generation == 0) s.generation = 1;
  free_.push_back(id.index);
  --live_;
}

Object::Object() = default;
Object::~Object() = default;

}  // namespace engine
