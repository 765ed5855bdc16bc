#include "game/core/StartScene.h"

#include <algorithm>

#include "engine/core/EngineAccess.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/core/GameContent.h"
#include "game/core/PlayerData.h"
#include "game/core/PlayerDataManager.h"

using engine::Field;

namespace {

// How long an intro may run past its own length before it counts as stuck, and how long one of unknown
// length may run at all.
constexpr double kIntroOverrun = 2.0;
constexpr double kIntroUnknownLength = 30.0;

std::shared_ptr<PlayerData> Profile() {
  if (PlayerDataManager* records = PlayerDataManager::instance())
    if (auto profile = records->GetPlayerData()) return profile;
  return GameContent::Get().profile;
}

// The hub's world when it is there (after a return to the start), else the authored one it is made from.
const std::vector<FishingCountry>& World() {
  if (GameManager* hub = GameManager::Instance()) return hub->gameFishingCountries;
  return GameContent::Get().fishingCountries;
}

}  // namespace

void StartScene::Visit(engine::FieldVisitor& v) {
  Field(v, "videoPlayer", videoPlayer);
  Field(v, "loadingProgressImage", loadingProgressImage);
  Field(v, "gameArtLoading", gameArtLoading);
  Field(v, "gpgsContainer", gpgsContainer);
}

std::string StartScene::FirstLocation(const std::string& lastPlayingSceneName) {
  if (lastPlayingSceneName.empty()) return kHomeLocationScene;
  const auto& world = World();
  bool located = std::any_of(world.begin(), world.end(), [&](const FishingCountry& c) {
    return c.GetLocationIndexBySceneName(lastPlayingSceneName) != -1;
  });
  if (located && engine::Scenes().Exists(lastPlayingSceneName)) return lastPlayingSceneName;
  engine::Log::Warn("last location \"{}\" is not a location of the world; {} is loaded instead", lastPlayingSceneName,
                    kHomeLocationScene);
  return kHomeLocationScene;
}

void StartScene::Start() {
  engine::Time::SetTimeScale(1);
  if (engine::GameObject* container = gpgsContainer.get()) container->SetActive(false);
  if (engine::GameObject* art = gameArtLoading.get()) art->SetActive(false);
  engine::render::video::VideoPlayer* player = videoPlayer.get();
  if (!player) {
    engine::Log::Warn("start scene has no intro player; the start goes on without the intro");
    OnVideoEnd();
    return;
  }
  engine::Ref<StartScene> self = this;
  player->onEnd = [self](engine::render::video::VideoPlayer&) {
    if (StartScene* s = self.get()) s->OnVideoEnd();
  };
  // A clip that cannot play ends inside Play, through the handler just set.
  if (!player->isPlaying()) player->Play();
}

void StartScene::OnVideoEnd() {
  if (isVideoDone) return;
  if (engine::render::video::VideoPlayer* player = videoPlayer.get()) {
    player->onEnd = nullptr;
    // Authored on an object of its own; should it share the start's, only the player goes.
    if (player->gameObject() == gameObject()) player->SetEnabled(false);
    else player->gameObject()->SetActive(false);
  }
  isVideoDone = true;
}

void StartScene::WatchVideo() {
  engine::render::video::VideoPlayer* player = videoPlayer.get();
  if (!player || !player->isActiveAndEnabled() || !player->isPlaying()) {
    engine::Log::Warn("the intro stopped without reaching its end; the start goes on");
    OnVideoEnd();
    return;
  }
  // Timed here, not by the player: its own time goes back to 0 each time a looping clip starts over.
  introTime_ += engine::Time::unscaledDeltaTime();
  double limit = player->length() > 0 ? player->length() + kIntroOverrun : kIntroUnknownLength;
  if (introTime_ > limit) {
    engine::Log::Warn("the intro ran {:.1f} s past its end; it is stopped", introTime_ - player->length());
    player->Stop();
    OnVideoEnd();
  }
}

void StartScene::Update() {
  if (!isVideoDone) {
    WatchVideo();
    return;
  }
  if (loading_) return;
  if (engine::GameObject* container = gpgsContainer.get(); container && !container->activeSelf())
    container->SetActive(true);
  auto profile = Profile();
  if (!profile || profile->loginType == PlayerData::LoginType::None) return;
  engine::Log::Info("Loading MainScene");
  StartCoroutine(StartLoad());
}

engine::Coroutine StartScene::StartLoad() {
  loading_ = true;
  if (engine::GameObject* art = gameArtLoading.get()) art->SetActive(true);
  co_await engine::WaitForSecondsRealtime{1};
  auto profile = Profile();
  std::string sceneName = FirstLocation(profile ? profile->lastPlayingSceneName : std::string());
  co_await engine::NextFrame{};
  engine::Ref<StartScene> self = this;
  bool started = false;
  // Made before it is awaited: callables built inside a co_await expression are not safe with our compiler.
  engine::Coroutine load = GameManager::LoadSingleSceneHeld(
      sceneName,
      [self](float progress) {
        if (StartScene* s = self.get())
          if (engine::ui::Image* bar = s->loadingProgressImage.get()) bar->SetFillAmount(progress);
      },
      {}, started);
  co_await load;
  // Home itself is missing from this build: nothing can be played, but the art says what happens.
  if (!started) engine::Log::Error("the first location \"{}\" cannot be loaded", sceneName);
}
