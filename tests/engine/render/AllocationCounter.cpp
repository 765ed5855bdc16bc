#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> counting{false};
std::atomic<long> count{0};
}  // namespace

// In a file of its own, so that no caller sees the pairing of this new with its delete inlined.
void* operator new(std::size_t size) {
  if (counting.load(std::memory_order_relaxed)) count.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace rendertest {

long CountAllocations(const std::function<void()>& work) {
  count = 0;
  counting = true;
  work();
  counting = false;
  return count.load();
}

}  // namespace rendertest
