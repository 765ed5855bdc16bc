// The accessory overlays: the rod places' arrows, the rod-support and bite-alarm widgets with their remove
// buttons, and the slingshot's controls; what the tutorial refuses of them.
#include <cmath>

#include "engine/core/EngineAccess.h"
#include "engine/math/Mathf.h"
#include "game/core/HubLinks.h"
#include "game/fishing/accessories/Slingshot.h"
#include "game/panel/equipment/AccessoryItemSelect.h"
#include "game/panel/overlays/OverlayLinks.h"
#include "game/panel/overlays/RodPodDropGetUI.h"
#include "game/panel/overlays/RodSupportInfoUI.h"
#include "game/panel/overlays/SignalizerInfoUI.h"
#include "game/panel/overlays/SlingshotPanelUi.h"
#include "tests/game/fishing/accessories/AccessoryFixture.h"

namespace accessorytest {
namespace {

// Checks the on-screen controls over rod supports, bite alarms and the slingshot, from two pure
// calculations up to button presses in a running scene. Those two, ArrowFor and PowerAt, are
// tested on plain numbers; the rest place real accessories, press a button's handler and read the
// result from the pod, the angler or the widget. Most button tests press twice, once while a
// tutorial refuses and once when it no longer does, so that the second press proves the first was
// stopped by the tutorial. Frames must run between a press and its check, because animations and
// removals take time.
TEST(RodPlaceArrowTest, OnlyTheArrowThatCanActShowsWithinFiveMetres) {
  struct Case {
    const char* what;
    float distance;
    bool placeHoldsRod, handsHoldRod;
    int arrow;
  };
  const int put = static_cast<int>(RodPodDropGetUI::kPutDown), take = static_cast<int>(RodPodDropGetUI::kTakeUp);
  // The limit itself is outside: 4.9 m shows an arrow and 5.0 m does not. Within it, exactly one
  // of the place and the hands must hold a rod; with both or neither there is nothing to do, and
  // the answer is -1, no arrow.
  const Case cases[] = {
      {"a rod on the place, free hands", 4.9f, true, false, take},
      {"the same at 5 m", 5.0f, true, false, -1},
      {"an empty place, a rod in the hands", 4.9f, false, true, put},
      {"rods on the place and in the hands", 4.9f, true, true, -1},
      {"nothing anywhere", 1, false, false, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RodPodDropGetUI::ArrowFor(c.distance, c.placeHoldsRod, c.handsHoldRod), c.arrow) << c.what;
}

TEST(SlingshotPowerTest, TheShotPowerRisesToAHalfInASecondAndFallsBackInTheNext) {
  // The ping-pong time runs at half the seconds held.
  const std::pair<float, float> cases[] = {{0.05f, 0.05f}, {0.25f, 0.25f}, {0.5f, 0.5f}, {0.75f, 0.25f}, {1.0f, 0.0f}, {1.2f, 0.2f}};
  // Time 0.5, one second held, is the peak. 0.75 is back at 0.25, 1.0 is zero, and 1.2 is 0.2 into
  // the next rise. The small tolerance is for float rounding in the wrap.
  for (auto [time, power] : cases) EXPECT_NEAR(SlingshotPanelUi::PowerAt(time), power, 1e-5f) << time;
}

// A tutorial with the rod-support arrows' gate.
class GatedTutorial : public engine::Component, public TutorialLink, public RodSupportTutorialGates {
 public:
  void StartTutorial() override {}
  void CloseTutorial() override {}
  bool IsSandboxInPlace() const override { return true; }
  int GetCurrentLessonIndex() const override { return 30; }
  // This is the answer the arrows ask for; a test sets blocked to false to let the same tutorial
  // allow the action.
  bool CheckIsBlockedRodSupportAction() const override { return blocked; }
  bool blocked = true;
};

class OverlaysTest : public AccessoryTest {
 protected:
  // Searches the whole scene and does not look at which support an arrow belongs to, so it suits
  // tests with a single support. It gives null when no arrow has that place.
  RodPodDropGetUI* ArrowOf(int place) {
    for (auto* arrow : engine::FindObjectsOfType<RodPodDropGetUI>())
      if (arrow->indexOfRodContiner == place) return arrow;
    return nullptr;
  }
  GatedTutorial* Tutorial() {
    // Installed with its gate closed. Passing nullptr to SetTutorialManager later ends the
    // tutorial for the game without destroying this object.
    auto* t = engine::GameObject::Create("Tutorial")->AddComponent<GatedTutorial>();
    GameManager::Instance()->SetTutorialManager(t);
    return t;
  }
  AccessoryItemSelect* ShowTab(Kind kind) {
    // Opens the window only if none is open, so a test can call this again to change the tab of
    // the same window.
    if (!gamePanel->currentAccessoryItemSelect.get()) gamePanel->OpenAccessoryWindow();
    Frames(2);
    auto* window = gamePanel->currentAccessoryItemSelect->GetComponent<AccessoryItemSelect>();
    window->CreateItems(kind);
    Frames(2);
    return window;
  }
};

TEST_F(OverlaysTest, TheArrowsPutTheRodDownAndTakeItBackUnlessTheTutorialHoldsThem) {
  RodPod* pod = PlaceSupport(Own(Kind::RodSupport, "rodholder_single"));
  ASSERT_NE(pod, nullptr);
  FillFloatSet(0);
  Select(0);
  Rod* rod = RiggedRod(20);
  ASSERT_NE(rod, nullptr);
  Frames(2);
  RodPodDropGetUI* arrow = ArrowOf(0);
  ASSERT_NE(arrow, nullptr);
  EXPECT_EQ(arrow->GetActiveArrowActionImage(), arrow->arrowActionImage[RodPodDropGetUI::kPutDown].get());
  // The arrow lives in screen space, so the rest's position, raised by 0.1, is projected through
  // the camera first. Half a pixel of difference is allowed in x and y.
  Vector3 over = camera->WorldToScreenPoint(pod->frontRodHandle[0]->transform()->position() + Vector3::up() * 0.1f);
  EXPECT_NEAR(arrow->transform()->position().x, over.x, 0.5f) << "it floats over the place's front rest";
  EXPECT_NEAR(arrow->transform()->position().y, over.y, 0.5f);

  GatedTutorial* tutorial = Tutorial();
  arrow->DropGetActionButton();
  // Long enough for a put-down that was wrongly let through to show.
  Frames(40);
  EXPECT_EQ(angler->assignRod.get(), rod) << "held by the tutorial's gate";
  tutorial->blocked = false;
  arrow->DropGetActionButton();
  Frames(70);
  // The same rod object has moved from the hands to the place; it is not a new one made from the
  // set.
  EXPECT_EQ(pod->GetRodsList()[0].get(), rod);
  EXPECT_EQ(angler->assignRod.get(), nullptr);
  EXPECT_EQ(arrow->GetActiveArrowActionImage(), arrow->arrowActionImage[RodPodDropGetUI::kTakeUp].get());

  // The next press waits until the put-down animation is over, for 120 frames at the most, so that
  // taking the rod up does not start in the middle of it.
  for (int i = 0; i < 120 && angler->CheckIsDropGetAnimationPlay(); ++i) Frames(1);
  arrow->DropGetActionButton();
  Frames(40);
  EXPECT_EQ(angler->assignRod.get(), rod);
  EXPECT_EQ(pod->GetRodsList()[0].get(), nullptr);
}

// The fishing view stands the camera well back from the angler: a rod cast from beside a support is still
// put down on it, and a support the angler has walked away from offers nothing, wherever the camera is.
TEST_F(OverlaysTest, TheArrowsGoByTheAnglersDistanceToTheSupportNotTheCameras) {
  RodPod* pod = PlaceSupport(Own(Kind::RodSupport, "rodholder_single"));
  ASSERT_NE(pod, nullptr);
  FillFloatSet(0);
  Select(0);
  ASSERT_NE(RiggedRod(20), nullptr);
  // This puts the camera about 9.8 m from the support, past the arrows' five metres, while the
  // angler stays near. An arrow measured from the camera would vanish here.
  camera->transform()->SetPosition(pod->transform()->position() + Vector3{0, 4, -9});
  Frames(2);
  RodPodDropGetUI* arrow = ArrowOf(0);
  ASSERT_NE(arrow, nullptr);
  EXPECT_EQ(arrow->GetActiveArrowActionImage(), arrow->arrowActionImage[RodPodDropGetUI::kPutDown].get());

  // Now the other way round: the camera is about 1.4 m away and the angler 6 m.
  camera->transform()->SetPosition(pod->transform()->position() + Vector3{0, 1, -1});
  angler->transform()->SetPosition(pod->transform()->position() + Vector3{0, 0, -6});
  Frames(2);
  // Both outcomes are accepted: the arrow object is gone, or it is there with no image showing.
  if (RodPodDropGetUI* still = ArrowOf(0)) {
    EXPECT_EQ(still->GetActiveArrowActionImage(), nullptr);
  }
}

TEST_F(OverlaysTest, TheRemoveButtonsAndThePutAwayButtonDoNothingDuringATutorial) {
  auto supportItem = Own(Kind::RodSupport, "rodpod_three");
  RodPod* pod = PlaceSupport(supportItem);
  ASSERT_NE(pod, nullptr);
  auto alarmItem = Own(Kind::Signalizer, "alarm_electronic_pro");
  // Places count from zero; the same index 2 finds the alarm and the front rest further down.
  pod->AssignSignalizer(alarmItem, 2);
  Frames(2);
  // A Ref reads as null once its object is destroyed, which a raw pointer would not, so it can be
  // asked after the removal. The widgets below are held the same way.
  engine::Ref<RodPod> podRef = pod;

  // The alarm's widget, over an alarm of the support the angler stands at.
  ShowTab(Kind::Signalizer);
  Signalizer* alarm = pod->GetSignalizersList()[2].get();
  ASSERT_NE(alarm, nullptr);
  engine::Ref<SignalizerInfoUI> alarmWidget = alarm->currentSignalizerInfoUI.get();
  ASSERT_NE(alarmWidget.get(), nullptr);
  EXPECT_FLOAT_EQ(alarmWidget->progressConditionImage->fillAmount(), alarmItem->condition) << "shown from the start";
  // The first press happens under the tutorial and must leave the alarm in place; the second,
  // without it, must remove alarm and widget together.
  Tutorial();
  alarmWidget->UnUse();
  Frames(2);
  EXPECT_NE(pod->GetSignalizersList()[2].get(), nullptr);
  GameManager::Instance()->SetTutorialManager(nullptr);
  alarmWidget->UnUse();
  Frames(2);
  EXPECT_EQ(pod->GetSignalizersList()[2].get(), nullptr);
  EXPECT_EQ(alarmWidget.get(), nullptr);
  EXPECT_FALSE(alarmItem->isOut) << "the list shows it free";
  // The place's own front rest is enabled once the alarm is off it.
  EXPECT_TRUE(pod->frontRodHandle[2]->enabled());

  // The support's widget, on its tab wherever the angler stands.
  ShowTab(Kind::RodSupport);
  engine::Ref<RodSupportInfoUI> supportWidget = pod->currentSupportInfoUI.get();
  ASSERT_NE(supportWidget.get(), nullptr);
  EXPECT_FLOAT_EQ(supportWidget->progressConditionImage->fillAmount(), supportItem->condition);
  Tutorial();
  supportWidget->UnUse();
  Frames(2);
  EXPECT_NE(podRef.get(), nullptr);
  GameManager::Instance()->SetTutorialManager(nullptr);
  supportWidget->UnUse();
  Frames(2);
  EXPECT_EQ(podRef.get(), nullptr);
  // Taking the support down removes its object from the world, while its item stays in the
  // inventory.
  EXPECT_TRUE(Owned(supportItem));

  // The slingshot's put-away button.
  gamePanel->CloseAccessorySelectWindow();
  // The window is closed before the slingshot is taken up, and ShowTab then opens a fresh one for
  // it.
  Frames(2);
  placement->UseAccessory(Own(Kind::Slingshot, "slingshot_40"));
  ShowTab(Kind::Slingshot);
  ASSERT_NE(angler->assignSlingshot.get(), nullptr);
  engine::Ref<SlingshotPanelUi> controls = angler->assignSlingshot->slingshotPanel.get();
  ASSERT_NE(controls.get(), nullptr);
  Tutorial();
  controls->UnequipButton();
  Frames(2);
  EXPECT_NE(angler->assignSlingshot.get(), nullptr);
  GameManager::Instance()->SetTutorialManager(nullptr);
  controls->UnequipButton();
  Frames(2);
  EXPECT_EQ(angler->assignSlingshot.get(), nullptr);
  EXPECT_EQ(controls.get(), nullptr);
  // One sound for the alarm and one for the support. The presses the tutorial refused made none,
  // and neither did putting the slingshot away.
  EXPECT_EQ(Played(GameSounds::Clips::DropItemToEquipment), 2) << "the two remove buttons";
}

TEST_F(OverlaysTest, TheTurnButtonsTurnTheAnglerUntilLetGo) {
  placement->UseAccessory(Own(Kind::Slingshot, "slingshot_20"));
  // The slingshot's controls are up on the groundbait tab as well as on its own.
  ShowTab(Kind::Groundbait);
  SlingshotPanelUi* controls = angler->assignSlingshot->slingshotPanel.get();
  ASSERT_NE(controls, nullptr);
  const float yaw = angler->transform()->eulerAngles().y;
  controls->RotateButton(0.6f);
  // The button's value reaches the input with its sign turned round, and y stays 0 so that he does
  // not walk while turning.
  EXPECT_FLOAT_EQ(angler->GetInput()->move.x, -0.6f);
  EXPECT_FLOAT_EQ(angler->GetInput()->move.y, 0);
  Frames(30);
  // DeltaAngle takes the short way round, so a turn from 350 to 10 degrees counts as 20 and not
  // 340. The absolute value leaves the direction open.
  EXPECT_GT(std::fabs(engine::Mathf::DeltaAngle(yaw, angler->transform()->eulerAngles().y)), 5) << "it turns him on the spot";
  controls->ReleaseRotate();
  EXPECT_FLOAT_EQ(angler->GetInput()->move.x, 0);
  // A second turn is started and not let go, so that the zero at the end can come only from the
  // panel's closing.
  controls->RotateButton(-0.6f);
  gamePanel->CloseAccessorySelectWindow();
  Frames(3);
  EXPECT_EQ(Count("SlingshotPanelUi"), 0);
  EXPECT_FLOAT_EQ(angler->GetInput()->move.x, 0) << "the panel going lets go of the turn";
}

}  // namespace
}  // namespace accessorytest
