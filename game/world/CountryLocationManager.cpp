/*
 * Fills one location card from the hub's entry and acts on its two buttons. The country card sets
 * itself and the location after making this one, and Start relies on both. The country and its
 * licence are asked through the country card each time, so a purchase shows without being passed
 * on. The fishing button follows the licence in Update, while the task rows change only when
 * BuildTaskRows is called.
 */
#include "game/world/CountryLocationManager.h"

#include "engine/core/GameObject.h"
#include "game/shop/ScreenRows.h"
#include "game/core/PlayerDataManager.h"
#include "game/world/CountryInsideManager.h"
#include "game/world/TaskItemManager.h"

using engine::Field;

namespace Ostrel::worldmap {

void CountryLocationManager::Visit(engine::FieldVisitor& v) {
  Field(v, "locationImage", locationImage);
  Field(v, "locationNameText", locationNameText);
  Field(v, "locationDescriptionText", locationDescriptionText);
  Field(v, "locationTasksContainer", locationTasksContainer);
  Field(v, "startFishingButton", startFishingButton);
  Field(v, "VipIcon", VipIcon);
  Field(v, "taskRowTemplate", taskRowTemplate);
}

void CountryLocationManager::Awake() {
  RegisterHandler("ShowFishOnMap", [this] { ShowFishOnMap(); });
  RegisterHandler("StartFishing", [this] { StartFishing(); });
}

void CountryLocationManager::Start() {
  CountryInsideManager* card = countryInsideManager.get();
  const GameManager::FishingCountry* country = card ? card->country().GetGameFishingCountry() : nullptr;
  // The icon is switched either way, so one left visible in the template is hidden for an ordinary
  // or unknown country.
  if (engine::GameObject* vip = VipIcon.get()) vip->SetActive(country && country->isVip);
  if (!currentLocation) return;
  if (engine::ui::Image* i = locationImage.get()) i->SetSprite(currentLocation->locationImage);
  if (engine::ui::Text* t = locationNameText.get()) t->SetText(currentLocation->name);
  if (engine::ui::Text* t = locationDescriptionText.get())
    t->SetText(GameManager::GetTranslateText(currentLocation->descriptionLanguageKey));
  BuildTaskRows();
}

// A location without its country card counts as unlicensed, which keeps the fishing button hidden
// and StartFishing without effect.
bool CountryLocationManager::Licensed() const {
  CountryInsideManager* card = countryInsideManager.get();
  return card && card->country().CheckPlayerLicence();
}

void CountryLocationManager::Update() {
  engine::GameObject* button = startFishingButton.get();
  bool show = Licensed();
  // Compared first, so that the button is switched only when the licence state changes and not
  // every frame.
  if (button && button->activeSelf() != show) button->SetActive(show);
}

// Called at the start and again after a licence purchase. The old rows go first, so a second call
// replaces them instead of adding to them.
void CountryLocationManager::BuildTaskRows() {
  GameManager::ClearContent(locationTasksContainer.get());
  CountryInsideManager* card = countryInsideManager.get();
  if (!card || !currentLocation) return;
  const GameManager::FishingCountry* country = card->country().GetGameFishingCountry();
  // With -1, for an unknown country, the rows still appear with their descriptions, but show "- /
  // -" for the progress.
  int locationIndex = country ? country->GetLocationIndexByLocationName(currentLocation->name) : -1;
  for (size_t i = 0; i < currentLocation->locationTasks.size(); ++i) {
    auto* row = shop::MakeRow<TaskItemManager>(taskRowTemplate, locationTasksContainer.get(), "world map");
    if (!row) return;
    row->currentTask = currentLocation->locationTasks[i];
    row->countryName = card->country().name;
    row->locationIndex = locationIndex;
    // The row finds its progress by this position, so the order of locationTasks has to match the
    // order of the recorded progress.
    row->taskIndex = static_cast<int32_t>(i);
  }
}

void CountryLocationManager::ShowFishOnMap() {
  GameManager* hub = GameManager::Instance();
  CountryInsideManager* card = countryInsideManager.get();
  const GameManager::FishingCountry* country = card ? card->country().GetGameFishingCountry() : nullptr;
  FishingWorldMapManager* map = card ? card->fishingWorldMapManager.get() : nullptr;
  if (!hub || !country || !currentLocation) return;
  // The map is only handed on as a transform; unlike the hub, country and location it may be
  // missing, and the list is still asked for.
  hub->ShowFishListPanelByLocation(map ? map->transform() : nullptr, currentLocation->fishOnLoctaion, *country,
                                   currentLocation->name);
}

void CountryLocationManager::StartFishing() {
  GameManager* hub = GameManager::Instance();
  // The licence is asked again here, since the handler can be called by name whatever the button
  // shows.
  if (!hub || !currentLocation || loading_ || !Licensed()) return;
  // This path leaves loading_ alone, as no location is loaded.
  if (hub->currentScene.name() == currentLocation->locationSceneName) {
    hub->UnloadAddectiveScene();
    return;
  }
  // Set before the coroutine starts, so that a second press already finds it; nothing in this
  // class clears it again.
  loading_ = true;
  CountryInsideManager* card = countryInsideManager.get();
  FishingWorldMapManager* map = card ? card->fishingWorldMapManager.get() : nullptr;
  StartCoroutine(hub->LoadLocationScene(currentLocation->locationSceneName, map ? map->transform() : nullptr));
}

}  // namespace Ostrel::worldmap
