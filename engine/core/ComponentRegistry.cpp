#include "engine/core/ComponentRegistry.h"

namespace engine {

ComponentRegistry& ComponentRegistry::Global() {
  static ComponentRegistry r;
  return r;
}

void ComponentRegistry::Add(ComponentType type) {
  // Registering twice is harmless: every library's Register function may run more than once in tests.
  std::string name = type.name;
  types_[name] = std::move(type);
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
  auto it = types_.find(name);
  return it == types_.end() ? nullptr : &it->second;
}

std::vector<std::string> ComponentRegistry::names() const {
  std::vector<std::string> out;
  for (auto& [n, _] : types_) out.push_back(n);
  return out;
}

}  // namespace engine
