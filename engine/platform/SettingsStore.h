#pragma once
// The game's stored settings: text values by key in one SQLite file in the player's data folder.
//
// Reads and writes work on the values in memory; Save writes every change since the last save in one
// durable transaction, so a crash or a kill during a save leaves the old state or the new one on disk, never a
// mix. A file that does not open as a store is moved aside as a backup (with a log line) and a fresh store
// starts; a folder that cannot be written leaves the store working in memory only.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace engine {

class SettingsStore {
 public:
  explicit SettingsStore(std::string path);
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // The stored text, or `defaultValue` when the key is missing.
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  bool HasKey(std::string_view key) const;
  void SetString(std::string_view key, std::string_view value);
  void DeleteKey(std::string_view key);
  // Removes every key of the store (on disk with the next Save).
  void DeleteAll();
  // Writes the changes since the last save; true once they are on disk (also when there was nothing to do).
  // On failure the changes stay pending in memory and the next Save tries again.
  bool Save();

  using Values = std::map<std::string, std::string, std::less<>>;
  // What the file at `path` holds now, read on its own connection without changing it: nothing when it
  // is not a readable store. Shows what a save really put on disk.
  static std::optional<Values> ReadFromDisk(const std::string& path);

  const std::string& path() const { return path_; }
  // False when the file could not be opened: values then live only for this run.
  bool persistent() const;
  bool hasUnsavedChanges() const { return clearAll_ || !dirty_.empty() || !deleted_.empty(); }
  // Where the last unreadable file was moved; empty when none was.
  const std::string& backupPath() const { return backupPath_; }

 private:
  struct Db;
  void Open();
  bool TryOpen(bool& brokenFile);
  void MoveAside();

  std::string path_;
  std::unique_ptr<Db> db_;
  Values values_;
  std::set<std::string, std::less<>> dirty_;
  std::set<std::string, std::less<>> deleted_;
  bool clearAll_ = false;
  std::string backupPath_;
};

}  // namespace engine
