#include "game/core/MessageBox.h"

#include "engine/core/Log.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerData.h"

using engine::Field;

void MessageBox::Visit(engine::FieldVisitor& v) {
  Field(v, "messageText", messageText);
  Field(v, "animator", animator);
  Field(v, "closeText", closeText);
  Field(v, "optionsPanel", optionsPanel);
}

void MessageBox::Awake() {
  // The buttons and the close animation reach the box by these names.
  RegisterHandler("YesButtonOption", [this] { YesButtonOption(); });
  RegisterHandler("NoButtonOption", [this] { NoButtonOption(); });
  RegisterHandler("Close", [this] { Close(); });
  RegisterHandler("Destroy", [this] { Destroy(); });
}

void MessageBox::SetText(const std::string& text) {
  if (engine::ui::Text* t = messageText.get()) t->SetText(text);
}

std::string MessageBox::text() const {
  engine::ui::Text* t = messageText.get();
  return t ? t->text() : std::string();
}

void MessageBox::SetOptions(const std::string& yesCode, const std::string& noCode) {
  yesButtonCode = yesCode;
  noButtonCode = noCode;
  if (engine::GameObject* panel = optionsPanel.get()) panel->SetActive(true);
  if (engine::ui::Text* close = closeText.get()) close->gameObject()->SetActive(false);
}

bool MessageBox::OptionsShown() const {
  engine::GameObject* panel = optionsPanel.get();
  return panel && panel->activeSelf();
}

void MessageBox::Close() {
  if (OptionsShown()) return;
  CloseBox();
}

void MessageBox::CloseBox() {
  if (closing_) return;
  closing_ = true;
  engine::anim::Animator* a = animator.get();
  if (a && a->HasParameter("Close")) {
    a->SetTrigger("Close");
    return;
  }
  // A box without a close animation has nothing that would end it later.
  engine::Destroy(gameObject());
}

void MessageBox::Destroy() { engine::Destroy(gameObject()); }

void MessageBox::YesButtonOption() { ActOnCode(yesButtonCode, true); }
void MessageBox::NoButtonOption() { ActOnCode(noButtonCode, false); }

void MessageBox::ActOnCode(const std::string& code, bool yes) {
  GameManager* hub = GameManager::Instance();
  if (code.empty()) {
    CloseBox();
    return;
  }
  // A tutorial box can outlive the tutorial (answered after it closed): then the answer only closes it.
  TutorialLink* tutorial = hub ? hub->GetTutorial() : nullptr;
  if (code == "START_TUTORIAL") {
    if (!yes) return;
    if (tutorial) tutorial->StartTutorial();
    CloseBox();
  } else if (code == "CLOSE_TUTORIAL") {
    if (tutorial) tutorial->CloseTutorial();
    CloseBox();
  } else if (code == "YES_EXIT_TUT_MENU") {
    if (!yes) return;
    if (!tutorial) {
      CloseBox();
      return;
    }
    tutorial->CloseTutorial();
    CloseBox();
    hub->LoadScene("Main Scene");
  } else if (code == "RESTORE_GAME") {
    if (!yes) return;
    // Without the reset the profile is left whole: clearing the last location alone would be half a reset.
    if (hub && hub->CanResetGame()) {
      if (hub->playerData) hub->playerData->lastPlayingSceneName.clear();
      hub->ResetGame();
    } else {
      engine::Log::Error("the game reset is not available; the profile is left as it is");
    }
    CloseBox();
  } else {
    engine::Log::Dev("message box code \"{}\" does nothing", code);
  }
}
