/*
 * Turns the command line into an Options value and words the messages about it. ParseOptions
 * judges what the text alone can tell, such as a number's range; whether a folder can be written
 * or a scene exists is for the caller to ask afterwards, through CheckDataDir and the engine's
 * scene list. Errors come back as text for the caller to print.
 */
#include "app/Options.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/platform/Deployment.h"

namespace app {

namespace {
// The whole string must be the number: "12" passes, while "12x", " 12", "+12" and an empty string
// fail, as does a value outside T's range. `out` may have changed on failure: "12x" leaves 12 in
// it.
template <class T>
bool ParseNumber(const std::string& s, T& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

std::string QuotedList(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "\"" : ", \"") + n + "\"";
  return out;
}
}  // namespace

bool CheckDataDir(const std::string& dir, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_directories(dir, ec);
  // Whether the path is a folder now decides, not whether making it worked. The second code keeps
  // the reason in `ec` from being overwritten before the message uses it.
  std::error_code statEc;
  if (!fs::is_directory(dir, statEc)) {
    error = "--data-dir \"" + dir + "\" is not a folder and cannot be made one" + (ec ? ": " + ec.message() : "");
    return false;
  }
  // Permissions tell only part of it (a read-only disk, a full one): write a file and take it away again.
  std::string probe = (fs::path(dir) / ".fishing-write-check-XXXXXX").string();
  // mkstemp creates a file under a name not yet in use and writes that name into `probe`, so no
  // existing file is touched and the unlink below finds the right one.
  int fd = ::mkstemp(probe.data());
  if (fd < 0) {
    error = "--data-dir \"" + dir + "\" cannot be written: " + std::strerror(errno);
    return false;
  }
  ::close(fd);
  ::unlink(probe.c_str());
  return true;
}

std::string UnknownSceneText(const std::string& name, const std::vector<std::string>& sceneNames) {
  return "there is no scene named \"" + name + "\"; the scenes are " + QuotedList(sceneNames);
}

std::string UsageText(const std::vector<std::string>& sceneNames) {
  std::string scenes;
  for (const std::string& n : sceneNames) scenes += "                      \"" + n + "\"\n";
  // With no names the heading goes too, as when a bad option is reported before any engine has
  // listed its scenes.
  if (!scenes.empty()) scenes = "  the scenes that --scene takes:\n" + scenes;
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
         "  --seed N            seed of the random source\n" +
         scenes;
}

// Reads left to right and stops at the first bad argument. A repeated option overwrites the
// earlier one: --seed 1 --seed 2 gives 2.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Moves `i` onto the value so the loop does not read it as an option. The value is taken as it
    // stands: --scene --headless asks for a scene named "--headless".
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
      // Parsing goes on, so a bad option after --help still gives its error instead of the list.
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
      // An empty folder name would mean the player's real folder, which this flag is there to avoid.
      if (v.empty()) {
        error = "--data-dir takes a folder, not an empty value";
        return std::nullopt;
      }
      o.dataDir = v;
    } else if (a == "--server") {
      if (!value(v)) return std::nullopt;
      if (!engine::Deployment::IsServerAddress(v)) {
        error = "--server takes a ws://, wss://, http:// or https:// address, not \"" + v + "\"";
        return std::nullopt;
      }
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
      // Unsigned and 64 bits wide: 18446744073709551615 is taken, -1 is refused.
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
