/*
 * Keeps an interstitial and a rewarded advert loaded, shows them and pays the reward. Start
 * initialises the service, whose callback begins both loads; OnLoaded files each answer in its
 * slot, and closing an advert or failing to show it begins the next load. Update runs the
 * countdown to retries after failed loads and the pacing that opens a panel when the player
 * changes screens. Callbacks that use this object hold a Ref and test it, since they can arrive
 * after it is gone.
 */
#include "game/online/Admob.h"

#include <algorithm>
#include <cmath>

#include "engine/core/EngineAccess.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Deployment.h"
#include "engine/platform/Format.h"
#include "game/core/GameManager.h"
#include "game/core/MainScene.h"
#include "game/core/PlayerData.h"
#include "game/core/PlayerDataManager.h"
#include "game/online/AdmobViewAdPanel.h"

using engine::Advert;
using engine::Field;
using Kind = engine::Advert::Kind;

namespace Ostrel::Admob {

namespace {

// The texts of each kind's log lines.
struct KindTexts {
  const char* loading;
  const char* failedToLoad;
  const char* loaded;
};
const KindTexts& TextsOf(Kind kind) {
  static const KindTexts interstitial{"Loading the interstitial ad.",
                                      "interstitial ad failed to load an ad with error : ",
                                      "Interstitial ad loaded with response : "};
  static const KindTexts rewarded{"Loading the rewarded ad.", "Rewarded ad failed to load an ad with error : ",
                                  "Rewarded ad loaded with response : "};
  return kind == Kind::Interstitial ? interstitial : rewarded;
}

}  // namespace

void Admob::Visit(engine::FieldVisitor& v) {
  Field(v, "_adUnitId_fullscreen_ad", _adUnitId_fullscreen_ad);
  Field(v, "_adUnitId_fullscreen_ad_rewarded", _adUnitId_fullscreen_ad_rewarded);
  Field(v, "viewAdPanelTemplate", viewAdPanelTemplate);
}

void Admob::Awake() {
  // When registration is refused the object is neither kept across scene loads nor given unit ids.
  if (!RegisterInstance()) return;
  engine::DontDestroyOnLoad(gameObject());
  if (auto* deployment = engine::Service<engine::Deployment>()) {
    // An id set on the component wins; the deployment fills only the blanks.
    if (_adUnitId_fullscreen_ad.empty()) _adUnitId_fullscreen_ad = deployment->interstitialUnitId();
    if (_adUnitId_fullscreen_ad_rewarded.empty()) _adUnitId_fullscreen_ad_rewarded = deployment->rewardedUnitId();
  }
}

void Admob::Start() {
  // A service assigned before Start is kept, and the shared one is looked up only when there is
  // none.
  if (!adverts) adverts = engine::Service<engine::Adverts>();
  if (!adverts) {
    engine::Log::Error("no advertising service: no adverts this run");
    return;
  }
  adverts->Initialize([self = engine::Ref<Admob>(this)] {
    Admob* admob = self.get();
    if (!admob) return;
    admob->initialised_ = true;
    admob->LoadInterstitialAd();
    admob->LoadRewardedAd();
  });
}

void Admob::OnDestroy() {
  SingleInstance::OnDestroy();
  for (auto* slot : {&_interstitialAd, &_rewardedAd})
    if (*slot) (*slot)->Destroy();
}

void Admob::Update() {
  // Unscaled time keeps the retries and the pacing at real speed while the game is slowed or
  // paused.
  float realDelta = engine::Time::unscaledDeltaTime();
  RunRetries(realDelta);
  FullAdsController();
}

// Without a loaded profile the answer is false, so interstitials are treated as allowed until a
// profile says otherwise.
bool Admob::IsAdFree() {
  PlayerDataManager* records = PlayerDataManager::instance();
  PlayerData* profile = records ? records->GetPlayerData().get() : nullptr;
  return profile && profile->isNoAds;
}

// Returns a reference so that OnLoaded can store the new advert through it.
std::shared_ptr<Advert>& Admob::Slot(Kind kind) { return kind == Kind::Interstitial ? _interstitialAd : _rewardedAd; }

// ---------------------------------------------------------------------------------------------------------
// Loading

float Admob::RetryDelay(int failures) {
  float delay = kFirstRetryDelay;
  for (int i = 1; i < failures && delay < kMaxRetryDelay; ++i) delay *= 2;
  return std::min(delay, kMaxRetryDelay);
}

// The old advert goes before the ad-free test, so a player who has since become ad-free loses the
// loaded one and no other is fetched.
void Admob::LoadInterstitialAd() {
  if (_interstitialAd) {
    _interstitialAd->Destroy();
    _interstitialAd.reset();
  }
  if (IsAdFree()) return;
  Load(Kind::Interstitial);
}

// The ad-free flag is not consulted here: rewarded adverts load for such players too.
void Admob::LoadRewardedAd() {
  if (_rewardedAd) {
    _rewardedAd->Destroy();
    _rewardedAd.reset();
  }
  Load(Kind::Rewarded);
}

void Admob::Load(Kind kind) {
  if (!adverts) return;
  KindState& state = State(kind);
  // Cancels a waiting retry, which would otherwise start another load on top of this one.
  state.retryIn = -1;
  // Numbers the load so that OnLoaded can tell a late answer. With loads 4 and 5 under way, the
  // answer to 4 is destroyed whichever comes first.
  uint64_t request = ++state.request;
  engine::Log::Info("{}", TextsOf(kind).loading);
  const std::string& unit = kind == Kind::Interstitial ? _adUnitId_fullscreen_ad : _adUnitId_fullscreen_ad_rewarded;
  adverts->Load(kind, unit, [self = engine::Ref<Admob>(this), kind, request](std::shared_ptr<Advert> advert,
                                                                              const engine::AdvertError* error) {
    // If this object has gone meanwhile nobody would own the advert, so it is destroyed on
    // arrival.
    if (Admob* admob = self.get()) admob->OnLoaded(kind, request, std::move(advert), error);
    else if (advert) advert->Destroy();
  });
}

void Admob::OnLoaded(Kind kind, uint64_t request, std::shared_ptr<Advert> advert, const engine::AdvertError* error) {
  KindState& state = State(kind);
  if (request != state.request) {
    // A newer load was asked for meanwhile; its answer is the one kept.
    if (advert) advert->Destroy();
    return;
  }
  // An error counts as a failure even when an advert comes with it. Only a successful load sets
  // the failure count back to 0, so the wait grows over failures in a row.
  if (!advert || error) {
    engine::Log::Error("{}{}", TextsOf(kind).failedToLoad, error ? error->message : std::string("no advert"));
    ++state.failures;
    state.retryIn = RetryDelay(state.failures);
    return;
  }
  state.failures = 0;
  engine::Log::Info("{}{}", TextsOf(kind).loaded, advert->responseInfo());
  Slot(kind) = advert;
  RegisterEventHandlers(advert);
}

// A negative retryIn means that no retry is waiting. Each kind counts down by itself, so a failing
// interstitial does not delay the rewarded advert.
void Admob::RunRetries(float realDelta) {
  if (!initialised_) return;
  for (Kind kind : {Kind::Interstitial, Kind::Rewarded}) {
    KindState& state = State(kind);
    if (state.retryIn < 0) continue;
    state.retryIn = std::max(0.0f, state.retryIn - realDelta);
    if (state.retryIn > 0) continue;
    // Cleared here and not only in Load, because LoadInterstitialAd returns before reaching Load
    // for an ad-free profile and the retry would then come up again every frame.
    state.retryIn = -1;
    if (kind == Kind::Interstitial) LoadInterstitialAd();
    else LoadRewardedAd();
  }
}

// The closed and failedToShow handlers of both kinds start the next load, which keeps the slot
// supplied after each showing. The other rewarded events are only logged, and paid reports advert
// revenue, not the player's reward.
void Admob::RegisterEventHandlers(const std::shared_ptr<Advert>& advert) {
  if (!advert) return;
  engine::Ref<Admob> self(this);
  engine::AdvertEvents& events = advert->events;
  if (advert->kind() == Kind::Interstitial) {
    events.closed = [self] {
      engine::Log::Info("Interstitial ad full screen content closed.");
      if (Admob* admob = self.get()) admob->LoadInterstitialAd();
    };
    events.failedToShow = [self](const engine::AdvertError& error) {
      engine::Log::Error("Interstitial ad failed to open full screen content with error : {}", error.message);
      if (Admob* admob = self.get()) admob->LoadInterstitialAd();
    };
    return;
  }
  events.paid = [](const engine::AdvertValue& value) {
    engine::Log::Info("Rewarded ad paid {} {}.", value.valueMicros, value.currencyCode);
  };
  events.impression = [] { engine::Log::Info("Rewarded ad recorded an impression."); };
  events.clicked = [] { engine::Log::Info("Rewarded ad was clicked."); };
  events.opened = [] { engine::Log::Info("Rewarded ad full screen content opened."); };
  events.closed = [self] {
    engine::Log::Info("Rewarded ad full screen content closed.");
    if (Admob* admob = self.get()) admob->LoadRewardedAd();
  };
  events.failedToShow = [self](const engine::AdvertError& error) {
    engine::Log::Error("Rewarded ad failed to open full screen content with error : {}", error.message);
    if (Admob* admob = self.get()) admob->LoadRewardedAd();
  };
}

// ---------------------------------------------------------------------------------------------------------
// Showing

void Admob::ShowInterstitialAd() {
  if (!adverts || !IsInterstitialReady()) {
    engine::Log::Error("Interstitial ad is not ready yet.");
    return;
  }
  engine::Log::Info("Showing interstitial ad.");
  adverts->Show(_interstitialAd);
}

void Admob::ShowRewardedAd() {
  if (!adverts || !IsRewardedReady()) return;
  // One reward per watched advert, however often the service reports it.
  auto paid = std::make_shared<bool>(false);
  // The callback can run after this method has returned, so the flag lives on the heap and copies
  // of the callback share it.
  adverts->Show(_rewardedAd, [paid](const engine::AdvertReward& reward) {
    if (*paid) {
      engine::Log::Warn("the rewarded advert reported its reward again; it was paid once");
      return;
    }
    *paid = true;
    PayReward(reward);
  });
}

// Credits silver coins whatever reward.type says; the type goes only to the log.
void Admob::PayReward(const engine::AdvertReward& reward) {
  std::string amount = engine::Format::General(reward.amount);
  engine::Log::Info("Rewarded ad rewarded the user. Type: {}, amount: {}.", reward.type, amount);
  PlayerDataManager* records = PlayerDataManager::instance();
  if (PlayerData* profile = records ? records->GetPlayerData().get() : nullptr)
    profile->AddSubPlayerCoins(GameManager::CoinsType::Silver, static_cast<float>(reward.amount));
  if (GameManager* hub = GameManager::Instance())
    hub->AddQuickMessage(13, GameManager::ReplacePlaceholder(GameManager::GetTranslateText("REWARD_SILVER_COINS"),
                                                             "<amount>", amount));
}

// ---------------------------------------------------------------------------------------------------------
// Interstitial pacing

bool Admob::PaceInterstitial(float realDelta, std::optional<std::string_view> openScreen) {
  adDelayTimer = std::max(0.0f, adDelayTimer - realDelta);
  if (!openScreen) return false;
  if (lastAddectiveSceneName.empty()) {
    lastAddectiveSceneName = std::string(*openScreen);
    return false;
  }
  // Opening the same screen again is no change; the remembered name is never cleared.
  if (*openScreen == lastAddectiveSceneName) return false;
  lastAddectiveSceneName = std::string(*openScreen);
  if (adDelayTimer > 0) return false;
  // The gap restarts as soon as an advert is called due, whether or not CreateAdPanel then has one
  // to show.
  adDelayTimer = kInterstitialGap;
  return true;
}

void Admob::FullAdsController() {
  GameManager* hub = GameManager::Instance();
  // Returning here also stops the gap timer, which runs only inside PaceInterstitial.
  if (!hub || !PlayerDataManager::instance() || IsAdFree()) return;
  std::optional<std::string_view> openScreen;
  // Declared outside the block because openScreen is only a view of this string, which has to last
  // until PaceInterstitial has copied it.
  std::string name;
  if (hub->addectiveScene.IsValid()) {
    name = hub->addectiveScene.name();
    openScreen = name;
  }
  if (PaceInterstitial(engine::Time::unscaledDeltaTime(), openScreen)) CreateAdPanel();
}

void Admob::CreateAdPanel() {
  // At most one panel is open at a time, and none is made without a loaded interstitial behind it.
  if (currentViewAdPanel.get() || !IsInterstitialReady()) return;
  auto* canvas = engine::FindObjectOfType<AddectiveSceneCanvas>();
  const engine::Template* panelTemplate = viewAdPanelTemplate.Get();
  if (!canvas || !panelTemplate) return;
  engine::GameObject* made = engine::Instantiate(*panelTemplate, canvas->transform());
  if (!made) return;
  // As the last sibling the panel is drawn over the rest of the canvas.
  made->transform()->SetAsLastSibling();
  currentViewAdPanel = made->GetComponent<ViewAdPanel>();
}

}  // namespace Ostrel::Admob
