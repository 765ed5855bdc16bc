#pragma once
// What the settings pages share: the profile they show and write, its profile-only save when a page is
// hidden, and the painting of a button group (every button in the normal colour, the chosen one in the
// selected colour).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/RefField.h"
#include "engine/math/Color.h"
#include "engine/ui/Button.h"

class PlayerData;

namespace Ostrel::settings {

using ButtonGroup = std::vector<engine::Ref<engine::ui::Button>>;

// A page of the gameplay, graphics or sound settings: it takes the profile and shows it when it becomes
// visible, and saves the profile alone (written to stored settings and flushed) when it is hidden.
class ProfilePage : public engine::Component {
 public:
  void OnEnable() override;
  void OnDisable() override;

  // The profile, taken from the records when the page is shown.
  std::shared_ptr<PlayerData> playerData;

 protected:
  virtual void ShowProfile() = 0;
};

// A page of button groups.
class ButtonGroupPage : public ProfilePage {
 public:
  std::vector<engine::Color> buttonsColor;  // [0] normal, [1] selected

  void ResetAllButtonsColor(const ButtonGroup& buttons);
  void SetOnButtonColor(engine::ui::Button* button);
  // The group with the button at `selected` (none for an index outside it) in the selected colour.
  void ShowGroup(const ButtonGroup& buttons, int selected);
};

// `colors` [0] normal, [1] selected; a colour list that is short paints nothing.
void PaintButton(engine::ui::Button* button, const std::vector<engine::Color>& colors, int colorIndex);

// The value with "F0", or the translation of "SETTINGS_SWITCH_0" when it is exactly `switchValue`.
std::string NumberOrSwitchText(float value, float switchValue);

}  // namespace Ostrel::settings
