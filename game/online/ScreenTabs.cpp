/*
 * Keeps one container of a tab screen shown and its tab text in the selected colour. Awake ties
 * the button messages to the methods, Start hides the other containers and selects tab 0, and
 * later presses go through SelectCategory, which moves selected_ from the old tab to the new.
 */
#include "game/online/ScreenTabs.h"

#include "engine/core/Log.h"
#include "game/core/GameManager.h"

using engine::Field;

namespace Ostrel {

void ScreenTabs::Visit(engine::FieldVisitor& v) {
  Field(v, "categoryButtonsText", categoryButtonsText);
  Field(v, "containers", containers);
  Field(v, "categoryButtonTextColor", categoryButtonTextColor);
  Field(v, "soundsManagerUI", soundsManagerUI);
}

void ScreenTabs::Awake() {
  RegisterHandler("SelectCategory", [this](const engine::MessageArg& a) { SelectCategory(a.intParameter); });
  RegisterHandler("BackToMenu", [this] { BackToMenu(); });
}

void ScreenTabs::Start() {
  // Every tab hidden first: the authored scene may show more than one.
  for (size_t i = 0; i < containers.size(); ++i)
    if (engine::GameObject* c = containers[i].get(); c && i != 0) c->SetActive(false);
  selected_ = 0;
  SelectCategory(0);
}

void ScreenTabs::SelectCategory(int index) {
  // An index out of range changes nothing, so selected_ stays a valid index into containers for
  // the lookup of the old tab.
  if (index < 0 || static_cast<size_t>(index) >= containers.size()) {
    engine::Log::Error("{}: no tab {}", gameObject()->name(), index);
    return;
  }
  auto paint = [this](int i, size_t colour) {
    if (static_cast<size_t>(i) >= categoryButtonsText.size() || colour >= categoryButtonTextColor.size()) return;
    if (engine::ui::Text* t = categoryButtonsText[static_cast<size_t>(i)].get()) t->SetColor(categoryButtonTextColor[colour]);
  };
  if (engine::GameObject* old = containers[static_cast<size_t>(selected_)].get(); old && selected_ != index)
    old->SetActive(false);
  // The old tab is painted before the new one, so pressing the tab already shown still ends in the
  // selected colour.
  paint(selected_, 0);
  selected_ = index;
  if (engine::GameObject* shown = containers[static_cast<size_t>(index)].get()) shown->SetActive(true);
  paint(index, 1);
  if (SoundsManagerUI* sounds = soundsManagerUI.get()) sounds->PlayOneShot(GameSounds::Clips::TabClick, 0.2f);
}

}  // namespace Ostrel

namespace Ostrel {
void ScreenTabs::BackToMenu() {
  if (GameManager* hub = GameManager::Instance()) hub->SwitchScene("Main Scene");
}
}  // namespace Ostrel
