#pragma once
// Delayed calls by name, delayed destroys and coroutines: everything that waits for a time or a frame.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"

namespace engine {

struct CoroutineRoot {
  uint64_t id = 0;
  Coroutine::Handle top;            // owns the coroutine frame
  std::coroutine_handle<> resumeAt;  // the innermost suspended coroutine
  Ref<Component> owner;
  WaitKind kind = WaitKind::None;
  double until = 0;
  uint64_t parkedFrame = 0;
  std::function<bool()> condition;
  bool done = false;
  bool stopped = false;
};

class Scheduler {
 public:
  Scheduler();
  ~Scheduler();

  // Delayed calls on game time.
  void Invoke(Component* owner, std::string_view name, float delay, float period);
  void CancelInvoke(Component* owner, std::string_view name);  // empty name: all of the owner's
  bool IsInvoking(const Component* owner, std::string_view name) const;
  // Destroy after a delay of game time.
  void DestroyLater(Object* target, float delay);

  CoroutineHandle Start(Component* owner, Coroutine routine);
  void Stop(CoroutineHandle handle);
  void StopAll(const Component* owner);
  size_t runningCount() const { return roots_.size(); }

  // Frame step 4: due delayed calls and destroys, and coroutines waiting on time, the next frame or a condition.
  void RunTimers();
  // Frame step 7: coroutines waiting for the end of the frame.
  void RunEndOfFrame();

  // Used by the waits.
  void Park(Coroutine::Handle at, WaitKind kind, double seconds, std::function<bool()> condition);

 private:
  void Resume(CoroutineRoot* root);
  void Reap();

  struct InvokeEntry {
    Ref<Component> owner;
    std::string name;
    double due;
    float period;  // <= 0: once
    bool cancelled = false;
  };
  struct DestroyEntry {
    ObjectId target;
    double due;
  };
  std::vector<InvokeEntry> invokes_;
  std::vector<DestroyEntry> destroys_;
  std::vector<std::unique_ptr<CoroutineRoot>> roots_;
  std::vector<CoroutineRoot*> nextFrame_, timed_, endOfFrame_, until_;
  uint64_t nextId_ = 0;
  bool reapPending_ = false;
  int running_ = 0;
};

}  // namespace engine
