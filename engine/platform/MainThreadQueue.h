#pragma once
// Results of the machine's services (sign-in, saved games, adverts) reach the game here: any thread may post,
// and the posted calls run on the main thread at the start of the next frame, in the order they were posted.
#include <functional>
#include <mutex>
#include <vector>

#include "engine/core/EngineSystem.h"

namespace engine {

class MainThreadQueue final : public EngineSystem {
 public:
  Slot slot() const override { return Slot::MainThread; }
  void Post(std::function<void()> call);
  // Runs what was posted before this call; what those calls post waits for the next frame, so a result is
  // never delivered inside the call that asked for it.
  void RunPending();
  size_t pendingCount() const;

  void PollInput() override { RunPending(); }

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> pending_;
};

}  // namespace engine
