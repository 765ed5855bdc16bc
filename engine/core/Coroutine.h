/*
 * Provides the coroutine type and the waits it can await. Calling a coroutine only creates its
 * frame; the body starts when the handle is first resumed, for instance by another coroutine
 * awaiting it. Nested coroutines share one root pointer and link back to their parent by
 * continuation. A wait hands the innermost handle to ParkCoroutine, which can reach the root
 * through the promise.
 */
#pragma once
// Coroutines owned by components:
//   engine::Coroutine Blink() { for (;;) { Toggle(); co_await engine::WaitForSeconds(0.5f); } }
//   StartCoroutine(Blink());
// The five waits: WaitForSeconds (game time), WaitForSecondsRealtime, NextFrame, EndOfFrame, WaitUntil.
// A coroutine may await another coroutine, which then runs to its end first.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

struct CoroutineRoot;

struct CoroutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const CoroutineHandle&) const = default;
};

class Coroutine {
 public:
  struct promise_type {
    CoroutineRoot* root = nullptr;
    std::coroutine_handle<> continuation;

    Coroutine get_return_object() { return Coroutine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      // Suspending at the end keeps the finished frame alive, so done() can still be asked and the
      // owning Coroutine destroys it once. Without this the frame would free itself and Reset
      // would destroy it again.
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Coroutine() = default;
  explicit Coroutine(Handle h) : handle_(h) {}
  Coroutine(Coroutine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Coroutine& operator=(Coroutine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Coroutine() { Reset(); }

  // Gives up ownership: the destructor no longer touches the frame, and the caller must destroy
  // it.
  Handle Release() { return std::exchange(handle_, {}); }
  bool valid() const { return static_cast<bool>(handle_); }

  // Awaiting a coroutine runs it inside the awaiting one's root.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  // The root is copied down at each level, so a wait deep inside still finds it. Returning the
  // child's handle starts the child at once. A child awaited as a temporary lives in the parent's
  // frame, so destroying the parent destroys it too.
  std::coroutine_handle<> await_suspend(Handle parent) noexcept {
    handle_.promise().root = parent.promise().root;
    handle_.promise().continuation = parent;
    return handle_;
  }
  void await_resume() noexcept {}

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

enum class WaitKind : uint8_t { None, NextFrame, GameTime, RealTime, EndOfFrame, Until };

// Parks the root of the awaiting coroutine in the scheduler.
void ParkCoroutine(Coroutine::Handle at, WaitKind kind, double seconds, std::function<bool()> condition);

struct WaitForSeconds {
  float seconds;
  // Never ready, so even a wait of 0 seconds suspends and goes through the scheduler.
  bool await_ready() const noexcept { return false; }
  void await_suspend(Coroutine::Handle h) { ParkCoroutine(h, WaitKind::GameTime, seconds, {}); }
  void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Coroutine::Handle h) { ParkCoroutine(h, WaitKind::RealTime, seconds, {}); }
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Coroutine::Handle h) { ParkCoroutine(h, WaitKind::NextFrame, 0, {}); }
  void await_resume() const noexcept {}
};

struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Coroutine::Handle h) { ParkCoroutine(h, WaitKind::EndOfFrame, 0, {}); }
  void await_resume() const noexcept {}
};

struct WaitUntil {
  std::function<bool()> condition;
  bool await_ready() const { return false; }
  // The condition is copied and not tested here, so one that is already true still parks the
  // coroutine first.
  void await_suspend(Coroutine::Handle h) { ParkCoroutine(h, WaitKind::Until, 0, condition); }
  void await_resume() const noexcept {}
};

}  // namespace engine
