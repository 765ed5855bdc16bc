#pragma once
// The game's one wrapper of the advertising service. It keeps one interstitial and one rewarded advert
// loaded, shows an interstitial (after a 5 s countdown panel) when the player goes from one screen to
// another and 180 s of real time have passed since the last one, and pays a watched rewarded advert in
// silver coins. Ad-free accounts never load or see interstitials; rewarded adverts stay for everyone.
//
// A load that fails is asked for again after a delay that doubles with each failure in a row, up to five
// minutes, so neither kind stays empty for the rest of the run.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/RefField.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Template.h"
#include "engine/platform/Adverts.h"

namespace Ostrel::Admob {

class ViewAdPanel;

class Admob : public engine::SingleInstance<Admob> {
 public:
  static constexpr float kInterstitialGap = 180;  // seconds of real time
  static constexpr float kFirstRetryDelay = 15;
  static constexpr float kMaxRetryDelay = 300;

  static Admob* Instance() { return instance(); }

  ENGINE_TYPE_NAME("Admob")
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Deployment settings; the deployment's own when not authored.
  std::string _adUnitId_fullscreen_ad;
  std::string _adUnitId_fullscreen_ad_rewarded;
  std::shared_ptr<engine::Advert> _interstitialAd;
  std::shared_ptr<engine::Advert> _rewardedAd;
  engine::TemplateRef viewAdPanelTemplate;
  engine::Ref<ViewAdPanel> currentViewAdPanel;
  float adDelayTimer = kInterstitialGap;
  std::string lastAddectiveSceneName;
  // The advertising service; the engine's when not set (tests hand in their own).
  engine::Adverts* adverts = nullptr;

  void LoadInterstitialAd();
  void ShowInterstitialAd();
  void LoadRewardedAd();
  void ShowRewardedAd();
  void CreateAdPanel();
  // The interstitial pacing of one frame, from the hub's open screen and the frame's real time.
  void FullAdsController();
  void RegisterEventHandlers(const std::shared_ptr<engine::Advert>& advert);
  const std::shared_ptr<engine::Advert>& GetRewarded() const { return _rewardedAd; }
  bool IsRewardedReady() const { return _rewardedAd && _rewardedAd->CanShow(); }
  bool IsInterstitialReady() const { return _interstitialAd && _interstitialAd->CanShow(); }

  // One frame of the pacing: the timer runs down by `realDelta`; `openScreen` is the screen scene open on
  // top of the location, or nothing. True when the countdown panel is to be made now (the timer then
  // restarts, whether or not a panel can be made).
  bool PaceInterstitial(float realDelta, std::optional<std::string_view> openScreen);

  // Seconds before the next try after `failures` failed loads in a row (1 or more).
  static float RetryDelay(int failures);
  // The reward of a watched rewarded advert: silver coins and the reward notice.
  static void PayReward(const engine::AdvertReward& reward);

 private:
  struct KindState {
    int failures = 0;
    float retryIn = -1;     // seconds of real time until the next try; below 0: none waits
    uint64_t request = 0;   // the load that counts; answers to older ones are dropped
  };
  KindState& State(engine::Advert::Kind kind) { return kinds_[static_cast<int>(kind)]; }
  std::shared_ptr<engine::Advert>& Slot(engine::Advert::Kind kind);
  void Load(engine::Advert::Kind kind);
  void OnLoaded(engine::Advert::Kind kind, uint64_t request, std::shared_ptr<engine::Advert> advert,
                const engine::AdvertError* error);
  void RunRetries(float realDelta);
  static bool IsAdFree();

  KindState kinds_[2];
  bool initialised_ = false;
};

}  // namespace Ostrel::Admob
