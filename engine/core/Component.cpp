/*
 * Gives components pooled memory, named handlers and short forms of the scheduler's calls. Delayed
 * calls and coroutines are passed to the engine's scheduler together with the component that owns
 * them. The handler table is created on the first registration, so a component without handlers
 * carries just a null pointer.
 */
#include "engine/core/Component.h"

#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scheduler.h"
#include "engine/core/World.h"

namespace engine {

struct Component::Handlers {
  std::unordered_map<std::string, std::function<void(const MessageArg&)>> map;
};

namespace {

// Main-thread pools of fixed-size blocks, one per 16-byte size class up to 1 KB.
class BlockPools {
 public:
  static constexpr size_t kGranule = 16, kMaxBlock = 1024, kChunk = 64 * 1024;
  void* Take(size_t size) {
    if (size > kMaxBlock) return ::operator new(size);
    // Sizes round up to a class: 40 bytes gives (40 + 15) / 16 = 3, a 48-byte block. The largest,
    // 1024, gives index 64, hence the extra entry in the array.
    Pool& p = pools_[(size + kGranule - 1) / kGranule];
    if (!p.free) Refill(p, ((size + kGranule - 1) / kGranule) * kGranule);
    Block* b = p.free;
    p.free = b->next;
    return b;
  }
  // The size must be the one given to Take, because blocks carry no header and the size alone
  // picks the list. The virtual destructor makes delete through a base pointer pass the size of
  // the real type.
  void Give(void* ptr, size_t size) {
    if (!ptr) return;
    if (size > kMaxBlock) {
      ::operator delete(ptr);
      return;
    }
    Pool& p = pools_[(size + kGranule - 1) / kGranule];
    auto* b = static_cast<Block*>(ptr);
    b->next = p.free;
    p.free = b;
  }

 private:
  struct Block {
    Block* next;
  };
  struct Pool {
    Block* free = nullptr;
  };
  void Refill(Pool& p, size_t block) {
    auto* chunk = static_cast<char*>(::operator new(kChunk));
    chunks_.push_back(chunk);
    // For 48-byte blocks this is 1365, and the last 16 bytes of the chunk stay unused. The loop
    // runs backwards because each block is pushed on the front, which leaves the lowest address at
    // the head.
    size_t n = kChunk / block;
    // Threaded in address order so consecutive allocations are adjacent.
    for (size_t i = n; i-- > 0;) {
      auto* b = reinterpret_cast<Block*>(chunk + i * block);
      b->next = p.free;
      p.free = b;
    }
  }
  Pool pools_[kMaxBlock / kGranule + 1];
  std::vector<char*> chunks_;  // kept for the life of the program
};

BlockPools& pools() {
  static BlockPools* p = new BlockPools();  // never freed: components may outlive static destruction order
  return *p;
}

}  // namespace

void* Component::operator new(size_t size) { return pools().Take(size); }
void Component::operator delete(void* p, size_t size) noexcept { pools().Give(p, size); }

Component::Component() = default;
// Defined here, where Handlers is complete, as the unique_ptr must be able to delete it.
Component::~Component() = default;

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

void Component::SetEnabled(bool enabled) {
  // Before it is attached, a component only records the flag; afterwards the world carries out the
  // change.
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
  // Invoke passes a period of 0 for a single call, so a period of zero or less becomes a tiny
  // positive one here.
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
