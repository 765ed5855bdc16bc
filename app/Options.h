#pragma once
// Command-line options of the game executable.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
  bool help = false;
  bool headless = false;
  bool autoplay = false;
  std::optional<int> frames;       // run this many frames, then exit
  std::optional<std::string> scene;
  std::optional<std::string> screenshot;
  std::optional<std::string> dataDir;   // the player's data folder (stored settings, saved games)
  std::optional<std::string> server;    // the game server's address
  std::optional<int> quality;           // 0..3
  std::optional<std::string> language;  // a language code
  std::optional<uint64_t> seed;
};

// Parses argv; on a bad flag or value, returns nothing and sets `error`.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
// The player's data folder of --data-dir is usable: it exists as a folder or can be made, and a file can be
// written in it. False, with `error`, when not: the run would otherwise start a new player nowhere.
bool CheckDataDir(const std::string& dir, std::string& error);
// With the names of the scenes, --help lists what --scene takes.
std::string UsageText(const std::vector<std::string>& sceneNames = {});
// The error for a --scene name outside the list, naming the known ones.
std::string UnknownSceneText(const std::string& name, const std::vector<std::string>& sceneNames);

}  // namespace app
