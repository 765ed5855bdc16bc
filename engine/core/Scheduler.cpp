/*
 * Keeps what is waiting (named calls, delayed destroys and parked coroutines) and releases it as
 * the frame's clocks advance. Start runs a coroutine up to its first wait; the wait calls Park,
 * which files the root in one of four lists, and RunTimers or RunEndOfFrame later calls Resume.
 * Stopping or finishing only sets flags on the root. Reap frees flagged roots, and only when no
 * coroutine is running.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

std::coroutine_handle<> Coroutine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  auto& p = h.promise();
  // An inner coroutine hands control straight back to the one awaiting it. Without a continuation
  // this is the outermost one: it is only flagged done, and its frame stays for Reap to destroy.
  if (p.continuation) return p.continuation;
  if (p.root) p.root->done = true;
  return std::noop_coroutine();
}

void Coroutine::promise_type::unhandled_exception() {
  Log::Error("a coroutine ended with an exception; it stops here");
}

void ParkCoroutine(Coroutine::Handle at, WaitKind kind, double seconds, std::function<bool()> condition) {
  Engine::Get().scheduler().Park(at, kind, seconds, std::move(condition));
}

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() {
  for (auto& r : roots_)
    if (r->top) r->top.destroy();
}

void Scheduler::Invoke(Component* owner, std::string_view name, float delay, float period) {
  if (!owner) return;
  double now = Engine::Get().time().time;
  invokes_.push_back({Ref<Component>(owner), std::string(name), now + std::max(0.0f, delay), period});
}

void Scheduler::CancelInvoke(Component* owner, std::string_view name) {
  // Entries are flagged, not erased, because a handler may call this while RunTimers is walking
  // the same vector by index.
  for (auto& e : invokes_)
    if (e.owner.get() == owner && (name.empty() || e.name == name)) e.cancelled = true;
}

bool Scheduler::IsInvoking(const Component* owner, std::string_view name) const {
  for (auto& e : invokes_)
    if (!e.cancelled && e.owner.get() == owner && (name.empty() || e.name == name)) return true;
  return false;
}

void Scheduler::DestroyLater(Object* target, float delay) {
  if (!target) return;
  // An id is kept instead of a pointer, so a target that dies before the delay ends is simply not
  // found.
  destroys_.push_back({target->id(), Engine::Get().time().time + delay});
}

CoroutineHandle Scheduler::Start(Component* owner, Coroutine routine) {
  if (!owner || !routine.valid()) return {};
  if (!owner->gameObject() || !owner->gameObject()->activeInHierarchy()) {
    Log::Warn("coroutine not started: \"{}\" is inactive", owner->gameObject() ? owner->gameObject()->name() : "?");
    return {};
  }
  auto root = std::make_unique<CoroutineRoot>();
  root->id = ++nextId_;
  root->top = routine.Release();
  root->resumeAt = root->top;
  root->owner = owner;
  root->top.promise().root = root.get();
  CoroutineRoot* raw = root.get();
  roots_.push_back(std::move(root));
  // A coroutine runs at once up to its first wait.
  Resume(raw);
  // The id is copied before Reap, which frees the root if the routine finished without waiting.
  CoroutineHandle h{raw->id};
  Reap();
  return h;
}

void Scheduler::Stop(CoroutineHandle handle) {
  for (auto& r : roots_)
    if (r->id == handle.id) r->stopped = true;
  reapPending_ = true;
  Reap();
}

void Scheduler::StopAll(const Component* owner) {
  // Roots whose owner no longer exists are stopped along with those of the given owner.
  for (auto& r : roots_)
    if (r->owner.get() == owner || !r->owner) r->stopped = true;
  reapPending_ = true;
  Reap();
}

void Scheduler::Park(Coroutine::Handle at, WaitKind kind, double seconds, std::function<bool()> condition) {
  CoroutineRoot* root = at.promise().root;
  if (!root) return;
  auto& t = Engine::Get().time();
  root->resumeAt = at;
  root->kind = kind;
  root->parkedFrame = t.frameCount;
  root->condition = std::move(condition);
  switch (kind) {
    case WaitKind::GameTime:
      root->until = t.time + seconds;
      timed_.push_back(root);
      break;
    case WaitKind::RealTime:
      root->until = t.unscaledTime + seconds;
      timed_.push_back(root);
      break;
    case WaitKind::NextFrame: nextFrame_.push_back(root); break;
    case WaitKind::EndOfFrame: endOfFrame_.push_back(root); break;
    case WaitKind::Until: until_.push_back(root); break;
    case WaitKind::None: break;
  }
}

void Scheduler::Resume(CoroutineRoot* root) {
  if (root->stopped || root->done) return;
  // A coroutine never outlives its owner: once the reference is empty, the root is stopped instead
  // of resumed.
  if (!root->owner) {
    root->stopped = true;
    reapPending_ = true;
    return;
  }
  root->kind = WaitKind::None;
  // A depth count, not a flag, since a running coroutine can start another. Reap waits for zero
  // because destroying a frame that is still executing is undefined.
  ++running_;
  root->resumeAt.resume();
  --running_;
  if (root->done) reapPending_ = true;
}

void Scheduler::RunTimers() {
  auto& t = Engine::Get().time();
  double now = t.time;

  // Delayed calls.
  size_t count = invokes_.size();
  // The count is fixed beforehand, so calls added by handlers wait for the next pass. Indexing is
  // used because such an addition may reallocate the vector, which is also why the name is copied
  // below.
  for (size_t i = 0; i < count; ++i) {
    if (invokes_[i].cancelled || invokes_[i].due > now) continue;
    Component* owner = invokes_[i].owner.get();
    if (!owner) {
      invokes_[i].cancelled = true;
      continue;
    }
    std::string name = invokes_[i].name;
    if (invokes_[i].period > 0) {
      // The next time follows from the due time, not from now, so the rhythm does not drift. With
      // due 1.0, period 0.5 and now 2.2, this pass calls once and sets 1.5; later passes catch up
      // one call at a time.
      invokes_[i].due += invokes_[i].period;
    } else {
      invokes_[i].cancelled = true;
    }
    if (!owner->CallHandler(name))
      Log::DevOnce("invoke:" + name, "delayed call \"" + name + "\" has no handler on \"" +
                                         (owner->gameObject() ? owner->gameObject()->name() : "?") + "\"");
  }
  std::erase_if(invokes_, [](const InvokeEntry& e) { return e.cancelled; });

  // Delayed destroys take effect at the end of this frame.
  for (auto& d : destroys_) {
    if (d.due > now) continue;
    if (Object* o = Engine::Get().objects().Get(d.target)) {
      if (auto* g = dynamic_cast<GameObject*>(o)) Destroy(g);
      else if (auto* c = dynamic_cast<Component*>(o)) Destroy(c);
    }
    d.target = {};
  }
  std::erase_if(destroys_, [](const DestroyEntry& d) { return !d.target; });

  // Coroutines. Each list is taken whole; what parks again goes onto the fresh list.
  auto frame = t.frameCount;
  {
    auto list = std::move(nextFrame_);
    nextFrame_.clear();
    for (CoroutineRoot* r : list) {
      if (r->stopped || r->done) continue;
      // A coroutine parked during frame 10, perhaps by a delayed call earlier in this pass, is
      // kept until frame 11.
      if (r->parkedFrame >= frame) nextFrame_.push_back(r);
      else Resume(r);
    }
  }
  {
    auto list = std::move(timed_);
    timed_.clear();
    for (CoroutineRoot* r : list) {
      if (r->stopped || r->done) continue;
      double clock = r->kind == WaitKind::RealTime ? t.unscaledTime : t.time;
      // There is no frame check here, so a zero-second wait parked by the next-frame loop above
      // can resume in this same pass.
      if (r->until <= clock) Resume(r);
      else timed_.push_back(r);
    }
  }
  {
    auto list = std::move(until_);
    until_.clear();
    for (CoroutineRoot* r : list) {
      if (r->stopped || r->done) continue;
      // The condition is first tested in the frame after parking, and a missing condition counts
      // as met.
      if (r->parkedFrame < frame && (!r->condition || r->condition())) Resume(r);
      else until_.push_back(r);
    }
  }
  Reap();
}

void Scheduler::RunEndOfFrame() {
  auto list = std::move(endOfFrame_);
  endOfFrame_.clear();
  for (CoroutineRoot* r : list) Resume(r);
  Reap();
}

void Scheduler::Reap() {
  if (!reapPending_ || running_ > 0) return;
  reapPending_ = false;
  auto dead = [](CoroutineRoot* r) { return r->stopped || r->done; };
  // The wait lists hold plain pointers into roots_, so they must drop dead roots before the roots
  // themselves are freed.
  std::erase_if(nextFrame_, dead);
  std::erase_if(timed_, dead);
  std::erase_if(endOfFrame_, dead);
  std::erase_if(until_, dead);
  std::erase_if(roots_, [](std::unique_ptr<CoroutineRoot>& r) {
    if (!r->stopped && !r->done) return false;
    if (r->top) r->top.destroy();
    r->top = {};
    return true;
  });
}

}  // namespace engine
