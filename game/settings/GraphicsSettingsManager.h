#pragma once
// The graphics page: one button per quality level, in level order. A choice is written into the profile and
// applied to the renderer at once; the page shows the renderer's own level and saves the profile when it is
// hidden.
#include <vector>

#include "engine/core/RefField.h"
#include "engine/ui/Button.h"
#include "game/settings/SettingsPage.h"

namespace Ostrel::settings {

class GraphicsSettingsManager : public ButtonGroupPage {
 public:
  static constexpr int kQualityLevels = 4;

  ENGINE_TYPE_NAME("GraphicsSettingsManager")
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;

  std::vector<engine::Ref<engine::ui::Button>> GraphicsQualityButtons;  // Low, Medium, High, Ultra

  // A level outside 0..3 changes nothing.
  void SetGraphicsQuality(int buttonIndex);
  void GetSetGraphicsQuality();
  // The renderer's level; without a renderer the profile's.
  int CurrentQualityLevel() const;

 protected:
  void ShowProfile() override { GetSetGraphicsQuality(); }
};

}  // namespace Ostrel::settings
