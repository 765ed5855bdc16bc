/*
 * Fills the tutorial's lesson panel and passes its close button on to the tutorial held by the
 * hub. Each authored reference is checked before use, so a panel without an animator, a sound or
 * one of its texts still does the rest.
 */
#include "game/tutorial/TutorialPanel.h"

#include "game/core/GameManager.h"
#include "game/tutorial/TutorialManager.h"

namespace Ostrel::tutorial {

using engine::Field;

void TutorialPanel::Visit(engine::FieldVisitor& v) {
  Field(v, "labelText", labelText);
  Field(v, "lessonText", lessonText);
  Field(v, "animator", animator);
  Field(v, "audioSource", audioSource);
}

void TutorialPanel::Awake() { RegisterHandler("CloseTutorialButton", [this] { CloseTutorialButton(); }); }

void TutorialPanel::Start() {
  // No sound here: only Show plays it, and Show runs when a label is set.
  if (engine::anim::Animator* a = animator.get(); a && a->HasParameter("Show")) a->SetTrigger("Show");
}

void TutorialPanel::Show() {
  if (engine::anim::Animator* a = animator.get(); a && a->HasParameter("Show")) a->SetTrigger("Show");
  if (engine::audio::AudioSource* source = audioSource.get()) source->Play();
}

void TutorialPanel::SetLabelText(const std::string& text) {
  if (engine::ui::Text* t = labelText.get()) t->SetText(text);
  Show();
}

void TutorialPanel::SetLessonText(const std::string& text) {
  if (engine::ui::Text* t = lessonText.get()) t->SetText(text);
}

void TutorialPanel::CloseTutorialButton() {
  GameManager* hub = GameManager::Instance();
  // The cast reaches CloseTutorialQuestion on the concrete type; with no hub or no tutorial the
  // press does nothing.
  auto* tutorial = hub ? dynamic_cast<TutorialManager*>(hub->tutorialManager.get()) : nullptr;
  if (tutorial) tutorial->CloseTutorialQuestion();
}

}  // namespace Ostrel::tutorial
