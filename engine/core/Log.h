#pragma once
// Logging for developers. Development lines (Dev, DevOnce) exist only in development builds.
#include <spdlog/spdlog.h>

#include <string>
#include <string_view>

namespace engine {

class Log {
 public:
  template <class... A>
  static void Info(fmt::format_string<A...> f, A&&... a) { logger().info(f, std::forward<A>(a)...); }
  template <class... A>
  static void Warn(fmt::format_string<A...> f, A&&... a) { logger().warn(f, std::forward<A>(a)...); }
  template <class... A>
  static void Error(fmt::format_string<A...> f, A&&... a) { logger().error(f, std::forward<A>(a)...); }
  // Development-only detail; compiled out of release builds.
  template <class... A>
  static void Dev(fmt::format_string<A...> f, A&&... a) {
    if constexpr (kDevelopment) logger().debug(f, std::forward<A>(a)...);
  }
  // A development line shown once per key for the run (a missing translation, an unhandled event).
  static void DevOnce(std::string_view key, std::string_view line);

  static constexpr bool kDevelopment =
#ifdef FISHING_DEVELOPMENT
      true;
#else
      false;
#endif

  // Tests and tools can capture lines; the sink sees every line at or above info (debug in development).
  using Sink = void (*)(void* context, std::string_view level, std::string_view line);
  static void SetCapture(Sink sink, void* context);
  static void SetQuiet(bool quiet);  // headless tests keep the console clean

 private:
  static spdlog::logger& logger();
};

}  // namespace engine
