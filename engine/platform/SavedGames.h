#pragma once
// Saved games of the platform's games service: opened by name, read as bytes, committed with bytes and a
// description. Every result arrives later, on the main thread, with a status.
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class MainThreadQueue;
class SignIn;
class WallClock;

class SavedGames {
 public:
  enum class Status { Success = 0, NotAuthorized, TimeoutError, InternalError, BadInput };
  enum class DataSource { ReadCacheOrNetwork, ReadNetworkOnly };
  // When two copies disagree (this device's and another's), which one is kept.
  enum class ConflictResolution { UseLongestPlaytime, UseMostRecentlySaved };

  struct Metadata {
    std::string name;
    std::string description;
    double totalPlaySeconds = 0;
    int64_t lastModifiedUnixSeconds = 0;
    uint64_t openToken = 0;  // which opening this is; a commit closes it
    bool isOpen() const { return openToken != 0; }
  };
  struct Update {
    std::optional<std::string> description;
    std::optional<double> totalPlaySeconds;
  };
  using OpenCallback = std::function<void(Status, const Metadata&)>;
  using ReadCallback = std::function<void(Status, const std::vector<uint8_t>&)>;
  using CommitCallback = std::function<void(Status, const Metadata&)>;

  virtual ~SavedGames() = default;
  virtual void OpenWithAutomaticConflictResolution(std::string_view name, DataSource source,
                                                   ConflictResolution resolution, OpenCallback done) = 0;
  virtual void ReadBinaryData(const Metadata& opened, ReadCallback done) = 0;
  virtual void CommitUpdate(const Metadata& opened, const Update& update, std::vector<uint8_t> data,
                            CommitCallback done) = 0;
};

// Our desktop stand-in: each saved game is one file in the player's data folder. Tests can plant a copy
// "from another device" to make a conflict, and make any step fail.
class DesktopSavedGames final : public SavedGames {
 public:
  static constexpr size_t kMaxBytes = 3 * 1024 * 1024;
  enum class Step { Open, Read, Commit };

  DesktopSavedGames(std::string folder, SignIn& signIn, MainThreadQueue& queue, WallClock& wallClock);

  void OpenWithAutomaticConflictResolution(std::string_view name, DataSource source, ConflictResolution resolution,
                                           OpenCallback done) override;
  void ReadBinaryData(const Metadata& opened, ReadCallback done) override;
  void CommitUpdate(const Metadata& opened, const Update& update, std::vector<uint8_t> data,
                    CommitCallback done) override;

  // Scripting for tests.
  void FailStep(Step step, Status status) { failures_[static_cast<int>(step)] = status; }
  void ClearFailures() { failures_[0] = failures_[1] = failures_[2] = std::nullopt; }
  bool PlantCopyFromAnotherDevice(std::string_view name, const std::vector<uint8_t>& data, std::string description,
                                  double totalPlaySeconds);
  const std::string& folder() const { return folder_; }
  // Saved-game names are ours, never a path: letters, digits, "_" and "-", up to 100 of them.
  static bool IsValidName(std::string_view name);

 private:
  struct Stored {
    Metadata meta;
    std::vector<uint8_t> data;
  };
  std::string PathOf(std::string_view name, bool conflict) const;
  std::optional<Stored> ReadFile(const std::string& path, Status& status) const;
  bool WriteFile(const std::string& path, const Stored& stored) const;
  std::optional<Status> Refusal(Step step, std::string_view name) const;

  std::string folder_;
  SignIn& signIn_;
  MainThreadQueue& queue_;
  WallClock& wallClock_;
  std::optional<Status> failures_[3];
  std::set<uint64_t> openTokens_;
  uint64_t nextToken_ = 1;
};

}  // namespace engine
