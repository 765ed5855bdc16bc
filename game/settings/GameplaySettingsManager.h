#pragma once
// The gameplay page: units, bite text, fish pointer, reeling control and cast camera as button groups (each
// button passes its index in its group), the float scale slider and the restore-game question. Every change
// is written into the profile at once; the page saves the profile when it is hidden.
#include <vector>

#include "engine/core/RefField.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/settings/SettingsPage.h"

namespace Ostrel::settings {

class GameplaySettingsManager : public ButtonGroupPage {
 public:
  ENGINE_TYPE_NAME("GameplaySettingsManager")
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  std::vector<engine::Ref<engine::ui::Button>> WeightUnitButtons;          // KG, LB
  std::vector<engine::Ref<engine::ui::Button>> LenghtUnitButtons;          // CM, INCH, FT
  std::vector<engine::Ref<engine::ui::Button>> BiteSignalizingTextButtons;  // off, on
  std::vector<engine::Ref<engine::ui::Button>> FishPointerDistanceButtons;  // off, on
  std::vector<engine::Ref<engine::ui::Button>> ReelingTypeButtons;          // crank wheel, held button
  std::vector<engine::Ref<engine::ui::Button>> HookCameraFollowButtons;     // off, on
  engine::Ref<engine::ui::Slider> FloatScalingSlider;
  engine::Ref<engine::ui::Text> FloatScalingValueText;

  // An index outside a group's values changes nothing.
  void SetWeightUnitButton(int buttonIndex);
  void SetLenghtUnitButton(int buttonIndex);
  // The three on/off groups: index 0 is off, any other on.
  void SetBiteTextSignalize(int buttonIndex);
  void SetFishPointerDistance(int buttonIndex);
  void SetReelingTypeButton(int buttonIndex);
  void SetCameraFollow(int buttonIndex);
  void OnChangeSetFloatScaling();
  // The question whether to start over; its yes runs the hub's restore.
  void RestoreGame();

  void GetSetWeightUnit();
  void GetSetLenghtUnit();
  void GetSetBiteTextSignalize();
  void GetSetFishPointerDistance();
  void GetReelingControllType();
  void GetCameraHookFollow();
  void GetFloatScaling();

 protected:
  // Every group and the float scale.
  void ShowProfile() override;
};

}  // namespace Ostrel::settings
