// The hub's scene flow: screens opened on top of the location, switched and closed, the game clock that
// they stop and restart, and the location-loading sequence with its panel.
#include "engine/core/EngineAccess.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "game/core/GameManager.h"
#include "game/core/LoadingLocationScenePanel.h"
#include "game/core/PlayerData.h"

namespace {
engine::SceneManager& Scenes() { return engine::Scenes(); }
}  // namespace

bool GameManager::RefuseWhileBusy(std::string_view operation, const std::string& sceneName) const {
  if (!IsSceneOperationUnderWay()) return false;
  engine::Log::Info("{} \"{}\" ignored: another scene operation is under way", operation, sceneName);
  return true;
}

void GameManager::LoadScene(const std::string& sceneName) {
  if (RefuseWhileBusy("LoadScene", sceneName)) return;
  // Callers that want another screen switch to it.
  if (addectiveScene.IsValid()) return;
  StartCoroutine(OpenScreen(sceneName));
}

void GameManager::SwitchScene(const std::string& sceneName) {
  if (RefuseWhileBusy("SwitchScene", sceneName)) return;
  if (!addectiveScene.IsValid()) {
    LoadScene(sceneName);
    return;
  }
  StartCoroutine(CloseScreen(sceneName));
}

void GameManager::UnloadAddectiveScene() {
  if (RefuseWhileBusy("UnloadAddectiveScene", addectiveScene.name())) return;
  if (!addectiveScene.IsValid()) return;
  StartCoroutine(CloseScreen({}));
}

engine::Coroutine GameManager::OpenScreen(std::string sceneName) {
  OperationHold hold(this, &GameManager::screenOperation_);
  bool opened = false;
  co_await LoadScreen(sceneName, opened);
}

engine::Coroutine GameManager::LoadScreen(std::string sceneName, bool& opened) {
  opened = false;
  auto op = Scenes().LoadSceneAsync(sceneName, engine::LoadSceneMode::Additive);
  if (!op) co_return;  // the scene manager has said why
  while (!op->isDone()) co_await engine::NextFrame{};
  if (op->failed() || !op->scene().IsValid()) {
    engine::Log::Error("screen \"{}\" could not be opened", sceneName);
    co_return;
  }
  engine::Log::Info("Scene loaded");
  addectiveScene = op->scene();
  engine::Time::SetTimeScale(0);
  opened = true;
}

engine::Coroutine GameManager::CloseScreen(std::string thenOpen) {
  OperationHold hold(this, &GameManager::screenOperation_);
  auto op = Scenes().UnloadSceneAsync(addectiveScene);
  if (!op) {
    engine::Log::Error("screen \"{}\" could not be closed", addectiveScene.name());
    co_return;
  }
  while (!op->isDone()) co_await engine::NextFrame{};
  engine::Log::Info("Scene unloaded");
  if (thenOpen.empty()) {
    ResumeLocation();
    co_return;
  }
  bool opened = false;
  co_await LoadScreen(thenOpen, opened);
  // A screen that cannot open must not leave the player on a stopped location with nothing on top.
  if (!opened) ResumeLocation();
}

void GameManager::ResumeLocation() {
  Scenes().SetActiveScene(currentScene);
  engine::Time::SetTimeScale(1);
}

LoadingLocationScenePanel* GameManager::CreateLoadingScenePanel(engine::Transform* canvasTransform) {
  if (!canvasTransform)
    if (auto* ui = engine::ui::UiSystem::current())
      if (engine::ui::Canvas* canvas = ui->ActiveCanvas()) canvasTransform = canvas->transform();
  const engine::Template* t = loadingPanelTemplate.Get();
  if (!t || !canvasTransform) {
    engine::Log::Error("loading panel not shown: {}", t ? "no canvas to show it on" : "no template \"" + loadingPanelTemplate.name + "\"");
    return nullptr;
  }
  engine::GameObject* g = engine::Instantiate(*t, canvasTransform);
  auto* panel = g ? g->GetComponent<LoadingLocationScenePanel>() : nullptr;
  if (!panel) {
    engine::Log::Error("loading panel template \"{}\" has no LoadingLocationScenePanel", loadingPanelTemplate.name);
    if (g) engine::Destroy(g);
  }
  return panel;
}

engine::Coroutine GameManager::LoadLocationScene(std::string sceneName, engine::Ref<engine::Transform> canvasTransform) {
  // Two taps on a location card start one load.
  if (locationLoad_) {
    engine::Log::Info("LoadLocationScene \"{}\" ignored: a location is already loading", sceneName);
    co_return;
  }
  engine::Ref<GameManager> hub = this;
  OperationHold hold(this, &GameManager::locationLoad_);
  co_await engine::NextFrame{};
  // A screen that is opening or closing finishes first; the single load then replaces it.
  co_await engine::WaitUntil{[hub] { return !hub.get() || !hub->screenOperation_; }};
  if (!hub.get()) co_return;

  engine::Log::Info("Start location show loading panel: {}", sceneName);
  engine::Ref<LoadingLocationScenePanel> panel = hub->CreateLoadingScenePanel(canvasTransform.get());
  if (const FishingCountry* country = hub->GetFishingCountryBySceneName(sceneName); country && panel.get())
    panel->Setup(*country, country->GetLocationIndexBySceneName(sceneName));
  co_await engine::WaitForSecondsRealtime{2};

  bool started = false;
  // Made before it is awaited: callables built inside a co_await expression are not safe with our compiler.
  engine::Coroutine load = LoadSingleSceneHeld(
      sceneName,
      [panel](float progress) {
        if (auto* p = panel.get()) p->SetProgressBar(progress);
      },
      [hub, sceneName] {
        if (GameManager* h = hub.get(); h && h->playerData) h->playerData->lastPlayingSceneName = sceneName;
        engine::Time::SetTimeScale(1);
      },
      started);
  co_await load;
  // The panel would cover the screen for good.
  if (!started)
    if (auto* p = panel.get()) engine::Destroy(p->gameObject());
}

engine::Coroutine GameManager::LoadSingleSceneHeld(std::string sceneName, std::function<void(float)> progress,
                                                   std::function<void()> activating, bool& started) {
  started = false;
  auto op = Scenes().LoadSceneAsync(sceneName, engine::LoadSceneMode::Single);
  if (!op) co_return;
  started = true;
  op->allowSceneActivation = false;
  while (!op->isDone()) {
    if (progress) progress(op->progress());
    if (op->progress() >= 0.9f && !op->allowSceneActivation) {
      op->allowSceneActivation = true;
      if (activating) activating();
    }
    co_await engine::NextFrame{};
  }
}
