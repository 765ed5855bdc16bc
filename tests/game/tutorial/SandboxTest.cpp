// The sandbox: taking the tutorial saves the real records, plays over emptied sets and inventory, and
// whatever ends it (closing, the finished box, leaving the location, quitting) puts the real records back
// as they were saved, while nothing reaches the store in between. Declining leaves the records alone.
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "game/panel/ReelingButton.h"
#include "tests/game/tutorial/TutorialFixture.h"

namespace tutorialtest {
namespace {

using Coins = GameManager::CoinsType;

class SandboxTest : public TutorialTest {
 protected:
  // A player with coins, experience, tackle in a set and in the inventory, and a personal record, all saved.
  void RealPlayer() {
    profile->AddSubPlayerCoins(Coins::Silver, 120);
    profile->AddSubPlayerCoins(Coins::Gold, 3);
    profile->AddExperience(40);
    FillFloatSet(0);
    records->AddGameItemToInventory(*store->FindGameItem(Kind::Hook, "hook_14"));
    auto record = std::make_shared<PlayerDataManager::CatchFish>();
    record->fishName = "Roach";
    record->weight = 0.3f;
    records->playerPersonalFishRecords.push_back(record);
    records->SaveDataToPrefs();
  }
  engine::SettingsStore::Values OnDisk() const {
    return engine::SettingsStore::ReadFromDisk(Store()->path()).value_or(engine::SettingsStore::Values{});
  }
  // What a player does in the lessons to the records, and every save the game would try meanwhile.
  void PlayInTheSandbox() {
    tutorial->SetLesson(8);
    profile->AddSubPlayerCoins(Coins::Silver, 500);
    profile->AddExperience(900);
    records->GetPlayerSetByIndex(1)->setRod = std::make_shared<PlayerDataManager::PlayerItem>(
        *store->FindGameItem(Kind::Rod, "rod_spin_light_210"));
    Frames(60 * 35);  // past an auto-save period of real time
    records->SavePlayerData(true);  // a settings page closing
  }
};

TEST_F(SandboxTest, TheRealRecordsComeBackByteForByteAndTheStoreIsUntouchedMeanwhile) {
  RealPlayer();
  const std::string before = RecordsText();
  StartTutorial();
  const auto atStart = OnDisk();
  EXPECT_EQ(Store()->GetString(Ostrel::tutorial::TutorialStateStore::kKey), "Running");
  EXPECT_TRUE(records->playerItems.empty()) << "lesson 0 hands out nothing";
  EXPECT_TRUE(records->GetPlayerSetByIndex(0)->setRod->IsNull()) << "the sets are emptied";
  EXPECT_EQ(profile->reelingMaxSpeed, 1.0f);
  EXPECT_EQ(profile->dragReelMax, 1.0f);

  PlayInTheSandbox();
  EXPECT_EQ(OnDisk(), atStart) << "nothing was stored over the sandbox";
  EXPECT_FALSE(Store()->hasUnsavedChanges());

  tutorial->CloseTutorial();
  Frames(1);
  EXPECT_EQ(RecordsText(), before);
  EXPECT_EQ(GameManager::Instance()->tutorialManager.get(), nullptr);
  EXPECT_EQ(Store()->GetString(Ostrel::tutorial::TutorialStateStore::kKey), "Declined")
      << "closed before the last lesson";
}

TEST_F(SandboxTest, DecliningKeepsEvenWhatWasNotSavedYet) {
  RealPlayer();
  profile->AddSubPlayerCoins(Coins::Silver, 7);  // earned after the last save
  const std::string before = RecordsText();
  MessageBox* box = Question();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->text(), GameManager::GetTranslateText("Tutorial/START_TUTORIAL"));
  box->NoButtonOption();
  Frames(2);
  EXPECT_EQ(RecordsText(), before);
  EXPECT_EQ(profile->playerSilverCoins, 127.0f);
  EXPECT_EQ(GameManager::Instance()->tutorialManager.get(), nullptr);
  EXPECT_EQ(Store()->GetString(Ostrel::tutorial::TutorialStateStore::kKey), "Declined");
}

TEST_F(SandboxTest, TheFinishedBoxHoldsTheSandboxUntilItIsClosed) {
  RealPlayer();
  const std::string before = RecordsText();
  StartTutorial();
  const auto atStart = OnDisk();
  tutorial->SetLesson(39);
  tutorial->TutorialDone();
  Frames(1);
  EXPECT_EQ(tutorial->currentLessonIndex, -1);
  EXPECT_TRUE(tutorial->IsSandboxInPlace()) << "finished is still the sandbox";
  EXPECT_TRUE(PlayerDataManager::IsTutorialSandboxInPlace());
  EXPECT_FALSE(records->CanAutoSave());

  // Taken again from the finished box: no second save, the inventory emptied again, lesson 0 from 1.
  profile->AddSubPlayerCoins(Coins::Silver, 300);
  records->playerItems.push_back(std::make_shared<PlayerDataManager::PlayerItem>(*store->FindGameItem(Kind::Reel, "reel_std_1000")));
  MessageBox* done = GameManager::Instance()->currentMessageBox.get();
  ASSERT_NE(done, nullptr);
  EXPECT_EQ(done->text(), GameManager::GetTranslateText("Tutorial/TUTORIAL_DONE"));
  done->YesButtonOption();
  Frames(1);
  EXPECT_EQ(OnDisk(), atStart);
  EXPECT_EQ(tutorial->currentLessonIndex, 0);
  EXPECT_TRUE(records->playerItems.empty());
  ASSERT_NE(tutorial->tutorialPanel.get(), nullptr);
  EXPECT_EQ(tutorial->tutorialPanel->labelText->text(), GameManager::GetTranslateText("Tutorial/TUTORIAL_LESSON_LABEL") + " 1 / 40");

  tutorial->SetLesson(39);
  tutorial->TutorialDone();
  GameManager::Instance()->currentMessageBox->NoButtonOption();
  Frames(1);
  EXPECT_EQ(RecordsText(), before);
  EXPECT_EQ(Store()->GetString(Ostrel::tutorial::TutorialStateStore::kKey), "Finished");
}

TEST_F(SandboxTest, LeavingTheLocationPutsTheRealRecordsBackFirst) {
  RealPlayer();
  const std::string before = RecordsText();
  StartTutorial();
  PlayInTheSandbox();
  engine::Destroy(tutorial->gameObject());
  Frames(1);
  EXPECT_EQ(RecordsText(), before);
  EXPECT_EQ(GameManager::Instance()->tutorialManager.get(), nullptr);
  EXPECT_TRUE(records->CanAutoSave()) << "the auto-save runs again over the real records";
}

TEST_F(SandboxTest, QuittingPutsTheRealRecordsBackAndStoresThem) {
  RealPlayer();
  const std::string before = RecordsText();
  StartTutorial();
  PlayInTheSandbox();
  env.engine->RequestQuit();
  EXPECT_EQ(RecordsText(), before);
  EXPECT_EQ(Store()->GetString(Ostrel::tutorial::TutorialStateStore::kKey), "Running")
      << "cut short: offered again next time";
}

// The store could not take the start's save (or lost it): what the tutorial kept aside goes back to it.
TEST_F(SandboxTest, AStoreThatChangedDuringTheTutorialGetsTheRecordsSavedAtTheStart) {
  RealPlayer();
  const std::string before = RecordsText();
  StartTutorial();
  Store()->SetString(PlayerDataManager::kPlayerDataKey, "{\"playerSilverCoins\": 999999}");
  Store()->Save();
  tutorial->CloseTutorial();
  Frames(1);
  EXPECT_EQ(RecordsText(), before);
  EXPECT_NE(Store()->GetString(PlayerDataManager::kPlayerDataKey).find("120"), std::string::npos);
}

// The reel control: the lessons that point at the reel button show it whatever the player chose, and the
// choice comes back in the other lessons and after the tutorial.
TEST_F(SandboxTest, TheReelButtonLessonsForceTheButtonAndThePlayersChoiceComesBack) {
  using Control = PlayerData::ReelingControllType;
  profile->reelingControllType = Control::VisualReel;
  records->SaveDataToPrefs();
  StartTutorial();
  tutorial->SetEnabled(false);
  struct Case {
    int lesson;
    Control shown;
  };
  for (Case c : {Case{0, Control::VisualReel}, Case{9, Control::PressButtonReel}, Case{11, Control::PressButtonReel},
                 Case{12, Control::VisualReel}, Case{18, Control::PressButtonReel}, Case{19, Control::PressButtonReel},
                 Case{21, Control::VisualReel}, Case{33, Control::PressButtonReel}, Case{38, Control::PressButtonReel},
                 Case{39, Control::VisualReel}}) {
    tutorial->SetLesson(c.lesson);
    EXPECT_EQ(profile->reelingControllType, c.shown) << "lesson " << c.lesson;
  }
  tutorial->SetLesson(11);
  tutorial->CloseTutorial();
  Frames(1);
  EXPECT_EQ(profile->reelingControllType, Control::VisualReel);
}

}  // namespace
}  // namespace tutorialtest
