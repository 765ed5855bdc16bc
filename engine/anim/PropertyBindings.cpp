/*
 * Maps joined "Component.property" keys to getters and setters of a single float, and registers
 * those of Transform by splitting each vector property into three axis bindings. Find joins its
 * two names in the same way as Add, so both must match exactly.
 */
#include "engine/anim/PropertyBindings.h"

#include "engine/core/Transform.h"

namespace engine::anim {

PropertyBindings& PropertyBindings::Global() {
  static PropertyBindings b;
  return b;
}

void PropertyBindings::Add(std::string component, std::string property, PropertyBinding binding) {
  // Adding a key again replaces the binding in place, so a pointer that Find gave out earlier then
  // sees the new one.
  bindings_[component + "." + property] = std::move(binding);
}

const PropertyBinding* PropertyBindings::Find(std::string_view component, std::string_view property) const {
  std::string key;
  key.reserve(component.size() + property.size() + 1);
  key.append(component).append(".").append(property);
  auto it = bindings_.find(key);
  return it == bindings_.end() ? nullptr : &it->second;
}

namespace {
using VecGet = Vector3 (Transform::*)() const;
using VecSet = void (Transform::*)(Vector3);

void AddVector(const char* name, VecGet get, VecSet set, bool angle = false) {
  static const char* axes[] = {"x", "y", "z"};
  for (int i = 0; i < 3; ++i) {
    PropertyBinding b;
    b.angle = angle;
    b.get = [get, i](Component* c) { return (static_cast<Transform*>(c)->*get)()[i]; };
    b.set = [get, set, i](Component* c, float v) {
      auto* t = static_cast<Transform*>(c);
      // Reads the whole vector first so the other two axes keep their values: writing 2 to y of
      // (1, 1, 1) sets (1, 2, 1).
      Vector3 x = (t->*get)();
      if (x[i] == v) return;
      x[i] = v;
      (t->*set)(x);
    };
    PropertyBindings::Global().Add("Transform", std::string(name) + "." + axes[i], std::move(b));
  }
}
}  // namespace

void RegisterTransformBindings() {
  AddVector("localPosition", &Transform::localPosition, &Transform::SetLocalPosition);
  AddVector("localScale", &Transform::localScale, &Transform::SetLocalScale);
  AddVector("localEulerAngles", &Transform::localEulerAngles, &Transform::SetLocalEulerAngles, true);
}

}  // namespace engine::anim
