#include "game/online/GPGSManager.h"

#include "engine/core/EngineAccess.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerData.h"
#include "game/core/PlayerDataManager.h"
#include "game/online/GPGSLoginPanel.h"
#include "game/online/PlayGames.h"

using engine::Field;

namespace Ostrel::GooglePlay {

namespace {

PlayerData* Profile() {
  PlayerDataManager* records = PlayerDataManager::instance();
  return records ? records->GetPlayerData().get() : nullptr;
}

}  // namespace

void GPGSManager::Visit(engine::FieldVisitor& v) {
  Field(v, "loginPanelTemplate", loginPanelTemplate);
  Field(v, "canvasContainerTransform", canvasContainerTransform);
  Field(v, "GPGSLogTest", GPGSLogTest);
}

void GPGSManager::Awake() {
  RegisterHandler("LoginToGooglePlay", [this] { LoginToGooglePlay(); });
  RegisterHandler("PlayWithOutLogin", [this] { PlayWithOutLogin(); });
}

void GPGSManager::Update() {
  if (isStartChecked) return;
  PlayerDataManager* records = PlayerDataManager::instance();
  if (!records || !records->isDataLoaded) return;
  isStartChecked = true;
  CheckAndShowLoginPanel();
}

void GPGSManager::CheckAndShowLoginPanel() {
  PlayerData* profile = Profile();
  if (!profile) return;
  switch (profile->loginType) {
    case PlayerData::LoginType::None: ShowLoginPanel(); break;
    case PlayerData::LoginType::Local: PlayWithOutLogin(); break;
    case PlayerData::LoginType::GooglePlay: LoginToGooglePlay(); break;
    default:
      // A kind this game does not know (a hand-edited profile) is asked again rather than guessed.
      engine::Log::Error("unknown sign-in kind {}; the sign-in choice is shown", static_cast<int>(profile->loginType));
      ShowLoginPanel();
      break;
  }
}

void GPGSManager::ShowLoginPanel() {
  if (currentLoginPanel.get()) return;
  engine::Transform* container = canvasContainerTransform.get();
  const engine::Template* t = loginPanelTemplate.Get();
  if (!container || !t) {
    engine::Log::Error("the sign-in choice cannot be shown: no {}", container ? "panel template" : "container");
    return;
  }
  engine::GameObject* made = engine::Instantiate(*t, container);
  GPGSLoginPanel* panel = made ? made->GetComponent<GPGSLoginPanel>() : nullptr;
  if (!panel) {
    engine::Log::Error("the sign-in choice template \"{}\" has no GPGSLoginPanel", loginPanelTemplate.name);
    if (made) engine::Destroy(made);
    return;
  }
  panel->gPGSManager = this;
  // Drawn beneath the container's other children (a message box over it stays readable).
  made->transform()->SetAsFirstSibling();
  currentLoginPanel = panel;
}

void GPGSManager::DestroyLoginPanel() {
  if (GPGSLoginPanel* panel = currentLoginPanel.get()) engine::Destroy(panel->gameObject());
  currentLoginPanel.reset();
}

void GPGSManager::PlayWithOutLogin() {
  DestroyLoginPanel();
  PlayerDataManager* records = PlayerDataManager::instance();
  PlayerData* profile = Profile();
  if (!records || !profile) return;
  profile->loginType = PlayerData::LoginType::Local;
  records->SavePlayerData(true);
}

void GPGSManager::LoginToGooglePlay() {
  SetLogText("login 1");
  // A manager gone by the time the answer comes (the scene changed) takes no answer.
  PlayGames::SignIn([self = engine::Ref<GPGSManager>(this)](engine::SignIn::Status status) {
    if (GPGSManager* manager = self.get()) manager->ProcessAuthentication(status);
  });
  SetLogText("Play game with login");
}

void GPGSManager::ProcessAuthentication(engine::SignIn::Status result) {
  PlayerDataManager* records = PlayerDataManager::instance();
  PlayerData* profile = Profile();
  switch (result) {
    case engine::SignIn::Status::InternalError: {
      std::string help = GameManager::GetTranslateText(kLoginHelpKey);
      engine::Log::Error("Google Play Games sign-in failed with an internal error");
      if (GameManager* hub = GameManager::Instance()) {
        hub->ShowMessageForMoreInfoBox(help, canvasContainerTransform.get());
      } else if (GPGSLoginPanel* panel = currentLoginPanel.get()) {
        // On the first start the hub is not there yet: the choice panel tells the player instead.
        panel->ShowInfo(help);
      }
      return;
    }
    case engine::SignIn::Status::Canceled: return;
    case engine::SignIn::Status::Success: break;
  }
  if (!records || !profile) return;
  if (profile->loginType == PlayerData::LoginType::None) {
    // The copy reloads every key, the profile too; its sign-in kind may be none (a copy written at a reset)
    // or missing altogether (no copy yet), which would undo this very sign-in.
    records->LoadDataFromCloude([] {
      if (PlayerData* reloaded = Profile()) reloaded->loginType = PlayerData::LoginType::GooglePlay;
    });
  }
  profile->loginType = PlayerData::LoginType::GooglePlay;
  engine::SignIn* signIn = PlayGames::Service();
  SetLogText("Play games signied player successfully: " + (signIn ? signIn->displayName() : std::string()) +
             " / ID:" + (signIn ? signIn->playerId() : std::string()));
  DestroyLoginPanel();
}

void GPGSManager::SetLogText(std::string text) {
  engine::Log::Dev("{}", text);
  if (engine::ui::Text* log = GPGSLogTest.get()) log->SetText(std::move(text));
}

}  // namespace Ostrel::GooglePlay
