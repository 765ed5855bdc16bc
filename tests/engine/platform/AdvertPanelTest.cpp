// The stand-in adverts' panel on the interface: made while an advert shows, counting down on real time, and
// closed by its own close button.
#include <gtest/gtest.h>

#include "../core/TestSupport.h"
#include "PlatformTestSupport.h"
#include "engine/anim/AnimModule.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Adverts.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/ui/AdvertPanel.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiSystem.h"

using namespace engine;
using Kind = Advert::Kind;

namespace {

class AdvertPanelTest : public ::testing::Test {
 protected:
  // Members are destroyed in reverse order, so the folder and the environment, declared before the
  // engine, outlive the services that were given them.
  platformtest::TempDir dir;
  platformtest::Environment env;
  enginetest::TestEngine eng{FISHING_DATA_DIR};
  DesktopAdverts* adverts = nullptr;
  ui::EventSystem* events = nullptr;
  std::vector<std::string> log;

  // The order matters: component types are registered first, then the services, animation and
  // interface are installed, then the panel that builds on them. The event system is looked up
  // once the interface is in place. The two frames at the end let initialisation finish, as an
  // advert cannot load before that.
  void SetUp() override {
    anim::RegisterComponents();
    ui::RegisterComponents();
    platform::RegisterUiComponents();
    platform::PlatformConfig config;
    config.userDataDir = dir.path.string();
    config.getenv = platformtest::EnvFrom(env);
    adverts = platform::InstallServices(*eng.engine, config).adverts;
    anim::Install(*eng.engine);
    ui::Install(*eng.engine);
    ASSERT_TRUE(platform::InstallAdvertPanel(*eng.engine));
    events = eng->GetService<ui::EventSystem>();
    adverts->Initialize({});
    eng.Frames(2);
  }

  // Loads an advert of the kind and shows it; its events go to the log.
  std::shared_ptr<Advert> Show(Kind kind) {
    std::shared_ptr<Advert> ad;
    // The callback writes to a local variable, so it has to run before this function returns,
    // which is what the next two frames are for. A failed load leaves the pointer null and the
    // caller gets null.
    adverts->Load(kind, "unit", [&](std::shared_ptr<Advert> a, const AdvertError*) { ad = std::move(a); });
    eng.Frames(2);
    if (!ad) return nullptr;
    // The handlers are set before Show so that no event of this advert is missed by the log.
    ad->events.closed = [this] { log.push_back("closed"); };
    ad->events.clicked = [this] { log.push_back("clicked"); };
    adverts->Show(ad, [this](const AdvertReward& r) { log.push_back("reward " + r.type); });
    eng.Step();
    return ad;
  }
  AdvertPanel* Panel() const { return eng.engine->world().FindObjectOfType<AdvertPanel>(); }
  // Presses at the centre of the target's screen rectangle and lets go one step later, so the
  // event system sees the press and the release in separate frames. The tap goes through the
  // normal pointer path, so a button that is not interactable ignores it.
  void Tap(ui::Selectable* target) {
    Vector2 at = target->gameObject()->GetComponent<ui::RectTransform>()->screenRect().center();
    events->scriptedInput().Press(at);
    eng.Step();
    events->scriptedInput().Release();
    eng.Step();
  }
};

TEST_F(AdvertPanelTest, AnAdvertWaitsForItsCloseButtonCountingDownOnRealTimeWhileTheGameIsPaused) {
  for (Kind k : {Kind::Interstitial, Kind::Rewarded}) EXPECT_FALSE(adverts->script(k).closeByItself);
  EXPECT_EQ(Panel(), nullptr);
  // With the time scale at 0, game time stands still, so a countdown that moves must be running on
  // real time.
  Time::SetTimeScale(0);

  ASSERT_TRUE(Show(Kind::Interstitial));
  AdvertPanel* panel = Panel();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->title()->text(), "Advertisement");
  EXPECT_EQ(panel->countdown()->text(), "5");
  // Over the whole screen, above any other canvas: the game beneath gets no pointer.
  auto* ui = eng->GetService<ui::UiSystem>();
  ui::UiRaycastHit hit = ui->Raycast({20, 20});
  ASSERT_TRUE(hit);
  EXPECT_TRUE(hit.gameObject->transform()->IsChildOf(panel->transform()));

  ui::Button* close = panel->closeButton();
  ASSERT_NE(close, nullptr);
  EXPECT_FALSE(close->IsInteractable());
  Tap(close);  // too early: nothing happens
  EXPECT_NE(adverts->showing(), nullptr);

  // Seconds are shown rounded up: the step inside Show has already used a little of the five, yet
  // the text read 5, and each further second lowers it by one.
  for (const char* left : {"4", "3", "2", "1"}) {
    eng.Step(1.0);
    EXPECT_EQ(panel->countdown()->text(), left);
    EXPECT_FALSE(close->IsInteractable());
  }
  float ring = panel->timer()->fillAmount();
  // About one of the five seconds is left, so the ring should be near 0.2. The bounds allow for
  // the short first step.
  EXPECT_GT(ring, 0.0f);
  EXPECT_LT(ring, 0.35f);
  eng.Step(1.0);
  EXPECT_TRUE(close->IsInteractable());
  EXPECT_EQ(events->currentSelectedGameObject(), close->gameObject()) << "so Return or the south button close it";
  EXPECT_FALSE(panel->timer()->gameObject()->activeSelf());
  // Ten more seconds without a tap must change nothing, and the panel must be the same object as
  // before, not a new one.
  eng.Frames(10, 1.0);
  ASSERT_NE(adverts->showing(), nullptr) << "it waits for the player";
  EXPECT_EQ(Panel(), panel);

  Tap(close);
  // Two frames give the queued closed event time to arrive and the panel time to be removed.
  eng.Frames(2);
  EXPECT_EQ(adverts->showing(), nullptr);
  EXPECT_EQ(Panel(), nullptr);
  EXPECT_EQ(log, std::vector<std::string>{"closed"});
}

TEST_F(AdvertPanelTest, ARewardedAdvertPaysThenClosesFromTheKeyboardAndItsAdvertCanBePressed) {
  adverts->script(Kind::Rewarded).showSeconds = 2;
  ASSERT_TRUE(Show(Kind::Rewarded));
  AdvertPanel* panel = Panel();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->title()->text(), "Watch to the end for your reward");
  // Pressed while the countdown still runs, which is why clicked comes before the reward in the
  // log.
  Tap(panel->advertButton());
  // Four frames of 0.5 make up the 2 seconds set above, after which the close button can be used.
  eng.Frames(4, 0.5);
  EXPECT_TRUE(panel->closeButton()->IsInteractable());
  // No pointer is involved: the submit acts on the selected object, which is the close button once
  // the countdown ends.
  events->scriptedInput().navigation.submit = true;
  eng.Frames(2);
  EXPECT_EQ(adverts->showing(), nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"clicked", "reward Reward", "closed"}));
}

// Installing with a template that does not exist still succeeds, but no panel appears. The advert
// then has no button to wait for, so it must go back to closing itself, or it would stay up for
// good.
TEST_F(AdvertPanelTest, WithoutItsTemplateAnAdvertClosesItselfWhenItsCountdownEnds) {
  ASSERT_TRUE(platform::InstallAdvertPanel(*eng.engine, "Engine/NoSuchPanel"));
  adverts->script(Kind::Interstitial).showSeconds = 1;
  ASSERT_TRUE(Show(Kind::Interstitial));
  EXPECT_EQ(Panel(), nullptr);
  EXPECT_NE(adverts->showing(), nullptr);
  // Three frames of 0.5 pass the 1 second countdown and leave a frame for the closed event.
  eng.Frames(3, 0.5);
  EXPECT_EQ(adverts->showing(), nullptr);
  EXPECT_EQ(log, std::vector<std::string>{"closed"});
}

}  // namespace
