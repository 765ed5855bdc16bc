#include "app/Options.h"

#include <charconv>

namespace app {

namespace {
template <class T>
bool ParseNumber(const std::string& s, T& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}
}  // namespace

std::string UsageText() {
  return "usage: fishing [options]\n"
         "  --help              this list\n"
         "  --headless          no window, no sound device: every service runs headless\n"
         "  --autoplay          a scripted player plays through the start of the game\n"
         "  --frames N          run N frames, then exit\n"
         "  --scene NAME        start in this scene instead of the start scene\n"
         "  --screenshot PATH   write a PNG after the last frame (with --frames), then exit\n"
         "  --data-dir DIR      keep stored settings and saved games in DIR\n"
         "  --server URL        the game server's address (ws:// or wss://)\n"
         "  --quality 0-3       graphics quality level\n"
         "  --language CODE     language of the texts (en, pl)\n"
         "  --seed N            seed of the random source\n";
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--frames") {
      int n = 0;
      if (!value(v)) return std::nullopt;
      if (!ParseNumber(v, n) || n < 0) {
        error = "--frames takes a whole number of frames, not \"" + v + "\"";
        return std::nullopt;
      }
      o.frames = n;
    } else if (a == "--scene") {
      if (!value(v)) return std::nullopt;
      o.scene = v;
    } else if (a == "--screenshot") {
      if (!value(v)) return std::nullopt;
      o.screenshot = v;
    } else if (a == "--data-dir") {
      if (!value(v)) return std::nullopt;
      o.dataDir = v;
    } else if (a == "--server") {
      if (!value(v)) return std::nullopt;
      o.server = v;
    } else if (a == "--quality") {
      int q = 0;
      if (!value(v)) return std::nullopt;
      if (!ParseNumber(v, q) || q < 0 || q > 3) {
        error = "--quality takes 0, 1, 2 or 3, not \"" + v + "\"";
        return std::nullopt;
      }
      o.quality = q;
    } else if (a == "--language") {
      if (!value(v)) return std::nullopt;
      o.language = v;
    } else if (a == "--seed") {
      uint64_t s = 0;
      if (!value(v)) return std::nullopt;
      if (!ParseNumber(v, s)) {
        error = "--seed takes a whole number, not \"" + v + "\"";
        return std::nullopt;
      }
      o.seed = s;
    } else {
      error = "unknown option \"" + a + "\"";
      return std::nullopt;
    }
  }
  return o;
}

}  // namespace app
