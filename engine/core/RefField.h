/*
 * Presents a typed Ref<T> through the untyped ObjectRefField interface, so a field visitor can
 * read, set or clear it without knowing T. Field makes the adapter on the stack for a single Value
 * call, and writes go straight through to the referenced Ref.
 */
#pragma once
// Authored references to other objects of the same document, and to templates.
#include <string>
#include <type_traits>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"

namespace engine {

template <class T>
class RefFieldAdapter final : public ObjectRefField {
 public:
  explicit RefFieldAdapter(Ref<T>& ref) : ref_(ref) {}
  GameObject* currentObject() const override {
    T* t = ref_.get();
    if constexpr (std::is_same_v<T, GameObject>) return t;
    else return t ? t->gameObject() : nullptr;
  }
  Component* currentComponent() const override {
    if constexpr (std::is_same_v<T, GameObject>) return nullptr;
    else return ref_.get();
  }
  bool Assign(GameObject* target) override {
    if (!target) {
      ref_.reset();
      return true;
    }
    if constexpr (std::is_same_v<T, GameObject>) {
      ref_ = target;
    } else if constexpr (std::is_same_v<T, Transform>) {
      ref_ = target->transform();
    } else {
      // A target that has no T returns false and leaves the old reference standing, whereas a null
      // target clears it and counts as success.
      T* c = target->GetComponent<T>();
      if (!c) return false;
      ref_ = c;
    }
    return true;
  }
  void Clear() override { ref_.reset(); }
  bool wantsComponent() const override { return !std::is_same_v<T, GameObject>; }

 private:
  Ref<T>& ref_;
};

template <class T>
void Field(FieldVisitor& v, FieldKey k, Ref<T>& ref) {
  RefFieldAdapter<T> a(ref);
  v.Value(k, a);
}

}  // namespace engine
