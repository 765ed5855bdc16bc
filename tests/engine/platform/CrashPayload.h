#pragma once
// What the crash child writes at each generation, so the test can tell a complete state from a mix.
#include <cstdint>
#include <string>

namespace crashtest {

inline constexpr int kKeys = 5;

inline std::string KeyName(int k) { return "key" + std::to_string(k); }

// Sizes change with the generation, so half of one save beside half of another cannot pass for whole.
inline std::string Payload(int64_t generation, int k) {
  std::string head = "g=" + std::to_string(generation) + ";k=" + std::to_string(k) + ";";
  size_t length = 2000 + static_cast<size_t>((generation * 7919 + k * 104729) % 30000);
  std::string s = head;
  s.resize(length, static_cast<char>('a' + (generation + k) % 26));
  return s;
}

}  // namespace crashtest
