#pragma once
// Counts the heap allocations the program makes while `work` runs (the test binary's operator new).
#include <functional>

namespace rendertest {
long CountAllocations(const std::function<void()>& work);
}  // namespace rendertest
