#pragma once
// The base of everything attached to a game object: lifecycle calls, delayed calls by name, coroutines and
// named handlers (animation events, delayed calls).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Fields.h"
#include "engine/core/Object.h"

// A component type's name, stated once: the registry files the type under it, `typeName()` returns it, and a
// copy of an object finds the type again by it. Put it in the public part of the class:
//   class Buoy : public engine::Component { public: ENGINE_TYPE_NAME("Buoy") ... };
#define ENGINE_TYPE_NAME(name)                      \
  static constexpr std::string_view kTypeName = name; \
  std::string_view typeName() const override { return kTypeName; }

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;
class Coroutine;
struct CoroutineHandle;

// The argument that an animation event or a message carries.
struct MessageArg {
  float floatParameter = 0;
  int intParameter = 0;
  std::string stringParameter;
};

class Component : public Object {
 public:
  Component();
  ~Component() override;

  // Components come from size-class pools, so components made one after another lie side by side in
  // memory and the update loop walks them like an array.
  static void* operator new(size_t size);
  static void operator delete(void* p, size_t size) noexcept;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  // The registered type name; also the name templates use. Declared with ENGINE_TYPE_NAME.
  virtual std::string_view typeName() const { return "Component"; }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Awake has run, the component is enabled and its object is active in the hierarchy.
  bool isActiveAndEnabled() const { return enableCalled_; }

  // Authored fields, declared once for loading, copying and inspecting.
  virtual void Visit(FieldVisitor&) {}

  // Lifecycle; each optional.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  // After LateUpdate, for what must see every other component's final pose (cast flight, follow camera).
  virtual void AfterFrame() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider*) {}
  virtual void OnTriggerStay(Collider*) {}
  virtual void OnTriggerExit(Collider*) {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionExit(const Collision&) {}

  // Update order: lower first; equal values keep creation order.
  virtual int executionOrder() const { return 0; }

  // Named handlers: delayed calls and animation events find their method here.
  void RegisterHandler(std::string name, std::function<void(const MessageArg&)> handler);
  void RegisterHandler(std::string name, std::function<void()> handler);
  bool HasHandler(std::string_view name) const;
  // Calls the handler; false when there is none.
  bool CallHandler(std::string_view name, const MessageArg& arg = {});

  // Delayed calls by name, on game time (they stand still at time scale 0).
  void Invoke(std::string_view name, float delay);
  void InvokeRepeating(std::string_view name, float delay, float period);
  void CancelInvoke(std::string_view name);
  void CancelInvoke();
  bool IsInvoking(std::string_view name) const;
  bool IsInvoking() const;

  // Coroutines belong to the component and end when its object is deactivated or destroyed.
  CoroutineHandle StartCoroutine(Coroutine routine);
  void StopCoroutine(CoroutineHandle handle);
  void StopAllCoroutines();

  // Which lifecycle calls a type overrides; the world lists the component only where it matters.
  enum Callbacks : uint32_t {
    kUpdate = 1, kFixedUpdate = 2, kLateUpdate = 4, kAfterFrame = 8,
  };
  template <class T>
  static constexpr uint32_t CallbacksOf() {
    uint32_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) m |= kUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) m |= kFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) m |= kLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::AfterFrame), void (Component::*)()>) m |= kAfterFrame;
    return m;
  }
  uint32_t callbacks() const { return callbacks_; }

 private:
  friend class GameObject;
  friend class World;
  GameObject* gameObject_ = nullptr;
  uint32_t callbacks_ = 0;
  int order_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enableCalled_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyed_ = false;  // OnDestroy has run
  struct Handlers;
  std::unique_ptr<Handlers> handlers_;
};

}  // namespace engine
