// The advert manager and the reward buttons on the desktop stand-in of the advertising service (and, where
// an outcome the stand-in cannot give is wanted, on a service of the test's own): the interstitial pacing,
// loading and reloading, the reward paid once, the countdown panel, and the one-time rewards.
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Adverts.h"
#include "engine/platform/Device.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/MainScene.h"
#include "game/online/Admob.h"
#include "game/online/AdmobViewAdPanel.h"
#include "game/online/RewardButton.h"
#include "tests/game/core/SaveFixture.h"

namespace gamecoretest {
namespace {

using Ostrel::Admob::Admob;
using Ostrel::Admob::RewardButton;
using Ostrel::Admob::ViewAdPanel;
using Kind = engine::Advert::Kind;

// One frame of the pacing: real seconds since the last frame and the screen open on top (none: "").
struct Frame {
  float seconds;
  const char* screen;
};

class AdmobTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* m : {"Managers/StoreManager", "Managers/PlayerDataManager", "Managers/GameManager"})
      ASSERT_NE(GameCoreEngine::Make(m), nullptr) << m;
    // The records load in the first frame.
    env.Step();
    profile = PlayerDataManager::instance()->GetPlayerData();
    adverts = env.services.adverts;
  }
  // The manager from its template; it initialises the service and loads both kinds.
  Admob* MakeAdmob() {
    engine::GameObject* g = GameCoreEngine::Make("Managers/Admob");
    EXPECT_NE(g, nullptr);
    Admob* admob = g ? g->GetComponent<Admob>() : nullptr;
    // Initialised, then both loads answered, each a frame later.
    env.Frames(6);
    return admob;
  }
  // Real time passes in frames of a quarter second (a frame is at most a third of a second).
  void Wait(double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += 0.25) env.Step(0.25);
  }

  GameCoreEngine env;
  std::shared_ptr<PlayerData> profile;
  engine::DesktopAdverts* adverts = nullptr;
};

TEST_F(AdmobTest, TheInterstitialIsPacedByTheScreensAndTheClock) {
  struct Case {
    const char* what;
    std::vector<Frame> frames;
    std::vector<int> panelsAt;  // indexes of the frames in which the panel is due
  };
  const Case cases[] = {
      {"menu then shop after 200 s, another screen 10 s later",
       {{0, "Main Scene"}, {200, "Main Scene"}, {0.1f, "Shop"}, {10, "Market"}}, {2}},
      {"none in the first 180 s", {{0, "Main Scene"}, {100, "Shop"}, {79.5f, "Market"}, {1, "Main Scene"}}, {3}},
      {"the same screen again is no change",
       {{0, "Main Scene"}, {0.5f, nullptr}, {200, "Main Scene"}, {1, nullptr}, {1, "Main Scene"}, {1, "Shop"}}, {5}},
      {"at most one per 180 s", {{0, "A"}, {181, "B"}, {90, "A"}, {89, "B"}, {1, "A"}}, {1, 4}},
      {"the timer runs with no screen open", {{0, "A"}, {100, nullptr}, {81, nullptr}, {0, "B"}}, {3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Admob pacing;
    std::vector<int> due;
    for (size_t i = 0; i < c.frames.size(); ++i) {
      const Frame& f = c.frames[i];
      std::optional<std::string_view> screen;
      if (f.screen) screen = f.screen;
      if (pacing.PaceInterstitial(f.seconds, screen)) due.push_back(static_cast<int>(i));
    }
    EXPECT_EQ(due, c.panelsAt);
  }
}

TEST_F(AdmobTest, TheCountdownPanelShowsTheInterstitialAfterFiveSeconds) {
  Admob* admob = MakeAdmob();
  ASSERT_NE(admob, nullptr);
  ASSERT_TRUE(admob->IsInterstitialReady());
  engine::GameObject* canvas = engine::GameObject::Create("MenuCanvas");
  canvas->AddComponent<engine::ui::RectTransform>();
  canvas->AddComponent<engine::ui::Canvas>();
  canvas->AddComponent<AddectiveSceneCanvas>();
  engine::GameObject::Create("Other")->transform()->SetParent(canvas->transform(), false);
  admob->CreateAdPanel();
  ViewAdPanel* panel = admob->currentViewAdPanel.get();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->transform()->parent(), canvas->transform());
  EXPECT_EQ(panel->transform()->GetSiblingIndex(), 1) << "drawn over the screen";
  admob->CreateAdPanel();
  EXPECT_EQ(canvas->transform()->childCount(), 2) << "one panel at a time";
  env.Step(0.25);
  EXPECT_EQ(panel->loadingAdText->text(), GameManager::GetTranslateText("LOADING_AD") + " 5");
  Wait(2.25);
  EXPECT_EQ(panel->loadingAdText->text(), GameManager::GetTranslateText("LOADING_AD") + " 2") << "2.5 s left: halves to even";
  EXPECT_EQ(adverts->showing(), nullptr);
  Wait(3);
  EXPECT_FALSE(admob->currentViewAdPanel.get());
  ASSERT_NE(adverts->showing(), nullptr);
  EXPECT_EQ(adverts->showing()->advert->kind(), Kind::Interstitial);
  // Closed, it is loaded again.
  Wait(6);
  EXPECT_EQ(adverts->showing(), nullptr);
  Wait(0.5);
  EXPECT_TRUE(admob->IsInterstitialReady());
}

TEST_F(AdmobTest, AnInterstitialThatIsNotReadyMakesNoPanel) {
  adverts->script(Kind::Interstitial).loadFails = true;
  Admob* admob = MakeAdmob();
  ASSERT_FALSE(admob->IsInterstitialReady());
  engine::GameObject* canvas = engine::GameObject::Create("MenuCanvas");
  canvas->AddComponent<engine::ui::RectTransform>();
  canvas->AddComponent<AddectiveSceneCanvas>();
  admob->CreateAdPanel();
  EXPECT_FALSE(admob->currentViewAdPanel.get());
  LogCapture log;
  admob->ShowInterstitialAd();
  EXPECT_EQ(log.Count("Interstitial ad is not ready yet."), 1);
}

TEST_F(AdmobTest, AnAdFreeAccountLoadsNoInterstitialButWatchesRewardedAdverts) {
  profile->isNoAds = true;
  LogCapture log;
  Admob* admob = MakeAdmob();
  EXPECT_EQ(log.Count("Loading the interstitial ad."), 0);
  EXPECT_FALSE(admob->_interstitialAd);
  EXPECT_TRUE(admob->IsRewardedReady());
  float silver = profile->playerSilverCoins;
  admob->ShowRewardedAd();
  Wait(5.5);
  EXPECT_EQ(profile->playerSilverCoins, silver + 25);
}

// A load that fails is asked for again later, each time after a longer wait, up to five minutes; once one
// succeeds the waits start over.
TEST_F(AdmobTest, AFailedLoadIsTriedAgainWithAGrowingDelay) {
  const std::pair<int, float> delays[] = {{1, 15}, {2, 30}, {3, 60}, {4, 120}, {5, 240}, {6, 300}, {9, 300}};
  for (auto [failures, seconds] : delays) EXPECT_EQ(Admob::RetryDelay(failures), seconds) << failures;

  struct Case {
    Kind kind;
    const char* loading;
    const char* failed;
  };
  for (const Case& c : {Case{Kind::Rewarded, "Loading the rewarded ad.", "Rewarded ad failed to load an ad with error : No fill."},
                        Case{Kind::Interstitial, "Loading the interstitial ad.",
                             "interstitial ad failed to load an ad with error : No fill."}}) {
    SCOPED_TRACE(c.loading);
    if (Admob* old = Admob::Instance()) engine::DestroyImmediate(old->gameObject());
    adverts->script(Kind::Rewarded).loadFails = false;
    adverts->script(Kind::Interstitial).loadFails = false;
    adverts->script(c.kind).loadFails = true;
    LogCapture log;
    Admob* admob = MakeAdmob();
    auto ready = [&] { return c.kind == Kind::Rewarded ? admob->IsRewardedReady() : admob->IsInterstitialReady(); };
    EXPECT_EQ(log.Count(c.loading), 1);
    EXPECT_EQ(log.Count(c.failed), 1);
    Wait(14.5);
    EXPECT_EQ(log.Count(c.loading), 1);
    Wait(1);
    EXPECT_EQ(log.Count(c.loading), 2) << "after 15 s";
    Wait(29);
    EXPECT_EQ(log.Count(c.loading), 2);
    Wait(1.5);
    EXPECT_EQ(log.Count(c.loading), 3) << "after 30 s more";
    adverts->script(c.kind).loadFails = false;
    Wait(61);
    EXPECT_EQ(log.Count(c.loading), 4);
    EXPECT_TRUE(ready());
    EXPECT_EQ(log.Count(c.failed), 3);
  }
  // Seen and closed, the next one loads at once and the waits start over.
  Admob* admob = Admob::Instance();
  LogCapture log;
  admob->ShowInterstitialAd();
  Wait(6);
  EXPECT_EQ(log.Count("Loading the interstitial ad."), 1);
  EXPECT_TRUE(admob->IsInterstitialReady());
}

// A service of the test's: it reports a watched advert's reward twice, as a faulty service could.
class TwiceRewardingAdverts : public engine::Adverts {
 public:
  class Ad : public engine::Advert {
   public:
    Kind kind() const override { return kind_; }
    const std::string& unitId() const override { return unit_; }
    std::string responseInfo() const override { return "test"; }
    bool CanShow() const override { return !shown; }
    void Destroy() override {}
    Kind kind_ = Kind::Rewarded;
    std::string unit_ = "unit";
    bool shown = false;
  };
  void Initialize(InitCallback done) override { done(); }
  bool initialized() const override { return true; }
  void Load(Kind kind, std::string_view, LoadCallback done) override {
    auto ad = std::make_shared<Ad>();
    ad->kind_ = kind;
    done(ad, nullptr);
  }
  void Show(const std::shared_ptr<engine::Advert>& advert, RewardCallback onReward) override {
    static_cast<Ad*>(advert.get())->shown = true;
    if (onReward) {
      onReward({"Silver", 25});
      onReward({"Silver", 25});
    }
  }
};

TEST_F(AdmobTest, AWatchedAdvertPaysItsRewardOnce) {
  TwiceRewardingAdverts service;
  engine::GameObject* g = engine::GameObject::Create("Admob");
  g->SetActive(false);
  Admob* admob = g->AddComponent<Admob>();
  admob->adverts = &service;
  g->SetActive(true);
  env.Step();
  ASSERT_TRUE(admob->IsRewardedReady());
  profile->playerSilverCoins = 10;
  GameManager* hub = GameManager::Instance();
  hub->quickMessageStack.clear();
  admob->ShowRewardedAd();
  EXPECT_EQ(profile->playerSilverCoins, 35);
  ASSERT_EQ(hub->quickMessageStack.size(), 1u);
  EXPECT_EQ(hub->quickMessageStack[0].styleIndex, 13);
  EXPECT_EQ(hub->quickMessageStack[0].contentText,
            GameManager::ReplacePlaceholder(GameManager::GetTranslateText("REWARD_SILVER_COINS"), "<amount>", "25"));
  EXPECT_NE(hub->quickMessageStack[0].contentText.find("25"), std::string::npos);
  // Pressing again while it shows, or once it is used, pays nothing more.
  admob->ShowRewardedAd();
  EXPECT_EQ(profile->playerSilverCoins, 35);
}

TEST_F(AdmobTest, TheRewardButtonsShowWhileTheirRewardCanBeHadAndPayOnce) {
  Admob* admob = MakeAdmob();
  engine::GameObject* buttons = GameCoreEngine::Make("UI/Rewards/RewardButtons");
  ASSERT_NE(buttons, nullptr);
  auto container = [&](const char* name) { return buttons->transform()->Find(std::string(name) + "/Button")->gameObject(); };
  auto press = [&](const char* name) { buttons->transform()->Find(name)->gameObject()->GetComponent<RewardButton>()->PressButton(); };
  env.Step();
  for (const char* name : {"WatchAdvert", "SocialPage", "RateGame"}) EXPECT_TRUE(container(name)->activeSelf()) << name;

  auto& device = dynamic_cast<engine::HeadlessDeviceBackend&>(env.services.device->backend());
  profile->playerSilverCoins = 0;
  press("RateGame");
  press("RateGame");
  env.Step();
  EXPECT_EQ(profile->playerSilverCoins, 50);
  EXPECT_TRUE(profile->isAppRate);
  EXPECT_EQ(device.openedUrls, std::vector<std::string>{env.services.deployment->storeListingUrl()});
  EXPECT_FALSE(container("RateGame")->activeSelf());
  press("SocialPage");
  env.Step();
  EXPECT_EQ(profile->playerSilverCoins, 100);
  EXPECT_EQ(device.openedUrls.back(), env.services.deployment->socialPageUrl());
  EXPECT_FALSE(container("SocialPage")->activeSelf());

  // The advert button hides while its advert shows and comes back with the next one.
  press("WatchAdvert");
  env.Step();
  EXPECT_FALSE(container("WatchAdvert")->activeSelf());
  Wait(5.5);
  EXPECT_EQ(profile->playerSilverCoins, 125);
  Wait(1);
  EXPECT_TRUE(admob->IsRewardedReady());
  EXPECT_TRUE(container("WatchAdvert")->activeSelf());
}

}  // namespace
}  // namespace gamecoretest
