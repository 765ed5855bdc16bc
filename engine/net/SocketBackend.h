#pragma once
// Where the socket client's connection lives: the network (WebSocketBackend, on its own thread) or an
// in-memory server for tests (HeadlessSocketBackend). Both run the same SocketIOSession and hand what
// they learn to the main thread through a NoticeQueue.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "engine/net/SocketIOSession.h"

namespace engine {

// Notices from the connection's thread to the main thread, in arrival order.
class NoticeQueue {
 public:
  void Push(std::vector<SocketNotice>& notices) {
    if (notices.empty()) return;
    {
      std::lock_guard lock(mutex_);
      for (auto& n : notices) items_.push_back(std::move(n));
      count_.store(items_.size(), std::memory_order_release);
    }
    notices.clear();
    ready_.notify_all();
  }
  // Takes everything queued so far.
  void TakeAll(std::deque<SocketNotice>& into) {
    if (count_.load(std::memory_order_acquire) == 0) return;  // the common frame: nothing came, no lock
    std::lock_guard lock(mutex_);
    into.swap(items_);
    count_.store(items_.size(), std::memory_order_release);
  }
  // Blocks until something is queued or `seconds` pass; true when something is queued.
  bool Wait(double seconds) {
    std::unique_lock lock(mutex_);
    return ready_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return !items_.empty(); });
  }

 private:
  std::atomic<size_t> count_{0};
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<SocketNotice> items_;
};

class SocketBackend {
 public:
  virtual ~SocketBackend() = default;
  // Each call is made on the main thread and returns at once.
  virtual void Connect(std::string url) = 0;
  virtual void Emit(std::string frame) = 0;
  virtual void Close() = 0;
  // Once per frame on the main thread, before the notices are handed out.
  virtual void Pump() {}
  NoticeQueue& notices() { return notices_; }

 protected:
  NoticeQueue notices_;
};

}  // namespace engine
