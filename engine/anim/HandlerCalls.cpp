/*
 * Delivers a call in two passes, first collecting the components that have the handler, then
 * calling those still alive, so a handler may change the component list meanwhile.
 */
#include "engine/anim/HandlerCalls.h"

#include <vector>

#include "engine/core/GameObject.h"

namespace engine::anim {

int CallHandlers(GameObject* target, std::string_view method, const MessageArg& arg) {
  if (!target) return 0;
  std::vector<Ref<Component>> receivers;
  for (auto& c : target->components())
    if (!c->isDestroying() && c->HasHandler(method)) receivers.emplace_back(c.get());
  for (auto& r : receivers)
    if (Component* c = r.get()) c->CallHandler(method, arg);
  return static_cast<int>(receivers.size());
}

}  // namespace engine::anim
