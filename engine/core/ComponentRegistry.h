#pragma once
// Component types by name, so that templates and scenes can make them from data.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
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

  template <class T>
  void Register(std::string name) {
    Add({std::move(name), [] { return std::unique_ptr<Component>(new T()); }, Component::CallbacksOf<T>()});
  }
  void Add(ComponentType type);
  const ComponentType* Find(std::string_view name) const;
  std::vector<std::string> names() const;

 private:
  std::map<std::string, ComponentType, std::less<>> types_;
};

}  // namespace engine
