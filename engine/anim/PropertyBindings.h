#pragma once
// The float properties that clip curves can animate, by component type name and property name
// ("Transform" "localScale.x", "CanvasGroup" "alpha"). Each library registers the properties of its own
// components once at start, as it registers the components themselves.
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace engine::anim {

struct PropertyBinding {
  std::function<float(Component*)> get;
  std::function<void(Component*, float)> set;
  // Degrees: read back in 0..360 whatever was written, so blends take the shorter way round.
  bool angle = false;
};

class PropertyBindings {
 public:
  static PropertyBindings& Global();
  void Add(std::string component, std::string property, PropertyBinding binding);
  const PropertyBinding* Find(std::string_view component, std::string_view property) const;

 private:
  std::map<std::string, PropertyBinding, std::less<>> bindings_;  // "Component.property"
};

// Registers the engine's own transform properties (position, rotation as Euler angles, scale).
void RegisterTransformBindings();

}  // namespace engine::anim
