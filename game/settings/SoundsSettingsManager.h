#pragma once
// The sound page: master and music volume on sliders from 0 to 100. The master volume takes effect at once;
// the music follows its volume by fading. The page saves the profile when it is hidden.
#include "engine/core/RefField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/settings/SettingsPage.h"

namespace Ostrel::settings {

class SoundsSettingsManager : public ProfilePage {
 public:
  ENGINE_TYPE_NAME("SoundsSettingsManager")
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;

  engine::Ref<engine::ui::Slider> MasterVolumeSlider;
  engine::Ref<engine::ui::Text> MasterVolumeValueText;
  engine::Ref<engine::ui::Slider> MusicVolumeSlider;
  engine::Ref<engine::ui::Text> MusicVolumeValueText;

  void OnChangeSetMasterVolume();
  void OnChangeSetMusicVolume();
  void GetMasterVolume();
  void GetMusicVolume();

 protected:
  void ShowProfile() override;
};

}  // namespace Ostrel::settings
