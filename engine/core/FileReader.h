#pragma once
// The one way the engine reads a whole file from disk. Settings, content and the player's files can be
// anything a user or a damaged disk leaves behind: a folder, a device, a pipe, a file without read
// permission. Each of those gives an error text here, never an exception and never a read that waits for
// ever; the caller then takes the fallback it states.
#include <string>

namespace engine {

struct FileRead {
  std::string bytes;
  // Empty once the bytes are read; otherwise why there are none, naming the path
  // ("\"config/deployment.json\" is a folder, not a file").
  std::string error;
  // The path names nothing at all: callers that make the file on first use tell this from a damaged one.
  bool missing = false;
  bool ok() const { return error.empty(); }
};

// Only a regular file (or a link to one) that can be read is read.
FileRead ReadWholeFile(const std::string& path);

}  // namespace engine
