// The in-game tournament panel over the location's real game panel: it slides away while the game panel
// shows a catch panel, and comes back once the catch is dealt with.
#include "engine/anim/Animator.h"
#include "engine/core/EngineAccess.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/online/TournamentInGamePanel.h"
#include "game/panel/FishInfoPanel.h"
#include "tests/game/panel/PanelLocationFixture.h"

namespace onlinetest {
namespace {

using Ostrel::tournaments::TournamentInGamePanel;
using paneltest::FishingMode;

class TournamentInGamePanelTest : public paneltest::PanelLocationTest {
 protected:
  void SetUp() override {
    paneltest::PanelLocationTest::SetUp();
    GameManager* hub = GameManager::Instance();
    hub->currentTournament.ID = 7;
    hub->currentTournament.TYPE = "QUICK";
    hub->currentTournament.TIME_END = 600;
    engine::GameObject* g = engine::Instantiate("UI/Tournaments/TournamentInGamePanel", gamePanel->transform());
    ASSERT_NE(g, nullptr);
    panel = g->GetComponent<TournamentInGamePanel>();
    Frames(2);
    ASSERT_EQ(hub->GetSetTournamentInGamePanel(), panel);
  }
  bool Hidden() const { return panel->animator->GetBool("isHide"); }
  float Alpha() const { return panel->gameObject()->GetComponent<engine::ui::CanvasGroup>()->alpha(); }
  float X() const { return panel->gameObject()->GetComponent<engine::ui::RectTransform>()->anchoredPosition().x; }

  TournamentInGamePanel* panel = nullptr;
};

TEST_F(TournamentInGamePanelTest, ItSlidesAwayWhileACatchPanelShowsAndComesBackAfter) {
  EXPECT_FALSE(Hidden());
  EXPECT_EQ(Alpha(), 1.0f);
  float shownAt = X();

  // A fish taken into the hand: the game panel hosts its catch panel.
  FillFloatSet(0);
  gamePanel->SelectPlayerSet(0);
  ASSERT_NE(RiggedRod(), nullptr);
  FishController* fish = StillFish(0.5f, {0, 1, 4});
  fish->SetEnabled(true);
  fish->transform()->SetParent(angler->GetLeftHandContiner(), false);
  Controller()->fishingMode = FishingMode::GetFish;
  angler->assignRod->currentFish = fish;
  fish->fishStage = paneltest::Stage::Get;
  Controller()->SetFishToHandHeld();
  Frames(40);
  ASSERT_NE(gamePanel->GetCurrentFishPanel(), nullptr);
  EXPECT_TRUE(Hidden());
  EXPECT_EQ(Alpha(), 0.0f);
  EXPECT_GT(X(), shownAt + 500) << "out past the screen's right edge";

  // The fish let go: the catch panel closes and the tournament panel comes back.
  Controller()->SetIdle();
  Frames(40);
  ASSERT_EQ(gamePanel->GetCurrentFishPanel(), nullptr);
  EXPECT_FALSE(Hidden());
  EXPECT_EQ(Alpha(), 1.0f);
  EXPECT_EQ(X(), shownAt);
}

}  // namespace
}  // namespace onlinetest
