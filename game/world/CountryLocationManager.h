#pragma once
// One location on a country card: its picture, name, description and task rows, a button for the fish that
// live there and one to go fishing there, shown while the country's licence is held.
#include "engine/core/Component.h"
#include "engine/core/RefField.h"
#include "engine/core/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"

namespace Ostrel::worldmap {

class CountryInsideManager;

class CountryLocationManager : public engine::Component {
 public:
  ENGINE_TYPE_NAME("CountryLocationManager")
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void Update() override;

  engine::Ref<CountryInsideManager> countryInsideManager;
  // One of the hub's locations, which stay as they are for the whole run.
  const GameManager::FishingCountry::Location* currentLocation = nullptr;
  engine::Ref<engine::ui::Image> locationImage;
  engine::Ref<engine::ui::Text> locationNameText;
  engine::Ref<engine::ui::Text> locationDescriptionText;
  engine::Ref<engine::Transform> locationTasksContainer;
  engine::Ref<engine::GameObject> startFishingButton;
  engine::Ref<engine::GameObject> VipIcon;
  engine::TemplateRef taskRowTemplate;

  void BuildTaskRows();
  void ShowFishOnMap();
  // The location being played closes the map; another one is loaded, once however often it is pressed.
  void StartFishing();
  bool isLoading() const { return loading_; }

 private:
  bool Licensed() const;
  bool loading_ = false;
};

}  // namespace Ostrel::worldmap
