#pragma once
// The country card of the world map: the country's locations with their pictures, descriptions and tasks,
// and for a country without licence the reason and the licence for gold coins.
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/RefField.h"
#include "engine/core/Template.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/shop/BuyButton.h"
#include "game/world/FishingWorldMapManager.h"

namespace Ostrel::worldmap {

class CountryLocationManager;

class CountryInsideManager : public engine::Component, public LicencePurchase {
 public:
  ENGINE_TYPE_NAME("CountryInsideManager")
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

  engine::Ref<FishingWorldMapManager> fishingWorldMapManager;
  engine::Ref<engine::anim::Animator> animator;
  engine::Ref<engine::ui::Text> countryNameText;
  engine::Ref<engine::GameObject> noLicencePanel;
  engine::Ref<engine::ui::Text> noLicenceText;
  // Its coin kind, gold, is authored.
  engine::Ref<BuyButton> licenceBuyButton;
  engine::Ref<engine::Transform> locationsContainer;
  engine::Ref<engine::ui::ScrollRect> locationsScrollRect;
  engine::TemplateRef locationCardTemplate;

  // The map entry the card is for, given by the map as it makes the card.
  void SetCountry(const FishingWorldMapManager::Country& country) { country_ = country; }
  const FishingWorldMapManager::Country& country() const { return country_; }

  // The licence button's purchase: grants the licence with its notice and shows the tasks. False, and
  // nothing paid, when the licence is already held.
  bool BuyLicence() override;
  void Close();
  // The end of the closing animation.
  void Destroy();
  const std::vector<engine::Ref<CountryLocationManager>>& locationCards() const { return locationCards_; }

 private:
  void ShowLicence();
  engine::Coroutine ScrollLocationsToStart();
  FishingWorldMapManager::Country country_;
  std::vector<engine::Ref<CountryLocationManager>> locationCards_;
};

}  // namespace Ostrel::worldmap
