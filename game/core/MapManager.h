#pragma once
// The controller of one fishing location. It tells the hub the current scene and country, and every frame
// hides the heads-up display and darkens the location while a screen is open on top, shows or removes the
// in-game tournament panel, sends a player without the country's licence home, and sets the water's
// reflection by the graphics quality.
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Component.h"
#include "engine/core/RefField.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace Ostrel::Scenes {

class MapManager : public engine::Component {
 public:
  ENGINE_TYPE_NAME("MapManager")
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void Update() override;

  std::string countryName;
  int32_t locationIndex = 0;
  std::vector<engine::Ref<engine::ui::CanvasGroup>> mapCanvassesGroup;
  engine::Ref<engine::audio::AudioListener> audioListener;
  engine::Ref<engine::ui::Image> notActiveSceneMaskImage;
  bool isLocationLoading = false;
  engine::Ref<engine::GameObject> tournamentInGamePanel;
  bool isHideUI = false;
  int32_t lastGraphicsQualityIndex = -1;

  const std::string& GetCountryName() const { return countryName; }
  int GetLocationIndex() const { return locationIndex; }
  // The location's menu button (and the gamepad's select button).
  void ShowMainMenu();

  // The scene's heads-up game panel (a later part's component), found by its type name; nothing without one.
  engine::Transform* FindGamePanel() const;

 private:
  void UpdateHeadsUpDisplay();
  void UpdateTournamentPanel();
  void UpdateLicenceGate();
  void UpdateWaterReflection();
  // The game panel once found; looked for again only when it is gone or hidden.
  mutable engine::Ref<engine::Transform> gamePanel_;
};

}  // namespace Ostrel::Scenes
