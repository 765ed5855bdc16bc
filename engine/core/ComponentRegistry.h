#pragma once
// Component types by name, so that templates and scenes can make them from data.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

struct ComponentType {
  std::string name;
  std::function<std::unique_ptr<Component>()> make;
  uint32_t callbacks = 0;
};

class ComponentRegistry {
 public:
  // The types are facts of the program, registered once at start by each library's Register function.
  static ComponentRegistry& Global();

  // Files the type under the name it states with ENGINE_TYPE_NAME.
  template <class T>
  void Register() {
    // A type that only inherits its base's name would be filed under the base's and replace it.
    static_assert(std::is_same_v<decltype(&T::typeName), std::string_view (T::*)() const>,
                  "a registered component states its own type name with ENGINE_TYPE_NAME");
    Add({std::string(T::kTypeName), [] { return std::unique_ptr<Component>(new T()); }, Component::CallbacksOf<T>()});
  }
  const ComponentType* Find(std::string_view name) const;
  std::vector<std::string> names() const;

 private:
  void Add(ComponentType type);
  std::map<std::string, ComponentType, std::less<>> types_;
};

}  // namespace engine
