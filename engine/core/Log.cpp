/*
 * Sends each line through one logger to two sinks: the stderr console and a callback that can be
 * swapped at run time. The logger's level filters first, then the console applies its own, so the
 * callback can receive lines the console hides. Both shared states are built on first use.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <cstdlib>
#include <mutex>
#include <set>

namespace engine {

namespace {

struct CaptureState {
  std::mutex mutex;
  Log::Sink sink = nullptr;
  void* context = nullptr;
};

CaptureState& capture() {
  static CaptureState s;
  return s;
}

class CaptureSink final : public spdlog::sinks::base_sink<std::mutex> {
 protected:
  // Passes on the bare message without the pattern's time and level. The callback runs with the
  // capture mutex held, so it must not log or call SetCapture itself.
  void sink_it_(const spdlog::details::log_msg& msg) override {
    auto& c = capture();
    std::lock_guard lock(c.mutex);
    if (!c.sink) return;
    auto level = spdlog::level::to_string_view(msg.level);
    c.sink(c.context, std::string_view(level.data(), level.size()),
           std::string_view(msg.payload.data(), msg.payload.size()));
  }
  void flush_() override {}
};

struct Loggers {
  std::shared_ptr<spdlog::sinks::stderr_color_sink_mt> console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
  std::shared_ptr<CaptureSink> captureSink = std::make_shared<CaptureSink>();
  std::shared_ptr<spdlog::logger> logger;
  std::mutex onceMutex;
  std::set<std::string, std::less<>> once;
  Loggers() {
    logger = std::make_shared<spdlog::logger>("fishing", spdlog::sinks_init_list{console, captureSink});
    logger->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
    logger->set_level(Log::kDevelopment ? spdlog::level::debug : spdlog::level::info);
    // FISHING_LOG=debug shows development lines on the console too.
    const char* env = std::getenv("FISHING_LOG");
    console->set_level(env && std::string_view(env) == "debug" ? spdlog::level::debug : spdlog::level::info);
  }
};

Loggers& loggers() {
  static Loggers l;
  return l;
}

}  // namespace

spdlog::logger& Log::logger() { return *loggers().logger; }

void Log::DevOnce(std::string_view key, std::string_view line) {
  if constexpr (!kDevelopment) return;
  auto& l = loggers();
  {
    // Only the key check is locked; the line is written after the lock is released.
    std::lock_guard lock(l.onceMutex);
    if (!l.once.emplace(key).second) return;
  }
  l.logger->debug("{}", line);
}

void Log::SetCapture(Sink sink, void* context) {
  auto& c = capture();
  // Sink and context change together, so a callback never gets another's context. Once this
  // returns, the previous callback is no longer running.
  std::lock_guard lock(c.mutex);
  c.sink = sink;
  c.context = context;
}

void Log::SetQuiet(bool quiet) {
  // Touches the console only; a capture still receives its lines.
  loggers().console->set_level(quiet ? spdlog::level::off : spdlog::level::info);
}

}  // namespace engine
