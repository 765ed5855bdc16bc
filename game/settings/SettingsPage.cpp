/*
 * Gives the profile pages their life cycle and their button painting. On enable a page takes the
 * profile from the records and hands over to the derived class through ShowProfile; on disable it
 * asks the records to save. ShowGroup paints in two passes, first the whole group as normal, then
 * the chosen button.
 */
#include "game/settings/SettingsPage.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerData.h"
#include "game/core/PlayerDataManager.h"

namespace Ostrel::settings {

void ProfilePage::OnEnable() {
  PlayerDataManager* records = PlayerDataManager::instance();
  // Fetched again at each enable, so the page follows the records' current profile. ShowProfile is
  // called even when this is null, so overrides have to check it.
  playerData = records ? records->GetPlayerData() : nullptr;
  ShowProfile();
}

void ProfilePage::OnDisable() {
  // The records hold the save back while a tutorial runs.
  if (PlayerDataManager* records = PlayerDataManager::instance()) records->SavePlayerData(true);
}

void PaintButton(engine::ui::Button* button, const std::vector<engine::Color>& colors, int colorIndex) {
  if (!button || colorIndex < 0 || static_cast<size_t>(colorIndex) >= colors.size()) return;
  engine::ui::Graphic* graphic = button->targetGraphic();
  // A button without a target graphic is coloured through the image on its own object.
  if (!graphic) graphic = button->gameObject()->GetComponent<engine::ui::Image>();
  if (graphic) graphic->SetColor(colors[static_cast<size_t>(colorIndex)]);
}

void ButtonGroupPage::ResetAllButtonsColor(const ButtonGroup& buttons) {
  for (auto& button : buttons) PaintButton(button.get(), buttonsColor, 0);
}

void ButtonGroupPage::SetOnButtonColor(engine::ui::Button* button) { PaintButton(button, buttonsColor, 1); }

void ButtonGroupPage::ShowGroup(const ButtonGroup& buttons, int selected) {
  ResetAllButtonsColor(buttons);
  if (selected >= 0 && static_cast<size_t>(selected) < buttons.size()) SetOnButtonColor(buttons[static_cast<size_t>(selected)].get());
}

std::string NumberOrSwitchText(float value, float switchValue) {
  // With a switch value of 0, a value of 0.4 is still formatted as a number.
  if (value == switchValue) return GameManager::GetTranslateText("SETTINGS_SWITCH_0");
  return GameManager::FormatNumber(value, "F0");
}

}  // namespace Ostrel::settings
