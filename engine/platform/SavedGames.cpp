/*
 * Keeps each saved game as one file and follows an open, read, commit sequence tied together by
 * tokens. Opening settles any second copy from another device and issues a token; reading needs
 * that token, and committing uses it up. Files are read and written during the call itself, but
 * results go through the main-thread queue, refusals included, so a callback does not run inside
 * the request. A file consists of a magic line, a line of JSON and the raw bytes.
 */
#include "engine/platform/SavedGames.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/FileReader.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/platform/SignIn.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kMagic = "FISHSAVE 1\n";

// The line after the magic: what the service keeps beside the bytes.
struct SaveHeader {
  std::string name;
  std::string description;
  double totalPlaySeconds = 0;
  int64_t lastModified = 0;
  // Starts at -1, which ReadFile refuses, so a length left unset is not mistaken for an empty
  // save.
  int64_t length = -1;
  void Visit(FieldVisitor& v) {
    Field(v, "name", name);
    Field(v, "description", description);
    Field(v, "totalPlaySeconds", totalPlaySeconds);
    Field(v, "lastModified", lastModified);
    Field(v, "length", length);
  }
};

// write may take fewer bytes than asked: if it takes 6 of 10, the next round offers the remaining
// 4.
bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

DesktopSavedGames::DesktopSavedGames(std::string folder, SignIn& signIn, MainThreadQueue& queue, WallClock& wallClock)
    : folder_(std::move(folder)), signIn_(signIn), queue_(queue), wallClock_(wallClock) {}

// Names become file names, so the allowed characters matter. Without "/" a name cannot leave the
// folder, and without "." a game cannot be called "a.conflict" and collide with the second copy of
// "a".
bool DesktopSavedGames::IsValidName(std::string_view name) {
  if (name.empty() || name.size() > 100) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

// Expects a name that has passed IsValidName; callers check it first, directly or through Refusal.
std::string DesktopSavedGames::PathOf(std::string_view name, bool conflict) const {
  return (fs::path(folder_) / (std::string(name) + (conflict ? ".conflict.save" : ".save"))).string();
}

// Shared gate of the three requests; an empty result means go ahead. Sign-in is checked first,
// then the name, and last the status held for this step in failures_, if there is one.
std::optional<SavedGames::Status> DesktopSavedGames::Refusal(Step step, std::string_view name) const {
  if (!signIn_.isAuthenticated()) return Status::NotAuthorized;
  if (!IsValidName(name)) {
    Log::Error("saved games: \"{}\" is not a saved-game name", name);
    return Status::BadInput;
  }
  return failures_[static_cast<int>(step)];
}

// An empty result has two meanings, told apart by `status`: Success means there is no such file,
// InternalError means it could not be read or is damaged.
std::optional<DesktopSavedGames::Stored> DesktopSavedGames::ReadFile(const std::string& path, Status& status) const {
  status = Status::Success;
  FileRead read = ReadWholeFile(path);
  if (read.missing) return std::nullopt;
  if (!read.ok()) {
    Log::Error("saved games: {}; it is left as it is", read.error);
    status = Status::InternalError;
    return std::nullopt;
  }
  const std::string& bytes = read.bytes;
  // The search starts after the magic, which ends in a newline of its own.
  size_t headerEnd = bytes.find('\n', kMagic.size());
  std::optional<SaveHeader> header;
  if (bytes.compare(0, kMagic.size(), kMagic) == 0 && headerEnd != std::string::npos)
    header = FromJson<SaveHeader>(std::string_view(bytes).substr(kMagic.size(), headerEnd - kMagic.size()));
  // The length must match exactly, which catches cut-off files. The magic is 11 bytes; with 100
  // bytes of JSON, headerEnd is 111, so a file of 117 bytes must state a length of 5. The
  // subtraction is reached only with a parsed header, so headerEnd is a real position by then.
  if (!header || header->length < 0 || static_cast<size_t>(header->length) != bytes.size() - headerEnd - 1) {
    Log::Error("saved games: \"{}\" is damaged; it is left as it is", path);
    status = Status::InternalError;
    return std::nullopt;
  }
  Stored s;
  s.meta.name = header->name;
  s.meta.description = header->description;
  s.meta.totalPlaySeconds = header->totalPlaySeconds;
  s.meta.lastModifiedUnixSeconds = header->lastModified;
  s.data.assign(bytes.begin() + static_cast<long>(headerEnd) + 1, bytes.end());
  return s;
}

bool DesktopSavedGames::WriteFile(const std::string& path, const Stored& stored) const {
  SaveHeader header{stored.meta.name, stored.meta.description, stored.meta.totalPlaySeconds,
                    stored.meta.lastModifiedUnixSeconds, static_cast<int64_t>(stored.data.size())};
  auto headerText = ToJson(header);
  if (!headerText) return false;
  std::string bytes(kMagic);
  bytes += *headerText;
  // ReadFile cuts the header at the first newline after the magic, so the JSON text must not
  // contain a raw one.
  bytes += '\n';
  bytes.append(stored.data.begin(), stored.data.end());

  std::error_code ec;
  // The error is not looked at here; if the folder is missing, the open below fails and gives
  // false.
  fs::create_directories(folder_, ec);
  // Written beside and moved over once on disk: a crash leaves the old copy or the new one.
  std::string temp = path + ".tmp";
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
  // close stands first so that it runs even after a failed write; an error it reports also counts
  // as failure.
  ok = (::close(fd) == 0) && ok;
  if (ok) {
    fs::rename(temp, path, ec);
    ok = !ec;
  }
  if (!ok) fs::remove(temp, ec);
  return ok;
}

void DesktopSavedGames::OpenWithAutomaticConflictResolution(std::string_view name, DataSource, ConflictResolution resolution,
                                                            OpenCallback done) {
  Metadata meta;
  meta.name = std::string(name);
  Status status = Status::Success;
  if (auto refused = Refusal(Step::Open, name)) {
    status = *refused;
  } else {
    Status readStatus;
    auto mine = ReadFile(PathOf(name, false), readStatus);
    Status theirsStatus;
    auto theirs = ReadFile(PathOf(name, true), theirsStatus);
    // A damaged first copy ends the opening here, before the second copy is moved or removed, so
    // both files stay as they are.
    if (readStatus != Status::Success) {
      status = readStatus;
    } else {
      if (theirs) {
        // With no copy of our own, the other device's copy is taken whatever the resolution.
        bool keepTheirs = !mine;
        if (mine) {
          if (resolution == ConflictResolution::UseLongestPlaytime) {
            // Longer play time wins, and equal times go to the later change: 3600 s on both sides,
            // changed at 200 there and 100 here, keeps theirs. If both are equal, this device's
            // copy stays.
            keepTheirs = theirs->meta.totalPlaySeconds > mine->meta.totalPlaySeconds ||
                         (theirs->meta.totalPlaySeconds == mine->meta.totalPlaySeconds &&
                          theirs->meta.lastModifiedUnixSeconds > mine->meta.lastModifiedUnixSeconds);
          } else {
            keepTheirs = theirs->meta.lastModifiedUnixSeconds > mine->meta.lastModifiedUnixSeconds;
          }
        }
        std::error_code ec;
        if (keepTheirs) {
          fs::rename(PathOf(name, true), PathOf(name, false), ec);
          // The description, times and play time reported below now come from the winning copy.
          mine = std::move(theirs);
        } else {
          fs::remove(PathOf(name, true), ec);
        }
        Log::Info("saved games: \"{}\" had two copies; kept the one {}", std::string(name),
                  keepTheirs ? "from the other device" : "from this device");
      }
      if (mine) {
        meta.description = mine->meta.description;
        meta.totalPlaySeconds = mine->meta.totalPlaySeconds;
        meta.lastModifiedUnixSeconds = mine->meta.lastModifiedUnixSeconds;
      }
      // Issued even when no file exists: a new game opens with Success and blank details, and its
      // first commit creates the file.
      meta.openToken = nextToken_++;
      openTokens_.insert(meta.openToken);
    }
  }
  queue_.Post([done = std::move(done), status, meta] {
    if (done) done(status, meta);
  });
}

void DesktopSavedGames::ReadBinaryData(const Metadata& opened, ReadCallback done) {
  Status status = Status::Success;
  std::vector<uint8_t> data;
  if (auto refused = Refusal(Step::Read, opened.name)) {
    // Reading leaves the token in place, so one opening allows several reads before its commit. A
    // game with no file yet gives Success and no bytes.
    status = *refused;
  } else if (!openTokens_.count(opened.openToken)) {
    Log::Error("saved games: reading \"{}\", which is not open", opened.name);
    status = Status::BadInput;
  } else if (auto stored = ReadFile(PathOf(opened.name, false), status)) {
    data = std::move(stored->data);
  }
  queue_.Post([done = std::move(done), status, data = std::move(data)] {
    if (done) done(status, data);
  });
}

void DesktopSavedGames::CommitUpdate(const Metadata& opened, const Update& update, std::vector<uint8_t> data,
                                     CommitCallback done) {
  Status status = Status::Success;
  Metadata meta = opened;
  if (auto refused = Refusal(Step::Commit, opened.name)) {
    status = *refused;
  } else if (!openTokens_.count(opened.openToken)) {
    Log::Error("saved games: committing \"{}\", which is not open (each commit needs its own opening)", opened.name);
    status = Status::BadInput;
  } else if (data.size() > kMaxBytes) {
    Log::Error("saved games: {} bytes for \"{}\" is more than a saved game holds", data.size(), opened.name);
    status = Status::BadInput;
  } else {
    // Spent only after the checks above, so a commit refused for its size can be tried again with
    // the same opening. From here on it is gone, even if the write fails.
    openTokens_.erase(opened.openToken);
    // Fields the update leaves out keep the values from the opening.
    if (update.description) meta.description = *update.description;
    if (update.totalPlaySeconds) meta.totalPlaySeconds = *update.totalPlaySeconds;
    meta.lastModifiedUnixSeconds = static_cast<int64_t>(std::floor(wallClock_.UnixSeconds()));
    meta.openToken = 0;
    if (!WriteFile(PathOf(opened.name, false), Stored{meta, std::move(data)})) {
      Log::Error("saved games: \"{}\" could not be written in \"{}\"", opened.name, folder_);
      status = Status::InternalError;
      // Nothing new was stored, so the caller gets back the details it opened with.
      meta = opened;
    }
  }
  queue_.Post([done = std::move(done), status, meta] {
    if (done) done(status, meta);
  });
}

// Writes the second copy that the next opening of this name has to settle, stamped with the
// current time. It needs no sign-in, and planting again replaces the earlier copy. False means a
// bad name or a failed write.
bool DesktopSavedGames::PlantCopyFromAnotherDevice(std::string_view name, const std::vector<uint8_t>& data,
                                                   std::string description, double totalPlaySeconds) {
  if (!IsValidName(name)) return false;
  Stored s;
  s.meta.name = std::string(name);
  s.meta.description = std::move(description);
  s.meta.totalPlaySeconds = totalPlaySeconds;
  s.meta.lastModifiedUnixSeconds = static_cast<int64_t>(std::floor(wallClock_.UnixSeconds()));
  s.data = data;
  return WriteFile(PathOf(name, true), s);
}

}  // namespace engine
