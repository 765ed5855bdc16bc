/*
 * Moves the master and music volumes between the profile, which stores them as fractions, and
 * sliders that show them times 100. The change handlers read a slider, write the profile and renew
 * the label; ShowProfile goes the other way when the page opens. The master handler also has the
 * player records apply the change, while the music handler only stores it.
 */
#include "game/settings/SoundsSettingsManager.h"

#include "game/core/PlayerData.h"
#include "game/core/PlayerDataManager.h"
#include "game/settings/SettingsPage.h"

using engine::Field;

namespace Ostrel::settings {

namespace {

// The slider shows the volume as a percentage; its label reads "switched off" at 0.
void ShowVolume(float volume, engine::ui::Slider* slider, engine::ui::Text* label) {
  float percent = volume * 100.0f;
  // No notification is sent, as the change handler would otherwise write the profile merely
  // because the page was opened.
  if (slider) slider->SetValueWithoutNotify(percent);
  // Read back from the slider, so that the label agrees with the slider should it limit the value.
  // A stored 0.25 becomes 25 and reads "25".
  if (label) label->SetText(NumberOrSwitchText(slider ? slider->value() : percent, 0.0f));
}

}  // namespace

void SoundsSettingsManager::Visit(engine::FieldVisitor& v) {
  Field(v, "MasterVolumeSlider", MasterVolumeSlider);
  Field(v, "MasterVolumeValueText", MasterVolumeValueText);
  Field(v, "MusicVolumeSlider", MusicVolumeSlider);
  Field(v, "MusicVolumeValueText", MusicVolumeValueText);
}

void SoundsSettingsManager::Awake() {
  RegisterHandler("OnChangeSetMasterVolume", [this] { OnChangeSetMasterVolume(); });
  RegisterHandler("OnChangeSetMusicVolume", [this] { OnChangeSetMusicVolume(); });
}

void SoundsSettingsManager::ShowProfile() {
  GetMasterVolume();
  GetMusicVolume();
}

void SoundsSettingsManager::OnChangeSetMasterVolume() {
  engine::ui::Slider* slider = MasterVolumeSlider.get();
  if (!playerData || !slider) return;
  // Divided, not multiplied by 0.01: a slider at 10 stores 0.1, not 0.099999994.
  playerData->masterVolume = slider->value() / 100.0f;
  // The call is given no volume: the records take it from the profile, so the field has to be
  // written first.
  if (PlayerDataManager* records = PlayerDataManager::instance()) records->AffectPlayerSettings();
  if (engine::ui::Text* label = MasterVolumeValueText.get()) label->SetText(NumberOrSwitchText(slider->value(), 0.0f));
}

void SoundsSettingsManager::OnChangeSetMusicVolume() {
  engine::ui::Slider* slider = MusicVolumeSlider.get();
  if (!playerData || !slider) return;
  playerData->musicVolume = slider->value() / 100.0f;
  // The label takes the slider's value, not the stored fraction, which "F0" would round to a whole
  // number: 0.3 would read as "0".
  if (engine::ui::Text* label = MusicVolumeValueText.get()) label->SetText(NumberOrSwitchText(slider->value(), 0.0f));
}

void SoundsSettingsManager::GetMasterVolume() {
  if (playerData) ShowVolume(playerData->masterVolume, MasterVolumeSlider.get(), MasterVolumeValueText.get());
}

void SoundsSettingsManager::GetMusicVolume() {
  if (playerData) ShowVolume(playerData->musicVolume, MusicVolumeSlider.get(), MusicVolumeValueText.get());
}

}  // namespace Ostrel::settings
