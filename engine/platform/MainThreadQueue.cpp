#include "engine/platform/MainThreadQueue.h"

#include "engine/core/Log.h"

namespace engine {

void MainThreadQueue::Post(std::function<void()> call) {
  if (!call) return;
  std::lock_guard lock(mutex_);
  pending_.push_back(std::move(call));
}

void MainThreadQueue::RunPending() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex_);
    batch.swap(pending_);
  }
  for (auto& call : batch) {
    // A game callback that throws must not take the frame down with it.
    try {
      call();
    } catch (const std::exception& e) {
      Log::Error("a service result handler failed: {}", e.what());
    } catch (...) {
      Log::Error("a service result handler failed");
    }
  }
}

size_t MainThreadQueue::pendingCount() const {
  std::lock_guard lock(mutex_);
  return pending_.size();
}

}  // namespace engine
