#pragma once
// Calls a named handler (Component::RegisterHandler) on every component of an object that has one, as
// animation events and authored interface calls do.
#include <string_view>

#include "engine/core/Component.h"

namespace engine::anim {

// The number of components that handled it; a handler may destroy the object while the others wait.
int CallHandlers(GameObject* target, std::string_view method, const MessageArg& arg);

}  // namespace engine::anim
