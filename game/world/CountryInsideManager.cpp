/*
 * Fills the country card when it starts, sells the country's licence and takes the card away
 * again. Start reads the country at once, so the map has to set it before Start runs. A purchase
 * hides the licence panel and has the location cards build their task rows anew. Closing ends in
 * Destroy, by way of the closing animation where there is one, and that also tells the map to drop
 * its selection.
 */
#include "game/world/CountryInsideManager.h"

#include "engine/core/GameObject.h"
#include "game/shop/ScreenRows.h"
#include "game/core/PlayerDataManager.h"
#include "game/world/CountryLocationManager.h"

using engine::Field;

namespace Ostrel::worldmap {

void CountryInsideManager::Visit(engine::FieldVisitor& v) {
  Field(v, "animator", animator);
  Field(v, "countryNameText", countryNameText);
  Field(v, "noLicencePanel", noLicencePanel);
  Field(v, "noLicenceText", noLicenceText);
  Field(v, "licenceBuyButton", licenceBuyButton);
  Field(v, "locationsContainer", locationsContainer);
  Field(v, "locationsScrollRect", locationsScrollRect);
  Field(v, "locationCardTemplate", locationCardTemplate);
}

void CountryInsideManager::Awake() {
  RegisterHandler("Close", [this] { Close(); });
  RegisterHandler("Destroy", [this] { Destroy(); });
  // The standard panel controller's closing event.
  RegisterHandler("DestroyPanel", [this] { Destroy(); });
}

void CountryInsideManager::Start() {
  if (engine::anim::Animator* a = animator.get(); a && a->HasParameter("Show")) a->SetTrigger("Show");
  const GameManager::FishingCountry* country = country_.GetGameFishingCountry();
  // A map entry the hub has no country for still gets a card: it shows the entry's own name
  // untranslated and has no locations.
  if (engine::ui::Text* t = countryNameText.get()) t->SetText(country ? country->GetTranslateName() : country_.name);
  GameManager::ClearContent(locationsContainer.get());
  locationCards_.clear();
  if (country) {
    // Bound by reference because each card keeps the address of the hub's own entry; the address
    // of a copy would dangle after the pass.
    for (const auto& location : country->locations) {
      auto* card = shop::MakeRow<CountryLocationManager>(locationCardTemplate, locationsContainer.get(), "world map");
      // A row that cannot be made ends the filling; the cards made before it stay.
      if (!card) break;
      card->countryInsideManager = this;
      card->currentLocation = &location;
      // Named for its location, so that a scripted player finds it on screen.
      card->gameObject()->SetName("Location_" + location.locationSceneName);
      locationCards_.push_back(card);
    }
  }
  StartCoroutine(ScrollLocationsToStart());
  ShowLicence();
}

engine::Coroutine CountryInsideManager::ScrollLocationsToStart() {
  // Waits until the end of the frame, so that the position is set after Start has filled the
  // container.
  co_await engine::EndOfFrame{};
  if (engine::ui::ScrollRect* s = locationsScrollRect.get()) s->SetHorizontalNormalizedPosition(0);
}

// Runs at the start and again after a purchase; the second time the licence is held, so it only
// hides the panel and returns.
void CountryInsideManager::ShowLicence() {
  engine::GameObject* panel = noLicencePanel.get();
  if (country_.CheckPlayerLicence()) {
    if (panel) panel->SetActive(false);
    return;
  }
  if (panel) panel->SetActive(true);
  const GameManager::FishingCountry* country = country_.GetGameFishingCountry();
  if (BuyButton* button = licenceBuyButton.get()) button->Setup(0, country ? country->licenceGoldPrize : 0);
  if (engine::ui::Text* t = noLicenceText.get()) {
    GameManager* hub = GameManager::Instance();
    // The country named by countryUnlockedThisLicence, looked up for its translated name. The text
    // falls back in steps: the translated name, then the plain name from the hub's entry, then
    // nothing when the card's own country is unknown.
    const GameManager::FishingCountry* unlocking =
        hub && country ? hub->GetFishingCountryByName(country->countryUnlockedThisLicence) : nullptr;
    std::string text = GameManager::GetTranslateText("Messages/COUNTRY_NO_LICENCE_TEXT");
    text = GameManager::ReplacePlaceholder(text, "<country>", country ? country->GetTranslateName() : country_.name);
    text = GameManager::ReplacePlaceholder(text, "<country2>", unlocking ? unlocking->GetTranslateName()
                                                             : country ? country->countryUnlockedThisLicence : "");
    t->SetText(text);
  }
}

bool CountryInsideManager::BuyLicence() {
  PlayerDataManager* records = PlayerDataManager::instance();
  const GameManager::FishingCountry* country = country_.GetGameFishingCountry();
  // Tested before anything is granted, so a second press after a purchase changes nothing and
  // returns false.
  if (!records || !country || country_.CheckPlayerLicence()) return false;
  records->AddLicence(country, true);
  ShowLicence();
  // Only the task rows need a call: each location card checks the licence in its own Update and
  // shows its fishing button by itself.
  for (auto& ref : locationCards_)
    if (CountryLocationManager* card = ref.get()) card->BuildTaskRows();
  return true;
}

void CountryInsideManager::Close() {
  // With a "Close" parameter the card only starts its animation here and lives on until the event
  // at the end calls Destroy.
  if (engine::anim::Animator* a = animator.get(); a && a->HasParameter("Close")) {
    a->SetTrigger("Close");
    return;
  }
  // Nothing would play the end of the closing animation.
  Destroy();
}

void CountryInsideManager::Destroy() {
  if (FishingWorldMapManager* map = fishingWorldMapManager.get()) map->OnCloseCountryInside();
  engine::Destroy(gameObject());
}

}  // namespace Ostrel::worldmap
