// The tutorial's own stored state survives a restart as it was written; a state that names nothing, or no
// state at all, offers the tutorial again.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/platform/SettingsStore.h"
#include "game/tutorial/TutorialState.h"

namespace {

using Ostrel::tutorial::TutorialState;
using Ostrel::tutorial::TutorialStateStore;

class TutorialStateTest : public ::testing::Test {
 protected:
  // A folder per test: the test runner runs the tests of this file side by side.
  std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) /
                              (std::string("tutorial-state-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::string path = (dir / "settings.db").string();
  void SetUp() override {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  // A new run's store over the same file, as after quitting and starting again.
  std::unique_ptr<engine::SettingsStore> Restart() const { return std::make_unique<engine::SettingsStore>(path); }
};

TEST_F(TutorialStateTest, EachStateComesBackAfterARestartAndDecidesWhetherTheTutorialIsOffered) {
  const struct {
    TutorialState state;
    const char* stored;
    bool offeredAgain;  // a run that quit in the middle offers the tutorial again
  } cases[] = {
      {TutorialState::Offered, "Offered", true},
      {TutorialState::Declined, "Declined", false},
      {TutorialState::Running, "Running", true},
      {TutorialState::Finished, "Finished", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    {
      auto store = Restart();
      ASSERT_TRUE(TutorialStateStore::Write(store.get(), c.state));
    }
    auto store = Restart();
    EXPECT_EQ(store->GetString(TutorialStateStore::kKey), c.stored);
    TutorialState read = TutorialStateStore::Read(store.get());
    EXPECT_EQ(read, c.state);
    EXPECT_EQ(TutorialStateStore::IsOffered(read), c.offeredAgain);
  }
}

TEST_F(TutorialStateTest, NoStoredStateOrOneThatNamesNothingOffersTheTutorial) {
  EXPECT_EQ(TutorialStateStore::Read(Restart().get()), TutorialState::Offered);
  EXPECT_EQ(TutorialStateStore::Read(nullptr), TutorialState::Offered);
  for (const char* bad : {"", "-1", "finished", "Running "}) {
    SCOPED_TRACE(bad);
    {
      auto store = Restart();
      store->SetString(TutorialStateStore::kKey, bad);
      ASSERT_TRUE(store->Save());
    }
    EXPECT_EQ(TutorialStateStore::Read(Restart().get()), TutorialState::Offered);
  }
  EXPECT_FALSE(TutorialStateStore::Write(nullptr, TutorialState::Finished));
}

}  // namespace
