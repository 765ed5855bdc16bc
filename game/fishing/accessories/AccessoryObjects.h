#pragma once
// How the bank accessories make and take away the objects they own: a drop ghost or a loaded ball under an
// anchor, a widget over the game panel at an object's screen point.
#include "engine/core/GameObject.h"
#include "engine/core/RefField.h"
#include "engine/core/Template.h"
#include "engine/render/Camera.h"

namespace accessories {

// `t` made under `parent` at its local origin, unturned, and its component of type T (on it or below it);
// nothing without a template, and then the made object goes again when it carries no T.
template <class T>
T* MakeUnder(const engine::Template* t, engine::Transform* parent) {
  engine::GameObject* g = t && parent ? engine::Instantiate(*t, parent) : nullptr;
  T* made = g ? g->GetComponentInChildren<T>(true) : nullptr;
  if (!made) {
    if (g) engine::Destroy(g);
    return nullptr;
  }
  g->transform()->SetLocalPosition(engine::Vector3::zero());
  g->transform()->SetLocalRotation(engine::Quaternion::identity());
  return made;
}

// `t` made under the panel's canvas at the main camera's screen point of `world`, and its T.
template <class T>
T* MakeOverlay(const engine::Template* t, engine::Transform* panel, engine::Vector3 world) {
  engine::render::Camera* camera = engine::render::Camera::main();
  if (!t || !panel || !camera) return nullptr;
  engine::Vector3 p = camera->WorldToScreenPoint(world);
  engine::GameObject* g = engine::Instantiate(*t, panel, {p.x, p.y, 0}, engine::Quaternion::identity());
  T* made = g ? g->GetComponent<T>() : nullptr;
  if (!made && g) engine::Destroy(g);
  return made;
}

// The referenced component's object goes, once, and the reference is emptied.
template <class T>
void DestroyObjectOf(engine::Ref<T>& ref) {
  if (T* t = ref.get(); t && !t->gameObject()->isDestroying()) engine::Destroy(t->gameObject());
  ref.reset();
}

}  // namespace accessories
