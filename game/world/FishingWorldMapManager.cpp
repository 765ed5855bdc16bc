/*
 * Keeps the selection, the colours of the shapes and the open country card in step. Start selects
 * the hub's current country; after that ShowCountry, also reached as a message with the name,
 * moves the selection, repaints and replaces the card. A card that closes calls
 * OnCloseCountryInside, which drops the selection and repaints.
 */
#include "game/world/FishingWorldMapManager.h"

#include "engine/core/GameObject.h"
#include "game/shop/ScreenRows.h"
#include "game/core/PlayerDataManager.h"
#include "game/world/CountryInsideManager.h"

using engine::Field;

namespace Ostrel::worldmap {

void FishingWorldMapManager::Country::Visit(engine::FieldVisitor& v) {
  Field(v, "name", name);
  Field(v, "countryImage", countryImage);
  Field(v, "scrollPosition", scrollPosition);
}

// Without the player's records the country counts as unlicensed.
bool FishingWorldMapManager::Country::CheckPlayerLicence() const {
  PlayerDataManager* records = PlayerDataManager::instance();
  return records && records->CheckLicence(name);
}

const GameManager::FishingCountry* FishingWorldMapManager::Country::GetGameFishingCountry() const {
  GameManager* hub = GameManager::Instance();
  return hub ? hub->GetFishingCountryByName(name) : nullptr;
}

void FishingWorldMapManager::Country::SetScrollPosition(engine::ui::ScrollRect* scrollView) const {
  if (scrollView) scrollView->SetNormalizedPosition(scrollPosition);
}

void FishingWorldMapManager::Visit(engine::FieldVisitor& v) {
  Field(v, "countryColors", countryColors);
  Field(v, "countriesMap", countriesMap);
  Field(v, "mapScrollRect", mapScrollRect);
  Field(v, "countryInsideContainer", countryInsideContainer);
  Field(v, "countryInsideTemplate", countryInsideTemplate);
}

void FishingWorldMapManager::Awake() {
  RegisterHandler("ShowCountry", [this](const engine::MessageArg& a) { ShowCountry(a.stringParameter); });
  RegisterHandler("OnCloseCountryInside", [this] { OnCloseCountryInside(); });
}

void FishingWorldMapManager::Start() {
  // Painted here as well because ShowCountry returns before painting when no shape carries the
  // current country's name, and is not called without a hub.
  SetCountryColor();
  if (GameManager* hub = GameManager::Instance()) ShowCountry(hub->currentCountry.name);
}

void FishingWorldMapManager::SetCountryColor() {
  for (const Country& country : countriesMap) {
    engine::ui::Image* shape = country.countryImage.get();
    if (!shape) continue;
    // Selection goes before licence: a selected country takes colour 2 even when licensed, another
    // licensed one 1, the rest 0. It is compared by address, so of two shapes with the same name
    // only the chosen one lights up.
    size_t colour = &country == currentSelectedCountry ? 2 : country.CheckPlayerLicence() ? 1 : 0;
    if (colour < countryColors.size()) shape->SetColor(countryColors[colour]);
  }
}

void FishingWorldMapManager::ShowCountry(std::string_view name) {
  const Country* found = nullptr;
  for (const Country& country : countriesMap)
    if (country.name == name) {
      found = &country;
      break;
    }
  if (!found) return;
  // Has to come before SetCountryColor, which reads the selection.
  currentSelectedCountry = found;
  SetCountryColor();
  GameManager::ClearContent(countryInsideContainer.get());
  card_.reset();
  if (auto* card = shop::MakeRow<CountryInsideManager>(countryInsideTemplate, countryInsideContainer.get(), "world map")) {
    card->fishingWorldMapManager = this;
    // The card's Start reads the country, so it is given right after the card is made.
    card->SetCountry(*found);
    card_ = card;
  }
  // Done even when no card could be made, so the map still moves to the country.
  found->SetScrollPosition(mapScrollRect.get());
}

CountryInsideManager* FishingWorldMapManager::countryCard() const { return card_.get(); }

void FishingWorldMapManager::OnCloseCountryInside() {
  currentSelectedCountry = nullptr;
  SetCountryColor();
}

}  // namespace Ostrel::worldmap
