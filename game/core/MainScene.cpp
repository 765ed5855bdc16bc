/*
 * Fills in and serves the menu screen that stands over a fishing location. Awake ties message
 * names to methods; Start then launches a coroutine that asks the server for the player's messages
 * and shows the country and location the hub holds. The button handlers keep no state of their
 * own: they toggle the settings container, hand a scene change to the hub or open a link. Hub,
 * profile and interface references can each be absent, and the method concerned then does less or
 * nothing.
 */
#include "game/core/MainScene.h"

#include "engine/core/EngineAccess.h"
#include "engine/core/Log.h"
#include "engine/platform/Deployment.h"
#include "engine/platform/Device.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerData.h"
#include "game/core/PlayerDataManager.h"

using engine::Field;

void MainScene::Visit(engine::FieldVisitor& v) {
  Field(v, "resumeGameButton", resumeGameButton);
  Field(v, "settingsContainer", settingsContainer);
  Field(v, "locationNameText", locationNameText);
  Field(v, "countryNameText", countryNameText);
  Field(v, "locationImage", locationImage);
  Field(v, "countryImage", countryImage);
  Field(v, "locationDescriptionText", locationDescriptionText);
}

void MainScene::Awake() {
  RegisterHandler("SettingsButton", [this] { SettingsButton(); });
  RegisterHandler("CloseSettings", [this] { CloseSettings(); });
  RegisterHandler("ResumeGame", [this] { ResumeGame(); });
  RegisterHandler("LoadAddectiveScene", [this](const engine::MessageArg& a) { LoadAddectiveScene(a.stringParameter); });
  RegisterHandler("ShowPrivatePolicy", [this] { ShowPrivatePolicy(); });
  RegisterHandler("ResumeButtonController", [this] { ResumeButtonController(); });
}

void MainScene::Start() {
  StartCoroutine(AskForPlayerMessages());
  ShowLocation();
}

engine::Coroutine MainScene::AskForPlayerMessages() {
  // The answer's notices (a prize to collect) belong on the menu: ask once the menu's canvas is the one
  // pop-ups go to, not while the location's is still showing as the menu comes in.
  engine::Scene* mine = gameObject()->scene();
  // A missing hub ends the wait at once, while a hub without a canvas keeps it going until one in
  // this scene is reported.
  co_await engine::WaitUntil{[mine] {
    GameManager* hub = GameManager::Instance();
    engine::Transform* canvas = hub ? hub->GetCanvasTransform() : nullptr;
    return !hub || (canvas && canvas->gameObject()->scene() == mine);
  }};
  // Fetched anew, because the wait also ends when there is no hub.
  if (GameManager* hub = GameManager::Instance())
    if (ServerLink* server = hub->GetServer()) server->GetPlayerMessagesSystem();
}

// Reads the scene and country that MapManager::Start stored in the hub, so the texts describe the
// location underneath and not the menu's own scene.
void MainScene::ShowLocation() {
  GameManager* hub = GameManager::Instance();
  if (!hub) return;
  const FishingCountry& country = hub->currentCountry;
  const FishingCountry::Location* location =
      country.LocationAt(country.GetLocationIndexBySceneName(hub->currentScene.name()));
  if (auto* t = countryNameText.get()) t->SetText(country.GetTranslateName());
  if (auto* flag = countryImage.get()) {
    flag->gameObject()->SetActive(!country.countryImage.empty());
    flag->SetSprite(country.countryImage);
  }
  // The country's name and flag are already set here; a scene that matches no location leaves only
  // the location's own fields untouched.
  if (!location) return;
  if (auto* t = locationNameText.get()) t->SetText(location->name);
  if (auto* image = locationImage.get()) image->SetSprite(location->locationImage);
  if (auto* t = locationDescriptionText.get(); t && !location->descriptionLanguageKey.empty())
    t->SetText(GameText::GetTranslateText(location->descriptionLanguageKey));
}

void MainScene::SettingsButton() {
  if (engine::GameObject* container = settingsContainer.get()) container->SetActive(true);
}

void MainScene::CloseSettings() {
  if (engine::GameObject* container = settingsContainer.get()) container->SetActive(false);
}

void MainScene::ResumeGame() {
  if (GameManager* hub = GameManager::Instance()) hub->UnloadAddectiveScene();
}

void MainScene::LoadAddectiveScene(const std::string& sceneName) {
  if (GameManager* hub = GameManager::Instance()) hub->SwitchScene(sceneName);
}

bool MainScene::ShowPrivatePolicy() {
  auto* deployment = engine::Service<engine::Deployment>();
  auto* device = engine::Service<engine::Device>();
  // A missing service is treated like an empty link: nothing opens and the caller gets false.
  if (!deployment || !device || deployment->privacyPolicyUrl().empty()) {
    engine::Log::Warn("no privacy-policy link is set for this deployment");
    return false;
  }
  return device->OpenUrl(deployment->privacyPolicyUrl());
}

// Without a button or a loaded profile the button stays as it is. The stored scene name decides
// the rest: once MessageBox has cleared it for a game reset, the next call hides the button.
void MainScene::ResumeButtonController() {
  engine::GameObject* button = resumeGameButton.get();
  PlayerDataManager* records = PlayerDataManager::instance();
  auto profile = records ? records->GetPlayerData() : nullptr;
  if (!button || !profile) return;
  bool show = !profile->lastPlayingSceneName.empty();
  if (button->activeSelf() != show) button->SetActive(show);
}
