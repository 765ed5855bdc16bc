#pragma once
// Screens build their lists (buttons, rows, cards) from authored templates: each entry is made under its
// container and its component taken, with a log line naming the screen when the template or the container
// is missing or the template lacks the component.
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"

namespace Ostrel::shop {

template <class T>
T* MakeRow(const engine::TemplateRef& ref, engine::Transform* parent, std::string_view screen) {
  const engine::Template* t = ref.Get();
  if (!t || !parent) {
    engine::Log::Error("{}: no template \"{}\" or no container for it", screen, ref.name);
    return nullptr;
  }
  engine::GameObject* g = engine::Instantiate(*t, parent);
  T* c = g ? g->GetComponent<T>() : nullptr;
  if (!c) engine::Log::Error("{}: the template \"{}\" has no {}", screen, ref.name, T::kTypeName);
  return c;
}

}  // namespace Ostrel::shop
