/*
 * Passes the changes in an object's life on: creation, activation, attaching and destruction go to
 * the current World, delayed destruction to the engine's Scheduler. Layer checks, lookup by type
 * name and walks along the transform tree are done here. A delayed Destroy needs a running engine,
 * since Engine::Get dereferences the current one.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

GameObject::GameObject() = default;
GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Scene* scene) {
  return World::current().CreateObject(std::move(name), scene);
}

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Log::Warn("layer {} of \"{}\" is outside 0..31; kept {}", layer, name_, layer_);
    return;
  }
  layer_ = layer;
}

void GameObject::SetLayerRecursively(int layer) {
  // A layer outside the range is refused object by object, so the whole subtree keeps its layers
  // and each object logs its own warning.
  SetLayer(layer);
  for (Transform* c : transform_->children()) c->gameObject()->SetLayerRecursively(layer);
}

void GameObject::SetActive(bool active) { World::current().SetActive(this, active); }

Component* GameObject::AddComponent(std::unique_ptr<Component> component, uint32_t callbacks) {
  Component* raw = component.get();
  Attach(std::move(component), callbacks);
  return raw;
}

void GameObject::Attach(std::unique_ptr<Component> c, uint32_t callbacks) {
  World::current().Attach(this, std::move(c), callbacks);
}

Component* GameObject::GetComponentByTypeName(std::string_view typeName) const {
  // A component already marked destroyed is passed over, so a later one with the same type name
  // can still be found.
  for (auto& c : components_)
    if (!c->destroyed_ && c->typeName() == typeName) return c.get();
  return nullptr;
}

std::string GameObject::path() const {
  std::string p = name_;
  // Names are put in front while climbing: "Button", then "Panel/Button", then
  // "Canvas/Panel/Button".
  for (Transform* t = transform_->parent(); t; t = t->parent()) p = t->gameObject()->name_ + "/" + p;
  return p;
}

void Destroy(GameObject* object, float delay) {
  if (!object) return;
  // A zero or negative delay skips the scheduler and goes straight to the world.
  if (delay > 0) Engine::Get().scheduler().DestroyLater(object, delay);
  else World::current().Destroy(object);
}

void Destroy(Component* component, float delay) {
  if (!component) return;
  if (delay > 0) Engine::Get().scheduler().DestroyLater(component, delay);
  else World::current().Destroy(component);
}

void DestroyImmediate(GameObject* object) { World::current().DestroyImmediate(object); }
void DestroyImmediate(Component* component) { World::current().DestroyImmediate(component); }

void DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  // Only a root can move; a child goes with its root.
  Transform* root = object->transform();
  while (root->parent()) root = root->parent();
  auto& w = World::current();
  w.MoveToScene(root->gameObject(), w.persistentScene());
}

}  // namespace engine
