// The reel button's and the gamepad drag panel's steps of the reeling speed and the drag.
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Text.h"
#include "game/panel/DragPanel.h"
#include "game/panel/ReelingButton.h"
#include "tests/game/panel/PanelFixture.h"

namespace paneltest {
namespace {

// Each case adds a step to a value and expects a whole tenth within 0 to 1. Values are compared
// after the step: 0.95 + 0.1 ends at 1, and 0.05 - 0.1 ends at 0 instead of going negative. A step
// of 0 still rounds, so 0.25 becomes 0.2 and 0.35 becomes 0.4.
TEST(ReelStepTest, TheStepButtonsLeaveExactTenths) {
  struct Case {
    float value, step, expected;
  };
  const Case cases[] = {
      {0.95f, 0.1f, 1}, {0.05f, -0.1f, 0}, {1, 0.1f, 1}, {0.25f, 0, 0.2f},  // halves go to the even tenth
      {0.35f, 0, 0.4f},
      {0.05f, 0, 0},                                                             // 0.05 goes to 0
      {0.5f, 0.1f, 0.6f}, {0.5f, -0.3f, 0.2f},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(ReelingButton::StepToTenth(c.value, c.step), c.expected) << c.value << " + " << c.step;
  EXPECT_EQ(ReelingButton::PercentText(0.5f), "50%");
  // The percentage has to be rounded, since cutting 49.999991 down would show 49%. Unrounded steps
  // of the drag really do produce such values.
  EXPECT_EQ(ReelingButton::PercentText(0.49999991f), "50%");
}

class ReelControlsTest : public PanelTest {
 protected:
  static engine::ui::Text* MakeText() { return engine::GameObject::Create("Text")->AddComponent<engine::ui::Text>(); }
};

TEST_F(ReelControlsTest, TheReelButtonShowsAndStepsTheProfileAndLetsGoWhenHidden) {
  profile->reelingMaxSpeed = 0.5f;
  profile->dragReelMax = 0.3f;
  auto* g = engine::GameObject::Create("ReelButton");
  // The object stays inactive until both texts are assigned, so activating it can write 50% and
  // 30% into them at once, with no frame stepped.
  g->SetActive(false);
  auto* button = g->AddComponent<ReelingButton>();
  button->ReelingSpeedtext = MakeText();
  button->ReelDragtext = MakeText();
  g->SetActive(true);
  EXPECT_EQ(button->ReelingSpeedtext->text(), "50%");
  EXPECT_EQ(button->ReelDragtext->text(), "30%");

  // The handlers are called by name and take the signed step as their argument. Profile and text
  // must both change within the call.
  button->CallHandler("SetReelSpeed", {.floatParameter = 0.1f});
  button->CallHandler("SetReelDrag", {.floatParameter = -0.1f});
  EXPECT_FLOAT_EQ(profile->reelingMaxSpeed, 0.6f);
  EXPECT_FLOAT_EQ(profile->dragReelMax, 0.2f);
  EXPECT_EQ(button->ReelingSpeedtext->text(), "60%");
  EXPECT_EQ(button->ReelDragtext->text(), "20%");

  button->ReelingPressDown();
  EXPECT_TRUE(button->isReelingButtonPress);
  g->SetActive(false);
  EXPECT_FALSE(button->isReelingButtonPress) << "a button hidden while held never sees its release";
}

TEST_F(ReelControlsTest, TheShouldersStepTheDragWithoutRounding) {
  engine::input::ScriptedInput pad;
  pad.ConnectGamepad();
  auto* panel = engine::GameObject::Create("DragPanel")->AddComponent<DragPanel>();
  panel->ReelDragtext = MakeText();
  profile->dragReelMax = 1;
  for (int i = 0; i < 5; ++i) {
    pad.TapButton(engine::input::GamepadButton::LeftShoulder);
    Frames(2);
  }
  // Taking 0.1f from 1 five times in float arithmetic gives about 0.49999991, so the drag is
  // compared within a tolerance while its text still reads 50%.
  EXPECT_NE(profile->dragReelMax, 0.5f) << "five unrounded steps down from 1 do not land on the tenth";
  EXPECT_NEAR(profile->dragReelMax, 0.5f, 1e-6f);
  EXPECT_EQ(panel->ReelDragtext->text(), "50%");

  // Both shoulders in one frame at 0: the step down is clamped first, so the net step is up.
  profile->dragReelMax = 0;
  pad.PressButton(engine::input::GamepadButton::LeftShoulder);
  pad.PressButton(engine::input::GamepadButton::RightShoulder);
  Frames(1);
  // 0 - 0.1 is held at 0, then 0.1 is added. Without the clamp in between, the two steps would
  // cancel out and leave 0.
  EXPECT_FLOAT_EQ(profile->dragReelMax, 0.1f);
}

}  // namespace
}  // namespace paneltest
