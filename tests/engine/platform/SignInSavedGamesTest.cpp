/*
 * Drives the desktop sign-in and saved-games classes through a queue that each test runs by hand.
 * A request only stores its callback, and the answer arrives when RunPending is called, which
 * stands for a later frame. The fixture signs in first, because the store refuses to open anything
 * for a signed-out player. Its helpers pair one request with one run of the queue, and the
 * metadata that Open returns is the handle that Read and Commit need.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/platform/SavedGames.h"
#include "engine/platform/SignIn.h"
#include "tests/engine/platform/PlatformTestSupport.h"

namespace {

using engine::DesktopSavedGames;
using engine::DesktopSignIn;
using engine::SavedGames;
using engine::SignIn;
using Status = SavedGames::Status;

// The iterators select the vector's range constructor, so each character becomes one byte and no
// terminator is added.
std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

TEST(SignInTest, TheStandInAnswersAsItsSettingSaysOnALaterFrame) {
  engine::Log::SetQuiet(true);
  struct Case {
    SignIn::Status outcome;
    bool signedIn;
  };
  for (Case c : {Case{SignIn::Status::Success, true}, Case{SignIn::Status::Canceled, false},
                 Case{SignIn::Status::InternalError, false}}) {
    // Each case gets its own queue and sign-in, so a success in the first row cannot leak into the
    // refusals after it.
    engine::MainThreadQueue queue;
    DesktopSignIn signIn({c.outcome, "p-17", "Ala"}, queue);
    signIn.Activate();
    std::vector<SignIn::Status> results;
    signIn.Authenticate([&](SignIn::Status s) { results.push_back(s); });
    EXPECT_TRUE(results.empty());  // never inside the call
    EXPECT_FALSE(signIn.isAuthenticated());
    queue.RunPending();
    // Stops the test here if no answer came, since results[0] below would read past an empty
    // vector.
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], c.outcome);
    EXPECT_EQ(signIn.isAuthenticated(), c.signedIn);
    // The settings hold an id and a name in all three cases, but they may show only after a
    // success.
    EXPECT_EQ(signIn.playerId(), c.signedIn ? "p-17" : "");
    EXPECT_EQ(signIn.displayName(), c.signedIn ? "Ala" : "");
  }
}

struct SavedGamesTest : ::testing::Test {
  void SetUp() override {
    engine::Log::SetQuiet(true);
    signIn.Activate();
    // An empty callback will do, as the result is not looked at. The run that follows is still
    // needed: until then the player does not count as signed in.
    signIn.Authenticate({});
    queue.RunPending();
  }
  // Opens, then reads or commits, each result a frame later, as the game does.
  SavedGames::Metadata Open(const std::string& name, Status& status) {
    SavedGames::Metadata meta;
    games.OpenWithAutomaticConflictResolution(name, SavedGames::DataSource::ReadCacheOrNetwork,
                                              SavedGames::ConflictResolution::UseLongestPlaytime,
                                              [&](Status s, const SavedGames::Metadata& m) {
                                                status = s;
                                                meta = m;
                                              });
    // The callback writes to locals by reference, so it has to run before this method returns. A
    // result that took a second run would write to variables that no longer exist.
    queue.RunPending();
    return meta;
  }
  // An empty result can mean a failure or a game never saved; only the status tells them apart.
  std::vector<uint8_t> Read(const SavedGames::Metadata& meta, Status& status) {
    std::vector<uint8_t> data;
    games.ReadBinaryData(meta, [&](Status s, const std::vector<uint8_t>& d) {
      status = s;
      data = d;
    });
    queue.RunPending();
    return data;
  }
  Status Commit(const SavedGames::Metadata& meta, const std::string& bytes, std::string description, double played = 0) {
    // Starts as a failure, so a callback that never comes cannot pass for a successful commit.
    Status status = Status::InternalError;
    SavedGames::Update update;
    update.description = std::move(description);
    // Zero leaves the playing time out of the update instead of sending a time of zero.
    if (played > 0) update.totalPlaySeconds = played;
    games.CommitUpdate(meta, update, Bytes(bytes), [&](Status s, const SavedGames::Metadata&) { status = s; });
    queue.RunPending();
    return status;
  }
  // Members are built from top to bottom and destroyed in reverse. The store takes the folder,
  // sign-in, queue and clock, so it must stay last.
  platformtest::TempDir dir;
  engine::MainThreadQueue queue;
  // The clock stands still unless a test moves it, so a saved time can be compared exactly.
  engine::ManualWallClock wall{1718101234};
  DesktopSignIn signIn{{}, queue};
  DesktopSavedGames games{dir / "saved-games", signIn, queue, wall};
};

TEST_F(SavedGamesTest, AnOpenedGameIsReadAndCommittedAndKeptOnDisk) {
  Status status;
  auto fresh = Open("PlayerGameData", status);
  ASSERT_EQ(status, Status::Success);
  EXPECT_TRUE(fresh.isOpen());
  EXPECT_TRUE(Read(fresh, status).empty());  // nothing saved yet
  EXPECT_EQ(status, Status::Success);
  ASSERT_EQ(Commit(fresh, "{\"playerDataJsonString\":\"NO_DATA\"}", "Saved playerdata json 06/11/2024"), Status::Success);
  // A commit closes its opening; the next save opens again.
  EXPECT_EQ(Commit(fresh, "other", "again"), Status::BadInput);

  // A second store on the same folder acts as a restarted game: it can know only what the first
  // one wrote to disk. The fixture's helpers are bound to the first store, so the calls are
  // written out here.
  DesktopSavedGames later(dir / "saved-games", signIn, queue, wall);
  SavedGames::Metadata meta;
  later.OpenWithAutomaticConflictResolution("PlayerGameData", SavedGames::DataSource::ReadCacheOrNetwork,
                                            SavedGames::ConflictResolution::UseLongestPlaytime,
                                            [&](Status s, const SavedGames::Metadata& m) { status = s, meta = m; });
  queue.RunPending();
  ASSERT_EQ(status, Status::Success);
  EXPECT_EQ(meta.description, "Saved playerdata json 06/11/2024");
  EXPECT_EQ(meta.lastModifiedUnixSeconds, 1718101234);
  std::vector<uint8_t> data;
  later.ReadBinaryData(meta, [&](Status s, const std::vector<uint8_t>& d) { status = s, data = d; });
  queue.RunPending();
  EXPECT_EQ(std::string(data.begin(), data.end()), "{\"playerDataJsonString\":\"NO_DATA\"}");
}

TEST_F(SavedGamesTest, ResultsComeInTheOrderAsked) {
  std::vector<std::string> order;
  games.OpenWithAutomaticConflictResolution("A", {}, {}, [&](Status, const SavedGames::Metadata& m) {
    order.push_back("open");
    // This read is asked for while the queue is running. RunPending takes only what was waiting
    // when it began, so the first run gives "open" and "open B", and "read" waits for the second.
    games.ReadBinaryData(m, [&](Status, const std::vector<uint8_t>&) { order.push_back("read"); });
  });
  games.OpenWithAutomaticConflictResolution("B", {}, {}, [&](Status, const SavedGames::Metadata&) { order.push_back("open B"); });
  queue.RunPending();
  EXPECT_EQ(order, (std::vector<std::string>{"open", "open B"}));
  queue.RunPending();
  EXPECT_EQ(order.back(), "read");
}

TEST_F(SavedGamesTest, AConflictKeepsTheCopyWithTheLongestPlayingTime) {
  Status status;
  auto meta = Open("PlayerGameData", status);
  ASSERT_EQ(Commit(meta, "this device", "mine", 500), Status::Success);

  // The planted copy has 100 seconds against the 500 stored here, so opening settles the conflict
  // for this device's copy.
  ASSERT_TRUE(games.PlantCopyFromAnotherDevice("PlayerGameData", Bytes("short session"), "theirs", 100));
  meta = Open("PlayerGameData", status);
  EXPECT_EQ(meta.totalPlaySeconds, 500);
  auto mine = Read(meta, status);
  EXPECT_EQ(std::string(mine.begin(), mine.end()), "this device");

  // Now 900 seconds beat 500, and the bytes, description and playing time must all come from the
  // other copy.
  ASSERT_TRUE(games.PlantCopyFromAnotherDevice("PlayerGameData", Bytes("long session"), "theirs", 900));
  meta = Open("PlayerGameData", status);
  EXPECT_EQ(meta.totalPlaySeconds, 900);
  EXPECT_EQ(meta.description, "theirs");
  auto data = Read(meta, status);
  EXPECT_EQ(std::string(data.begin(), data.end()), "long session");
  // The conflict file must go once it is settled, or the next opening would meet the same conflict
  // again.
  EXPECT_FALSE(std::filesystem::exists(dir / "saved-games/PlayerGameData.conflict.save"));
}

TEST_F(SavedGamesTest, RefusalsAndFailuresLeaveTheStoredCopyAlone) {
  Status status;
  auto meta = Open("PlayerGameData", status);
  ASSERT_EQ(Commit(meta, "kept", "first"), Status::Success);

  for (const char* bad : {"../escape", "a/b", "", "name with space", "..", "PlayerGameData.save"}) {
    Open(bad, status);
    EXPECT_EQ(status, Status::BadInput) << bad;
  }
  // Joined to the store's folder, "../escape" would have landed here, one level above it.
  EXPECT_FALSE(std::filesystem::exists(dir / "escape.save"));

  // A planted failure stays until ClearFailures, and it answers for the named step alone.
  games.FailStep(DesktopSavedGames::Step::Commit, Status::TimeoutError);
  meta = Open("PlayerGameData", status);
  EXPECT_EQ(Commit(meta, "lost", "second"), Status::TimeoutError);
  games.FailStep(DesktopSavedGames::Step::Read, Status::InternalError);
  Read(meta, status);
  EXPECT_EQ(status, Status::InternalError);
  games.ClearFailures();
  // Opening anew after the failures makes the check look at the stored copy, which must still be
  // the first commit.
  meta = Open("PlayerGameData", status);
  auto data = Read(meta, status);
  EXPECT_EQ(std::string(data.begin(), data.end()), "kept");
  EXPECT_EQ(meta.description, "first");

  // One byte over the limit. No commit has used this opening yet, so BadInput comes from the size
  // and not from a closed opening.
  std::string huge(DesktopSavedGames::kMaxBytes + 1, 'x');
  EXPECT_EQ(Commit(meta, huge, "too big"), Status::BadInput);

  // Comes last, because every step above needs a signed-in player.
  signIn.SignOut();
  Open("PlayerGameData", status);
  EXPECT_EQ(status, Status::NotAuthorized);
}

TEST_F(SavedGamesTest, ADamagedFileIsReportedAndLeftAsItIs) {
  // The header promises 99 bytes but only the five of "short" follow, as after a write that was
  // cut off.
  platformtest::WriteFile(dir / "saved-games/PlayerGameData.save", "FISHSAVE 1\n{\"length\":99}\nshort");
  Status status;
  Open("PlayerGameData", status);
  EXPECT_EQ(status, Status::InternalError);
  // A failed opening must neither repair nor delete the file, so its text is compared whole.
  EXPECT_EQ(platformtest::ReadFile(dir / "saved-games/PlayerGameData.save"), "FISHSAVE 1\n{\"length\":99}\nshort");
}

}  // namespace
