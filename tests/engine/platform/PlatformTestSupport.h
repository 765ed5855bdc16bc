/*
 * Gives the platform tests throwaway folders, whole-file reading and writing, a log collector and
 * a made-up environment. The folder and the collector work by scope: construction sets them up and
 * destruction undoes it.
 */
#pragma once
// A fresh folder per test, removed afterwards.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace platformtest {

struct TempDir {
  std::filesystem::path path;
  TempDir() {
    // mkdtemp writes the chosen name over the six X's in this buffer, so the string must be
    // writable.
    std::string pattern = (std::filesystem::temp_directory_path() / "fishing-test-XXXXXX").string();
    if (char* made = ::mkdtemp(pattern.data())) path = made;
  }
  ~TempDir() {
    std::error_code ec;
    // The error_code form reports failure without throwing, which a destructor must not do.
    std::filesystem::remove_all(path, ec);
  }
  // A copy would delete the same folder a second time, while the other object still uses it.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string operator/(const std::string& name) const { return (path / name).string(); }
};

inline void WriteFile(const std::string& path, const std::string& bytes) {
  // An ofstream does not create folders, so the parents are made first.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The log lines at info and above (level, text) while it lives; development detail is left out.
struct LogLines {
  std::vector<std::pair<std::string, std::string>> lines;
  // The log keeps this object's address, so it can't be copied.
  LogLines() { engine::Log::SetCapture(&Sink, this); }
  ~LogLines() { engine::Log::SetCapture(nullptr, nullptr); }
  LogLines(const LogLines&) = delete;
  LogLines& operator=(const LogLines&) = delete;
  static void Sink(void* self, std::string_view level, std::string_view line) {
    if (level == "debug") return;
    static_cast<LogLines*>(self)->lines.emplace_back(level, line);
  }
};

// An environment for code that reads variables through a lookup function.
using Environment = std::map<std::string, std::string>;
// Keeps a reference to env: pass a named map that outlives the function. An unset name gives
// nullptr, as getenv does.
inline std::function<const char*(const char*)> EnvFrom(const Environment& env) {
  return [&env](const char* name) -> const char* {
    auto it = env.find(name);
    return it == env.end() ? nullptr : it->second.c_str();
  };
}

}  // namespace platformtest
