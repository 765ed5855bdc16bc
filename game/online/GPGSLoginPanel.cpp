/*
 * Passes the player's choice on to a GPGSManager and keeps no sign-in state of its own. The
 * manager makes the panel and then sets gPGSManager; without that reference both buttons do
 * nothing.
 */
#include "game/online/GPGSLoginPanel.h"

#include "engine/core/GameObject.h"
#include "game/core/GameManager.h"
#include "game/online/GPGSManager.h"

using engine::Field;

namespace Ostrel::GooglePlay {

void GPGSLoginPanel::Visit(engine::FieldVisitor& v) {
  Field(v, "titleText", titleText);
  Field(v, "googlePlayButtonText", googlePlayButtonText);
  Field(v, "localPlayButtonText", localPlayButtonText);
  Field(v, "infoText", infoText);
}

void GPGSLoginPanel::Awake() {
  RegisterHandler("PlayWithGooglePlay", [this] { PlayWithGooglePlay(); });
  RegisterHandler("PlayWithOutGooglePlay", [this] { PlayWithOutGooglePlay(); });
  if (auto* t = titleText.get()) t->SetText(GameManager::GetTranslateText("SignIn/CHOOSE_HOW_TO_PLAY"));
  if (auto* t = googlePlayButtonText.get()) t->SetText(GameManager::GetTranslateText("SignIn/PLAY_WITH_GOOGLE_PLAY"));
  if (auto* t = localPlayButtonText.get()) t->SetText(GameManager::GetTranslateText("SignIn/PLAY_WITHOUT_SIGN_IN"));
  // Stays hidden until ShowInfo has a text, which the manager sends when a sign-in ends in an
  // internal error and no hub exists.
  if (auto* t = infoText.get()) t->gameObject()->SetActive(false);
}

void GPGSLoginPanel::PlayWithGooglePlay() {
  // The panel stays open while the answer is awaited; a cancelled or failed sign-in leaves it
  // there for another try.
  if (GPGSManager* manager = gPGSManager.get()) manager->LoginToGooglePlay();
}

void GPGSLoginPanel::PlayWithOutGooglePlay() {
  if (GPGSManager* manager = gPGSManager.get()) manager->PlayWithOutLogin();
}

void GPGSLoginPanel::ShowInfo(const std::string& text) {
  engine::ui::Text* info = infoText.get();
  if (!info) return;
  info->SetText(text);
  info->gameObject()->SetActive(true);
}

}  // namespace Ostrel::GooglePlay
