/*
 * Runs the settings tabs as a set of pages of which one is shown. Opening the screen and pressing
 * a tab both go through SelectCategory, where one index picks the category value, the page and its
 * label. Switching the pages' objects on and off is what drives them, since they load and save in
 * their own enable and disable methods.
 */
#include "game/settings/SettingsManager.h"

#include "engine/core/GameObject.h"
#include "game/core/GameSounds.h"
#include "game/panel/SoundsManagerUI.h"

using engine::Field;

namespace Ostrel::settings {

void SettingsManager::Visit(engine::FieldVisitor& v) {
  Field(v, "category", category);
  Field(v, "categoryButtonsText", categoryButtonsText);
  Field(v, "containers", containers);
  Field(v, "categoryButtonTextColor", categoryButtonTextColor);
  Field(v, "soundsManagerUI", soundsManagerUI);
}

void SettingsManager::Awake() {
  RegisterHandler("SelectCategory", [this](const engine::MessageArg& a) { SelectCategory(a.intParameter); });
}

// Opening counts as choosing a tab, so the tab click is played here too.
void SettingsManager::OnEnable() { SelectCategory(static_cast<int>(Category::Language)); }

void SettingsManager::PaintLabel(int index, int colorIndex) {
  // A missing label or colour skips only the painting; the page switch in SelectCategory goes on.
  if (index < 0 || static_cast<size_t>(index) >= categoryButtonsText.size()) return;
  if (static_cast<size_t>(colorIndex) >= categoryButtonTextColor.size()) return;
  if (engine::ui::Text* label = categoryButtonsText[static_cast<size_t>(index)].get())
    label->SetColor(categoryButtonTextColor[static_cast<size_t>(colorIndex)]);
}

void SettingsManager::SelectCategory(int index) {
  if (index < 0 || static_cast<size_t>(index) >= containers.size()) return;
  // Every page but the new one goes, not only the open tab's: a page left visible by the layout would
  // otherwise stay under the new one.
  for (size_t i = 0; i < containers.size(); ++i) {
    if (static_cast<int>(i) == index) continue;
    if (engine::GameObject* page = containers[i].get()) page->SetActive(false);
    PaintLabel(static_cast<int>(i), 0);
  }
  category = static_cast<Category>(index);
  // Shown only after the loop has hidden the others, so the old and new pages do not overlap
  // during the switch.
  if (engine::GameObject* page = containers[static_cast<size_t>(index)].get()) page->SetActive(true);
  PaintLabel(index, 1);
  if (SoundsManagerUI* sounds = soundsManagerUI.get()) sounds->PlayOneShot(GameSounds::Clips::TabClick, kTabClickVolume);
}

}  // namespace Ostrel::settings
