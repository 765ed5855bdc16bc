#include "engine/core/Component.h"

#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scheduler.h"
#include "engine/core/World.h"

namespace engine {

struct Component::Handlers {
  std::unordered_map<std::string, std::function<void(const MessageArg&)>> map;
};

Component::Component() = default;
Component::~Component() = default;

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

void Component::SetEnabled(bool enabled) {
  if (!gameObject_) {
    enabled_ = enabled;
    return;
  }
  World::current().SetEnabled(this, enabled);
}

void Component::RegisterHandler(std::string name, std::function<void(const MessageArg&)> handler) {
  if (!handlers_) handlers_ = std::make_unique<Handlers>();
  handlers_->map[std::move(name)] = std::move(handler);
}

void Component::RegisterHandler(std::string name, std::function<void()> handler) {
  RegisterHandler(std::move(name), [h = std::move(handler)](const MessageArg&) { h(); });
}

bool Component::HasHandler(std::string_view name) const {
  return handlers_ && handlers_->map.count(std::string(name)) > 0;
}

bool Component::CallHandler(std::string_view name, const MessageArg& arg) {
  if (!handlers_) return false;
  auto it = handlers_->map.find(std::string(name));
  if (it == handlers_->map.end()) return false;
  // Copy: the handler may replace itself.
  auto fn = it->second;
  fn(arg);
  return true;
}

void Component::Invoke(std::string_view name, float delay) { Engine::Get().scheduler().Invoke(this, name, delay, 0); }
void Component::InvokeRepeating(std::string_view name, float delay, float period) {
  Engine::Get().scheduler().Invoke(this, name, delay, period > 0 ? period : 0.0001f);
}
void Component::CancelInvoke(std::string_view name) { Engine::Get().scheduler().CancelInvoke(this, name); }
void Component::CancelInvoke() { Engine::Get().scheduler().CancelInvoke(this, {}); }
bool Component::IsInvoking(std::string_view name) const { return Engine::Get().scheduler().IsInvoking(this, name); }
bool Component::IsInvoking() const { return Engine::Get().scheduler().IsInvoking(this, {}); }

CoroutineHandle Component::StartCoroutine(Coroutine routine) {
  return Engine::Get().scheduler().Start(this, std::move(routine));
}
void Component::StopCoroutine(CoroutineHandle handle) { Engine::Get().scheduler().Stop(handle); }
void Component::StopAllCoroutines() { Engine::Get().scheduler().StopAll(this); }

}  // namespace engine
