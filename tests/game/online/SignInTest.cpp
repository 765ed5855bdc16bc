// The sign-in choice of the start scene and the settings screen's sign-in button, on the desktop stand-in of
// the games service.
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/core/MessageBox.h"
#include "game/online/GPGSLoginButtonSettings.h"
#include "game/online/GPGSLoginPanel.h"
#include "game/online/GPGSManager.h"
#include "tests/game/core/SaveFixture.h"

namespace gamecoretest {
namespace {

using Ostrel::GooglePlay::GPGSLoginButtonSettings;
using Ostrel::GooglePlay::GPGSLoginPanel;
using Ostrel::GooglePlay::GPGSManager;
using Status = engine::SignIn::Status;
using Login = PlayerData::LoginType;
using Storage = PlayerDataManager::GooglePlayGamesGameDataStorage;

class SignInTest : public SaveTest {
 protected:
  // A start scene's share of it: the records load in the first frame, the choice sits on a canvas.
  void BootStart(Status answer, bool withHub = false) {
    Boot(withHub);
    env->services.signIn->SetOutcome(answer);
    auto* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::ui::RectTransform>();
    canvas->AddComponent<engine::ui::Canvas>();
    engine::GameObject* made = engine::Instantiate("UI/SignInChoice", canvas->transform());
    ASSERT_NE(made, nullptr);
    manager = made->GetComponent<GPGSManager>();
    ASSERT_NE(manager.get(), nullptr);
  }
  GPGSLoginPanel* Panel() { return manager->currentLoginPanel.get(); }
  // The panel's button as the player would tap it.
  void Tap(const char* button) {
    ASSERT_NE(Panel(), nullptr);
    engine::Transform* b = Panel()->transform()->Find(button);
    ASSERT_NE(b, nullptr) << button;
    b->gameObject()->GetComponent<engine::ui::Button>()->Press();
  }
  // Each copy "from another device" played longer than any before, so the service keeps it.
  void PlantCopy(const Storage& copy) {
    std::string text = *engine::ToJson(const_cast<Storage&>(copy));
    playedElsewhere += 1e6;
    ASSERT_TRUE(env->services.savedGames->PlantCopyFromAnotherDevice(
        PlayerDataManager::kCloudSaveName, std::vector<uint8_t>(text.begin(), text.end()), "elsewhere", playedElsewhere));
  }
  engine::Ref<GPGSManager> manager;
  double playedElsewhere = 0;
};

TEST_F(SignInTest, AFirstStartShowsTheChoiceAndLocalPlayIsStoredAtOnce) {
  BootStart(Status::Success);
  env->Frames(2);
  ASSERT_NE(Panel(), nullptr);
  engine::Ref<GPGSLoginPanel> panel = Panel();
  EXPECT_EQ(panel->gameObject()->transform()->GetSiblingIndex(), 0);
  EXPECT_EQ(panel->googlePlayButtonText->text(), "Sign in with Google Play Games");
  manager->ShowLoginPanel();
  EXPECT_EQ(Panel(), panel.get()) << "one panel at a time";

  Tap("LocalPlayButton");
  env->Frames(2);
  EXPECT_FALSE(panel.get());
  EXPECT_EQ(profile->loginType, Login::Local);
  EXPECT_NE(OnDisk(PlayerDataManager::kPlayerDataKey).find("\"loginType\":1"), std::string::npos);
  EXPECT_FALSE(env->services.signIn->activated());

  // The next start plays locally without asking.
  BootStart(Status::Success);
  env->Frames(2);
  EXPECT_EQ(Panel(), nullptr);
  EXPECT_EQ(profile->loginType, Login::Local);
}

// A first sign-in from the choice reads the cloud copy; whatever the copy holds (nothing yet, or a profile
// stored before any sign-in), the player stays signed in.
TEST_F(SignInTest, ASignInFromTheChoiceReadsTheCopyAndKeepsGooglePlay) {
  struct Case {
    const char* what;
    bool copy;
    Login copiedKind;
  };
  for (const Case c : {Case{"no copy yet", false, Login::None}, Case{"a copy written at a reset", true, Login::None},
                       Case{"a copy of a signed-in player", true, Login::GooglePlay}}) {
    SCOPED_TRACE(c.what);
    FreshFolder();
    BootStart(Status::Success);
    if (c.copy) {
      Storage copy = Storage::FromPrefs();
      copy.playerDataJsonString = "{\"playerName\":\"Cloud\",\"loginType\":" +
                                  std::to_string(static_cast<int>(c.copiedKind)) + "}";
      PlantCopy(copy);
    }
    env->Frames(2);
    Tap("GooglePlayButton");
    env->Frames(4);
    EXPECT_EQ(Panel(), nullptr);
    EXPECT_EQ(profile->loginType, Login::GooglePlay);
    EXPECT_EQ(profile->playerName, c.copy ? "Cloud" : "Angler");
    EXPECT_EQ(manager->GPGSLogTest->text(),
              "Play games signied player successfully: Desktop Player / ID:desktop-player");
  }
}

// With GooglePlay stored, the next start signs in again without a panel and without reading the copy.
TEST_F(SignInTest, AStoredGooglePlaySignsInAgainWithoutACloudRead) {
  BootStart(Status::Success, /*withHub=*/true);
  env->Frames(2);
  Tap("GooglePlayButton");
  env->Frames(4);
  records->SaveDataToPrefs();
  env->Frames(3);

  BootStart(Status::Success);
  Storage other = Storage::FromPrefs();
  other.playerDataJsonString = "{\"playerName\":\"Cloud\"}";
  PlantCopy(other);
  env->Frames(4);
  EXPECT_EQ(Panel(), nullptr);
  EXPECT_TRUE(env->services.signIn->isAuthenticated());
  EXPECT_EQ(profile->loginType, Login::GooglePlay);
  EXPECT_EQ(profile->playerName, "Angler");

  // A cancelled sign-in keeps the kind, and the game goes on without the service.
  BootStart(Status::Canceled);
  env->Frames(4);
  EXPECT_EQ(Panel(), nullptr);
  EXPECT_FALSE(env->services.signIn->isAuthenticated());
  EXPECT_EQ(profile->loginType, Login::GooglePlay);
}

TEST_F(SignInTest, ACancelledSignInLeavesTheChoiceToMakeAgain) {
  BootStart(Status::Canceled);
  env->Frames(2);
  Tap("GooglePlayButton");
  env->Frames(4);
  ASSERT_NE(Panel(), nullptr);
  EXPECT_EQ(profile->loginType, Login::None);
  EXPECT_EQ(OnDisk(PlayerDataManager::kPlayerDataKey), "<missing>");
  env->services.signIn->SetOutcome(Status::Success);
  Tap("GooglePlayButton");
  env->Frames(4);
  EXPECT_EQ(Panel(), nullptr);
  EXPECT_EQ(profile->loginType, Login::GooglePlay);
}

// An internal error shows the help text: in the hub's box when the hub is there (a return to the start
// scene), on the panel itself on a first start.
TEST_F(SignInTest, AnInternalErrorShowsTheHelpWhereThePlayerCanSeeIt) {
  for (bool withHub : {false, true}) {
    SCOPED_TRACE(withHub ? "with the hub" : "first start");
    BootStart(Status::InternalError, withHub);
    const std::string help = GameManager::GetTranslateText(GPGSManager::kLoginHelpKey);
    env->Frames(2);
    Tap("GooglePlayButton");
    env->Frames(3);
    ASSERT_NE(Panel(), nullptr);
    EXPECT_EQ(profile->loginType, Login::None);
    engine::ui::Text* info = Panel()->infoText.get();
    EXPECT_EQ(info->gameObject()->activeSelf(), !withHub);
    if (withHub) {
      ASSERT_NE(hub->currentMessageBox.get(), nullptr);
      EXPECT_EQ(hub->currentMessageBox->text(), help);
      EXPECT_EQ(hub->currentMessageBox->transform()->parent(), manager->canvasContainerTransform.get());
    } else {
      EXPECT_EQ(info->text(), help);
    }
  }
}

TEST_F(SignInTest, TheSettingsButtonSignsInWithoutACloudReadAndHelpsAfterAFailure) {
  Boot(/*withHub=*/true);
  auto* canvas = engine::GameObject::Create("Canvas");
  canvas->AddComponent<engine::ui::RectTransform>();
  canvas->AddComponent<engine::ui::Canvas>();
  canvas->AddComponent<engine::ui::CanvasGroup>();
  auto* page = engine::GameObject::Create("SettingsPage");
  page->SetActive(false);
  auto* buttonObject = engine::GameObject::Create("SignInButton");
  auto* labelObject = engine::GameObject::Create("SignedInLabel");
  auto* settings = page->AddComponent<GPGSLoginButtonSettings>();
  settings->GPGSLoginButton = buttonObject;
  settings->ISloggedGPGSLabel = labelObject;
  page->SetActive(true);
  EXPECT_TRUE(buttonObject->activeSelf());
  EXPECT_FALSE(labelObject->activeSelf());

  profile->loginType = Login::Local;
  Storage other = Storage::FromPrefs();
  other.playerDataJsonString = "{\"playerName\":\"Cloud\"}";
  PlantCopy(other);
  env->services.signIn->SetOutcome(Status::Canceled);
  settings->LoginToGooglePlay();
  env->Frames(3);
  EXPECT_TRUE(buttonObject->activeSelf());
  EXPECT_FALSE(labelObject->activeSelf());
  ASSERT_NE(hub->currentMessageBox.get(), nullptr);
  EXPECT_EQ(hub->currentMessageBox->text(), GameManager::GetTranslateText(GPGSManager::kLoginHelpKey));
  EXPECT_EQ(profile->loginType, Login::Local);

  env->services.signIn->SetOutcome(Status::Success);
  settings->LoginToGooglePlay();
  env->Frames(3);
  EXPECT_FALSE(buttonObject->activeSelf());
  EXPECT_TRUE(labelObject->activeSelf());
  EXPECT_EQ(profile->loginType, Login::GooglePlay);
  EXPECT_EQ(profile->playerName, "Angler") << "no cloud read from the settings";
  page->SetActive(false);
  page->SetActive(true);
  EXPECT_TRUE(labelObject->activeSelf());
}

// The settings sign-in reads no copy, so the copy that another device left in the cloud is kept under a
// backup name before this device's next full save writes over it; until then nothing is written.
TEST_F(SignInTest, TheSettingsSignInKeepsTheCloudCopyBeforeWritingOverIt) {
  Boot(/*withHub=*/true);
  auto* page = engine::GameObject::Create("SettingsPage");
  auto* settings = page->AddComponent<GPGSLoginButtonSettings>();
  profile->loginType = Login::Local;
  profile->playerName = "ThisDevice";
  Storage other = Storage::FromPrefs();
  other.playerDataJsonString = "{\"playerName\":\"OtherDevice\"}";
  PlantCopy(other);
  const std::string planted = *engine::ToJson(other);

  auto* games = env->services.savedGames;
  auto read = [&](std::string_view name) {
    std::optional<std::string> text;
    games->OpenWithAutomaticConflictResolution(
        name, engine::SavedGames::DataSource::ReadCacheOrNetwork, engine::SavedGames::ConflictResolution::UseLongestPlaytime,
        [&](engine::SavedGames::Status s, const engine::SavedGames::Metadata& m) {
          if (s != engine::SavedGames::Status::Success) return;
          games->ReadBinaryData(m, [&](engine::SavedGames::Status r, const std::vector<uint8_t>& bytes) {
            if (r == engine::SavedGames::Status::Success) text = std::string(bytes.begin(), bytes.end());
          });
        });
    env->Frames(2);
    return text.value_or("<none>");
  };
  const std::string backupName = PlayerDataManager::CloudBackupName(env->wallClock.UnixSeconds());

  // A backup that cannot be written holds the cloud writes back, and is tried again before the next one.
  games->FailStep(engine::DesktopSavedGames::Step::Commit, engine::SavedGames::Status::TimeoutError);
  settings->LoginToGooglePlay();
  env->Frames(6);
  ASSERT_EQ(profile->loginType, Login::GooglePlay);
  EXPECT_TRUE(records->IsCloudBackupPending());
  games->ClearFailures();
  records->SaveDataToPrefs();
  env->Frames(6);
  EXPECT_EQ(read(PlayerDataManager::kCloudSaveName), planted) << "the other device's copy is still there";
  EXPECT_EQ(read(backupName), planted);
  EXPECT_FALSE(records->IsCloudBackupPending());

  // From now on the full saves write this device's records.
  records->SaveDataToPrefs();
  env->Frames(6);
  EXPECT_NE(read(PlayerDataManager::kCloudSaveName).find("ThisDevice"), std::string::npos);
  EXPECT_EQ(read(backupName), planted);
}

}  // namespace
}  // namespace gamecoretest
