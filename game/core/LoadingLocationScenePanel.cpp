/*
 * Fills the loading panel from a country record and moves its progress bar. Each widget is looked
 * up when needed and skipped when its reference is empty, so an incomplete panel still shows the
 * rest. The bar's fill is the only store of the progress, and progress() reads it back.
 */
#include "game/core/LoadingLocationScenePanel.h"
#include "game/core/GameText.h"

using engine::Field;

void LoadingLocationScenePanel::Visit(engine::FieldVisitor& v) {
  Field(v, "countryNameText", countryNameText);
  Field(v, "locationNameText", locationNameText);
  Field(v, "locationImage", locationImage);
  Field(v, "progressBarLoadingImage", progressBarLoadingImage);
  Field(v, "locationDescriptionText", locationDescriptionText);
  Field(v, "countryImage", countryImage);
}

void LoadingLocationScenePanel::Setup(const FishingCountry& country, int locationIndex) {
  if (auto* t = countryNameText.get()) t->SetText(country.GetTranslateName());
  if (auto* flag = countryImage.get()) flag->SetSprite(country.countryImage);
  const FishingCountry::Location* location = country.LocationAt(locationIndex);
  // The country is already set here; with no such location, the location's widgets keep what they
  // showed before.
  if (!location) return;
  if (auto* t = locationNameText.get()) t->SetText(location->name);
  if (auto* image = locationImage.get()) image->SetSprite(location->locationImage);
  // An empty key clears the text, so the description of an earlier location does not stay.
  if (auto* t = locationDescriptionText.get())
    t->SetText(location->descriptionLanguageKey.empty() ? std::string()
                                                        : GameText::GetTranslateText(location->descriptionLanguageKey));
}

void LoadingLocationScenePanel::SetProgressBar(float progress) {
  if (auto* bar = progressBarLoadingImage.get()) bar->SetFillAmount(progress);
}

float LoadingLocationScenePanel::progress() const {
  auto* bar = progressBarLoadingImage.get();
  // Without a bar SetProgressBar stores nothing, and this stays 0.
  return bar ? bar->fillAmount() : 0.0f;
}
