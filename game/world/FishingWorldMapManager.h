#pragma once
// The world map screen: one shape per country, coloured by whether the player holds its licence, and the
// country card of the selected one. Opening the map selects and centres the country being played.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/RefField.h"
#include "engine/core/Template.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "game/core/GameManager.h"

namespace Ostrel::worldmap {

class CountryInsideManager;

class FishingWorldMapManager : public engine::Component {
 public:
  // One country's shape on the map.
  struct Country {
    // The name of one of the hub's countries.
    std::string name;
    engine::Ref<engine::ui::Image> countryImage;
    // The map's normalised scroll position that centres it.
    engine::Vector2 scrollPosition;
    void Visit(engine::FieldVisitor& v);
    // A held licence, or a VIP account and a VIP country.
    bool CheckPlayerLicence() const;
    const GameManager::FishingCountry* GetGameFishingCountry() const;
    void SetScrollPosition(engine::ui::ScrollRect* scrollView) const;
  };

  ENGINE_TYPE_NAME("FishingWorldMapManager")
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

  // [0] without licence, [1] licensed, [2] selected.
  std::vector<engine::Color> countryColors;
  std::vector<Country> countriesMap;
  engine::Ref<engine::ui::ScrollRect> mapScrollRect;
  // Points into countriesMap, which never changes while the map is open; nothing when none is selected.
  const Country* currentSelectedCountry = nullptr;
  engine::Ref<engine::Transform> countryInsideContainer;
  engine::TemplateRef countryInsideTemplate;

  // Selects the first country of that name and opens its card; a name no shape carries changes nothing.
  void ShowCountry(std::string_view name);
  void OnCloseCountryInside();
  void SetCountryColor();
  CountryInsideManager* countryCard() const;

 private:
  engine::Ref<CountryInsideManager> card_;
};

}  // namespace Ostrel::worldmap
