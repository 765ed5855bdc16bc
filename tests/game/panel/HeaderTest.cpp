// The player header's texts, the animations and clips of balance and experience changes, the popup line and
// the back button, in the menu and on a location.
#include "engine/anim/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/MainScene.h"
#include "game/core/MapManager.h"
#include "game/core/MessageBox.h"
#include "game/panel/PlayerHeader.h"
#include "game/panel/PopupMessage.h"
#include "tests/game/panel/PanelFixture.h"

namespace paneltest {
namespace {

// Answers the sandbox question from a plain field, so one test can put the sandbox up and take it
// down while the tutorial stays registered.
class TutorialStandIn : public engine::Component, public TutorialLink {
 public:
  bool sandbox = false;
  void StartTutorial() override {}
  void CloseTutorial() override {}
  bool IsSandboxInPlace() const override { return sandbox; }
};

class HeaderTest : public PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    auto* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::ui::RectTransform>();
    canvas->AddComponent<engine::ui::Canvas>();
    canvas->AddComponent<engine::ui::CanvasGroup>();
    // The profile is filled before the header is made, because the values it first sees become its
    // starting point; filling it later could count as a change and start pulses and clips.
    profile->playerName = "Ann";
    profile->playerSilverCoins = 120;
    profile->playerGoldCoins = 3;
    profile->playerExp = 40;
    engine::GameObject* made = engine::Instantiate("UI/Panel/PlayerHeader", canvas->transform());
    ASSERT_NE(made, nullptr);
    header = made->GetComponent<PlayerHeader>();
    ASSERT_NE(header, nullptr);
  }
  // The change animation of a value plays on its own layer.
  bool Pulsing(std::string_view layer) const {
    // Each value pulses on its own layer, and the state is asked for by layer name, so the tests
    // don't depend on the order of the layers in the template.
    engine::anim::Animator* a = header->animator.get();
    return a->GetCurrentAnimatorStateInfo(a->GetLayerIndex(layer)).IsName("Pulse");
  }
  bool AnyPulse() const {
    for (auto layer : {"Silver", "SilverDown", "Gold", "GoldDown", "Exp"})
      if (Pulsing(layer)) return true;
    return false;
  }
  PlayerHeader* header = nullptr;
};

TEST_F(HeaderTest, TheFirstLookShowsTheValuesWithoutAnimationOrSound) {
  Frames(1);
  EXPECT_EQ(header->playerNameText->text(), "Ann");
  EXPECT_EQ(header->silverCoinsText->text(), "120.00");
  EXPECT_EQ(header->goldCoinsText->text(), "3");
  EXPECT_EQ(header->levelText->text(), "1");
  EXPECT_EQ(header->expText->text(), "40 / 100");
  EXPECT_EQ(header->vipDaysText->displayedText(), "No");
  EXPECT_FALSE(AnyPulse());
  EXPECT_EQ(VoicesPlaying(), 0u);
}

TEST_F(HeaderTest, APurchaseAnimatesTheFallAndPlaysTheFallingClipOnce) {
  // This frame lets the header take in 120 as the known balance; without it the purchase would be
  // part of the first look and nothing would pulse.
  Frames(1);
  profile->AddSubPlayerCoins(GameManager::CoinsType::Silver, -50);
  Frames(1);
  EXPECT_TRUE(Pulsing("SilverDown"));
  EXPECT_FALSE(Pulsing("Silver"));
  EXPECT_EQ(VoicesPlaying(), 1u);
  EXPECT_EQ(header->silverCoinsText->text(), "70.00");
  Frames(1);
  EXPECT_EQ(VoicesPlaying(), 1u) << "one change, one clip";

  profile->AddSubPlayerCoins(GameManager::CoinsType::Gold, 2);
  Frames(1);
  EXPECT_TRUE(Pulsing("Gold"));
  EXPECT_EQ(header->goldCoinsText->text(), "5");
}

TEST_F(HeaderTest, ALevelUpStillAnimatesTheExperienceThoughItFell) {
  Frames(1);
  // 40 + 70 = 110 passes the 100 of level 1. Seen as a bare number the experience fell from 40 to
  // 10, so a rule that animates only a rise in it would miss the level up.
  profile->AddExperience(70);  // 110 of 100: level 2 with 10 left over
  Frames(1);
  EXPECT_EQ(profile->playerLevel, 2);
  EXPECT_TRUE(Pulsing("Exp"));
  EXPECT_EQ(header->levelText->text(), "2");
  EXPECT_EQ(header->expText->text(), "10 / 280");
  EXPECT_EQ(VoicesPlaying(), 0u) << "experience has no clip";
}

TEST(HeaderSilverTextTest, ZeroShowsItsPlacesAndOtherValuesHaveNoLeadingZero) {
  EXPECT_EQ(PlayerHeader::SilverCoinsText(0), "0.00");
  EXPECT_EQ(PlayerHeader::SilverCoinsText(0.5f), ".50");
  EXPECT_EQ(PlayerHeader::SilverCoinsText(1234.5f), "1234.50");
  // The float nearest to 2.005 lies slightly above it, so it rounds up to 2.01.
  EXPECT_EQ(PlayerHeader::SilverCoinsText(2.005f), "2.01");
}

TEST_F(HeaderTest, ASecondPopupReplacesTheFirstAtOnce) {
  header->ShowPopupMessage("Bought a rod");
  // Held as a Ref, so that it reads null once the replaced popup is destroyed. The frame after the
  // second message gives that removal time to finish.
  engine::Ref<PopupMessage> first = header->currentPopupMessage.get();
  ASSERT_TRUE(first.get());
  EXPECT_EQ(first->popupMsgText->text(), "Bought a rod");
  header->ShowPopupMessage("Bought a reel");
  Frames(1);
  EXPECT_EQ(first.get(), nullptr);
  ASSERT_TRUE(header->currentPopupMessage.get());
  EXPECT_EQ(header->currentPopupMessage->popupMsgText->text(), "Bought a reel");
  // The line goes on its own after a while.
  engine::Ref<PopupMessage> second = header->currentPopupMessage.get();
  Frames(60 * 3);
  EXPECT_EQ(second.get(), nullptr);
}

TEST_F(HeaderTest, InTheMenuTheBackButtonBelongsToTheSettingsPages) {
  hub->LoadScene("Main Scene");
  // Loading a scene takes a number of steps that isn't fixed here, so the loop runs until the
  // screen is open but gives up after 120 steps, two seconds of game time.
  for (int i = 0; i < 120 && !hub->IsScreenOpen(); ++i) Step();
  ASSERT_TRUE(hub->IsScreenOpen());
  auto* menu = Engine().world().FindObjectOfType<MainScene>();
  ASSERT_NE(menu, nullptr);
  Frames(1);
  EXPECT_FALSE(header->backButton->activeSelf());
  menu->SettingsButton();
  Frames(1);
  EXPECT_TRUE(header->backButton->activeSelf());
  header->BackButton();
  EXPECT_FALSE(menu->GetSettingsContainer()->activeSelf());
  Frames(1);
  EXPECT_FALSE(header->backButton->activeSelf());
  // Back only closed the settings pages; it must not leave the menu scene as well.
  EXPECT_EQ(hub->addectiveScene.name(), "Main Scene");
}

TEST_F(HeaderTest, OnALocationTheBackButtonOpensTheMenuButNeverOverTheTutorialsSandbox) {
  // Hidden by hand first, so that its being shown again is the header's own doing on the next
  // frame.
  header->backButton->SetActive(false);
  Frames(1);
  EXPECT_TRUE(header->backButton->activeSelf()) << "the catch's header shows its back button";

  // The location's controller only for its menu button; its frame steps (the licence gate) stay off.
  engine::GameObject::Create("MapManager")->AddComponent<Ostrel::Scenes::MapManager>()->SetEnabled(false);
  auto* tutorial = engine::GameObject::Create("Tutorial")->AddComponent<TutorialStandIn>();
  tutorial->sandbox = true;
  hub->SetTutorialManager(tutorial);
  Frames(1);
  header->BackButton();
  // Half a second is given for a wrongly opened menu to show up; a check right after the press
  // could pass before any loading had happened.
  Frames(30);
  EXPECT_FALSE(hub->IsScreenOpen()) << "no menu over the sandbox";
  ASSERT_TRUE(hub->currentMessageBox.get()) << "the tutorial's closing question instead";
  EXPECT_EQ(hub->currentMessageBox->yesButtonCode, "YES_EXIT_TUT_MENU");

  tutorial->sandbox = false;
  header->BackButton();
  for (int i = 0; i < 120 && !hub->IsScreenOpen(); ++i) Step();
  EXPECT_EQ(hub->addectiveScene.name(), "Main Scene");
}

}  // namespace
}  // namespace paneltest
