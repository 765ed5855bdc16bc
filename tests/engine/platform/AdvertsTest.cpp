#include "engine/platform/Adverts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/MainThreadQueue.h"

namespace {

using engine::Advert;
using engine::AdvertError;
using engine::DesktopAdverts;
using Kind = engine::Advert::Kind;

// Records what a panel would draw.
struct FakePanel final : engine::AdvertPanelView {
  // Borrowed from the fixture, which writes its own entries to the same list.
  std::vector<std::string>* log;
  explicit FakePanel(std::vector<std::string>* l) : log(l) {}
  void Open(Kind kind, const std::string& unitId) override {
    log->push_back(std::string("panel open ") + (kind == Kind::Rewarded ? "rewarded " : "interstitial ") + unitId);
  }
  void Countdown(int secondsLeft, bool closeAvailable) override {
    log->push_back("panel " + std::to_string(secondsLeft) + (closeAvailable ? " close" : ""));
  }
  void Close() override { log->push_back("panel closed"); }
};

struct AdvertsTest : ::testing::Test {
  void SetUp() override {
    engine::Log::SetQuiet(true);
    adverts.AttachPanel(std::make_unique<FakePanel>(&log));
  }
  // One frame as the engine runs it: results queued last frame, then the stand-in's clock.
  void Frame(double seconds = 0.25) {
    // The clock moves first so that Tick sees the new time. The queue runs before Tick, so a
    // result that Tick adds waits for the next frame. This is why the helpers below run two frames
    // before they look at an outcome.
    clock.Advance(seconds);
    queue.RunPending();
    adverts.Tick(clock.Seconds());
  }
  void Frames(int n, double seconds = 0.25) {
    for (int i = 0; i < n; ++i) Frame(seconds);
  }
  // Loads an advert and returns it, or null after logging the error message. The callback writes
  // to a local variable, so the load must answer within the two frames run here. A test with a
  // longer load time calls Load itself.
  std::shared_ptr<Advert> Loaded(Kind kind, const char* unit) {
    std::shared_ptr<Advert> got;
    adverts.Load(kind, unit, [&](std::shared_ptr<Advert> a, const AdvertError* e) {
      if (e) log.push_back("load failed: " + e->message);
      got = std::move(a);
    });
    Frames(2);
    return got;
  }
  void Watch(const std::shared_ptr<Advert>& advert) {
    advert->events.opened = [this] { log.push_back("opened"); };
    advert->events.impression = [this] { log.push_back("impression"); };
    advert->events.closed = [this] { log.push_back("closed"); };
    advert->events.failedToShow = [this](const AdvertError& e) { log.push_back("failed to show: " + e.message); };
    advert->events.paid = [this](const engine::AdvertValue& v) {
      log.push_back("paid " + std::to_string(v.valueMicros) + " " + v.currencyCode);
    };
    advert->events.clicked = [this] { log.push_back("clicked"); };
  }
  void Initialize() {
    adverts.Initialize([this] { log.push_back("initialised"); });
    Frames(2);
  }

  // The clock and the queue come before the adverts object because it is built from them, and so
  // they are also destroyed after it.
  engine::ManualClock clock;
  engine::MainThreadQueue queue;
  DesktopAdverts adverts{queue, clock};
  std::vector<std::string> log;
};

TEST_F(AdvertsTest, AnInterstitialCountsDownOnRealTimeAndClosesItself) {
  Initialize();
  auto ad = Loaded(Kind::Interstitial, "unit-i");
  ASSERT_TRUE(ad);
  EXPECT_TRUE(ad->CanShow());
  Watch(ad);
  log.clear();
  adverts.Show(ad);
  // An advert can be shown once, and Show uses it up at once, not when it closes.
  EXPECT_FALSE(ad->CanShow());
  ASSERT_NE(adverts.showing(), nullptr);
  Frames(4, 1.0);  // 4 s of 5
  EXPECT_NE(adverts.showing(), nullptr);
  // The first of these frames reaches 5 s and closes the advert. The second runs the queue, which
  // delivers the closed event.
  Frames(2, 1.0);
  EXPECT_EQ(adverts.showing(), nullptr);
  // The panel opens and shows 5 inside Show itself. The opened and impression events are queued
  // there and run at the start of the next frame, before Tick brings the count to 4.
  EXPECT_EQ(log, (std::vector<std::string>{"panel open interstitial unit-i", "panel 5", "opened", "impression",
                                           "panel 4", "panel 3", "panel 2", "panel 1", "panel 0 close",
                                           "panel closed", "closed"}));
}

TEST_F(AdvertsTest, ARewardedAdvertPaysOnceWatchedAndWaitsForTheCloseButton) {
  adverts.script(Kind::Rewarded).closeByItself = false;
  adverts.script(Kind::Rewarded).reward = {"coins", 25};
  adverts.script(Kind::Rewarded).showSeconds = 2;
  Initialize();
  auto ad = Loaded(Kind::Rewarded, "unit-r");
  ASSERT_TRUE(ad);
  Watch(ad);
  log.clear();
  std::vector<std::pair<std::string, double>> rewards;
  adverts.Show(ad, [&](const engine::AdvertReward& r) { rewards.emplace_back(r.type, r.amount); });
  Frame(1.0);
  // One of the two seconds has passed, so the press is refused and the advert stays up.
  EXPECT_FALSE(adverts.PressClose());  // the countdown still runs
  // This goes 2 s past the end of the countdown. The advert must still be showing, and it must
  // have paid once, not once for each extra frame.
  Frames(3, 1.0);
  EXPECT_TRUE(adverts.PressAdvert());
  ASSERT_NE(adverts.showing(), nullptr);
  EXPECT_TRUE(adverts.showing()->closeAvailable);
  EXPECT_TRUE(adverts.PressClose());
  Frames(2);
  ASSERT_EQ(rewards.size(), 1u);
  EXPECT_EQ(rewards[0], (std::pair<std::string, double>{"coins", 25}));
  // The advert was pressed before the close button, yet clicked is logged after the panel closed:
  // PressClose closes the panel at once, while the click waits in the queue for the next frame.
  EXPECT_EQ(log, (std::vector<std::string>{"panel open rewarded unit-r", "panel 2", "opened", "impression", "panel 1",
                                           "panel 0 close", "paid 1000 USD", "panel closed", "clicked", "closed"}));
}

TEST_F(AdvertsTest, FailuresArriveAsEventsAndResults) {
  // Before initialisation and without a unit id nothing loads.
  EXPECT_FALSE(Loaded(Kind::Interstitial, "unit-i"));
  Initialize();
  EXPECT_FALSE(Loaded(Kind::Interstitial, ""));
  adverts.script(Kind::Interstitial).loadFails = true;
  EXPECT_FALSE(Loaded(Kind::Interstitial, "unit-i"));
  // The place of initialised in the list shows that the first failure was delivered before
  // initialisation finished.
  EXPECT_EQ(log, (std::vector<std::string>{"load failed: The advertising service is not initialised.", "initialised",
                                           "load failed: No advert unit id is set.", "load failed: No fill."}));
  adverts.script(Kind::Interstitial).loadFails = false;

  log.clear();
  // Two adverts can be loaded and waiting together. The limit of one applies to showing.
  auto first = Loaded(Kind::Interstitial, "unit-i");
  auto second = Loaded(Kind::Rewarded, "unit-r");
  ASSERT_TRUE(first && second);
  Watch(first);
  Watch(second);
  adverts.Show(first);
  adverts.Show(second);  // another advert is on screen
  // 30 frames of 0.25 s make 7.5 s, enough for the first advert to run its 5 s and close.
  Frames(30);
  adverts.Show(first);   // shown already
  adverts.script(Kind::Rewarded).showFails = true;
  auto third = Loaded(Kind::Rewarded, "unit-r");
  Watch(third);
  // Destroying the advert takes precedence over the scripted failure to show: the message expected
  // below is the one for a destroyed advert.
  third->Destroy();
  adverts.Show(third);
  Frames(2);
  std::vector<std::string> events;
  // Searching backwards from position 0 can only match at the start, so this drops the panel's
  // lines and keeps the adverts' events.
  for (auto& l : log)
    if (l.rfind("panel", 0) != 0) events.push_back(l);
  EXPECT_EQ(events, (std::vector<std::string>{"opened", "impression", "failed to show: Another advert is showing.",
                                              "closed", "failed to show: The advert was already shown or destroyed.",
                                              "failed to show: The advert was already shown or destroyed."}));
}

TEST_F(AdvertsTest, InitialisationAndLoadsTakeTheirScriptedTime) {
  // The start-up delay is read from the interstitial script, though initialisation serves both
  // kinds.
  adverts.script(Kind::Interstitial).initSeconds = 2;
  adverts.script(Kind::Interstitial).loadSeconds = 1;
  adverts.Initialize([this] { log.push_back("initialised"); });
  Frames(7);  // 1.75 s
  EXPECT_FALSE(adverts.initialized());
  // Nine frames in all bring the clock to 2.25 s, past the 2 s delay.
  Frames(2);
  EXPECT_TRUE(adverts.initialized());
  EXPECT_EQ(log, std::vector<std::string>{"initialised"});
  std::shared_ptr<Advert> got;
  adverts.Load(Kind::Interstitial, "unit-i", [&](std::shared_ptr<Advert> a, const AdvertError*) { got = a; });
  // Four frames bring the clock to exactly 1 s after the load began, but the queue has already run
  // in that frame, so the result comes in a later one.
  Frames(4);
  EXPECT_FALSE(got);
  Frames(2);
  EXPECT_TRUE(got);
}

}  // namespace
