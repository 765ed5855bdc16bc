/*
 * Switches between a sign-in button and a signed-in label. OnEnable takes the state from
 * PlayGames; a press goes through PlayGames::SignIn, whose answer comes back to
 * ProcessAuthentication, which marks the profile and switches the display, or brings up the help
 * message.
 */
#include "game/online/GPGSLoginButtonSettings.h"

#include "engine/core/GameObject.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerData.h"
#include "game/core/PlayerDataManager.h"
#include "game/online/GPGSManager.h"
#include "game/online/PlayGames.h"

using engine::Field;

namespace Ostrel::GooglePlay {

void GPGSLoginButtonSettings::Visit(engine::FieldVisitor& v) {
  Field(v, "GPGSLoginButton", GPGSLoginButton);
  Field(v, "ISloggedGPGSLabel", ISloggedGPGSLabel);
}

void GPGSLoginButtonSettings::Awake() { RegisterHandler("LoginToGooglePlay", [this] { LoginToGooglePlay(); }); }

void GPGSLoginButtonSettings::OnEnable() { ShowSignedIn(PlayGames::IsSignedIn()); }

void GPGSLoginButtonSettings::ShowSignedIn(bool signedIn) {
  if (auto* button = GPGSLoginButton.get()) button->SetActive(!signedIn);
  if (auto* label = ISloggedGPGSLabel.get()) label->SetActive(signedIn);
}

void GPGSLoginButtonSettings::LoginToGooglePlay() {
  // The callback holds an engine::Ref and not a bare this, so an answer that comes after the
  // component is gone is dropped.
  PlayGames::SignIn([self = engine::Ref<GPGSLoginButtonSettings>(this)](engine::SignIn::Status status) {
    if (GPGSLoginButtonSettings* button = self.get()) button->ProcessAuthentication(status);
  });
}

void GPGSLoginButtonSettings::ProcessAuthentication(engine::SignIn::Status result) {
  if (result == engine::SignIn::Status::Success) {
    PlayerDataManager* records = PlayerDataManager::instance();
    if (PlayerData* profile = records ? records->GetPlayerData().get() : nullptr)
      profile->loginType = PlayerData::LoginType::GooglePlay;
    // No cloud read here: what another device left in the cloud is kept before this one writes over it.
    if (records) records->KeepCloudCopyBeforeNextWrite();
    ShowSignedIn(true);
    return;
  }
  // Any status but Success ends here, Canceled included: the button comes back, and the help text
  // shows if there is a hub to show it.
  ShowSignedIn(false);
  if (GameManager* hub = GameManager::Instance())
    hub->ShowMessageForMoreInfoBox(GameManager::GetTranslateText(GPGSManager::kLoginHelpKey), hub->GetCanvasTransform());
}

}  // namespace Ostrel::GooglePlay
