// The interface driven by the input service's devices, through the adapter, as the game runs it.
#include <gtest/gtest.h>

#include "../core/TestSupport.h"
#include "../render/UiBuild.h"
#include "engine/anim/AnimModule.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/UiInputAdapter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiModule.h"

using namespace engine;
using namespace engine::input;

namespace {

// Joins the scripted devices and the interface in one engine, so a test queues device events, runs
// frames and looks at what buttons, selection and scroll views did.
class UiInputTest : public ::testing::Test {
 protected:
  enginetest::TestEngine eng{""};
  // The devices first, as the executable installs them: they are read before the interface in step 1.
  Input* input = eng->AddService(std::make_unique<Input>());
  ScriptedInput script{input};
  // Both stay null until SetUp fills them; the engine owns the event system.
  ui::EventSystem* events = nullptr;
  GameObject* canvas = nullptr;

  // Component types are registered before anything creates them, and the canvas comes last, when
  // both modules and the adapter are in place. A failed assertion here keeps the test body from
  // running.
  void SetUp() override {
    anim::RegisterComponents();
    ui::RegisterComponents();
    anim::Install(*eng.engine);
    ui::Install(*eng.engine);
    ASSERT_NE(InstallUiInput(*eng.engine), nullptr);
    events = eng->GetService<ui::EventSystem>();
    // 1920 x 1080 canvas units on the interface's 1920 x 1080 screen: a unit is a pixel.
    canvas = uibuild::Canvas();
  }

  GameObject* Box(const char* name, GameObject* parent, Rect r) {
    return uibuild::Image(parent, r, engine::Color::white(), name)->gameObject();
  }
  // The listener keeps the pointer to the counter, so the counter must outlive the last frame the
  // test runs.
  ui::Button* MakeButton(const char* name, Rect r, int* clicks) {
    auto* b = Box(name, canvas, r)->AddComponent<ui::Button>();
    b->onClick.AddListener([clicks] { ++*clicks; });
    return b;
  }
};

TEST_F(UiInputTest, TheMouseAndTouchesClickButtons) {
  int clicks = 0;
  MakeButton("Ok", {100, 100, 200, 80}, &clicks);
  eng.Frames(2);

  // Inside the button, which covers x 100 to 300 and y 100 to 180. Moving alone must put the
  // pointer over it without clicking.
  script.MoveMouse({150, 130});
  eng.Step();
  EXPECT_TRUE(events->IsPointerOverGameObject(0)) << "the mouse is pointer 0";
  script.Click({150, 130});
  eng.Frames(3);
  EXPECT_EQ(clicks, 1);

  script.Click({600, 600});  // beside the button
  eng.Frames(3);
  EXPECT_EQ(clicks, 1);

  // A finger that lifts where it landed clicks; one that slides off first does not.
  script.TouchBegin(1, {250, 120});
  // This step gives the landing a frame of its own before the lift is queued.
  eng.Step();
  script.TouchEnd(1, {250, 120});
  eng.Frames(2);
  EXPECT_EQ(clicks, 2);
  script.TouchBegin(2, {250, 120});
  eng.Step();
  script.TouchMove(2, {700, 500});
  // The finger is now at {700, 500}, outside the button, so the lift that follows leaves the count
  // at 2.
  eng.Step();
  script.TouchEnd(2, {700, 500});
  eng.Frames(2);
  EXPECT_EQ(clicks, 2);
  // The finger's id serves as the pointer id, as 0 does for the mouse.
  EXPECT_FALSE(events->IsPointerOverGameObject(2)) << "a lifted finger is over nothing";
}

TEST_F(UiInputTest, KeyboardAndGamepadNavigateAndSubmit) {
  int left = 0, right = 0;
  ui::Button* a = MakeButton("Left", {100, 100, 200, 80}, &left);
  MakeButton("Right", {500, 100, 200, 80}, &right);
  // This names where navigation starts but selects nothing yet, which is why two right arrows are
  // needed to reach Right.
  events->SetFirstSelectedGameObject(a->gameObject());
  eng.Frames(2);

  struct Step {
    std::function<void()> press;
    const char* selected;
    // Running totals, not clicks per step: the counters are not reset, so the 1 that Return gives
    // Right stays in the rows after it.
    int leftClicks, rightClicks;
  };
  const Step steps[] = {
      {[&] { script.TapKey(Key::RightArrow); }, "Left", 0, 0},  // the first move selects the first object
      {[&] { script.TapKey(Key::RightArrow); }, "Right", 0, 0},
      {[&] { script.TapKey(Key::Return); }, "Right", 0, 1},
      {[&] { script.TapButton(GamepadButton::DpadLeft); }, "Left", 0, 1},
      {[&] { script.TapButton(GamepadButton::South); }, "Left", 1, 1},
      {[&] { script.TapButton(GamepadButton::DpadRight); }, "Right", 1, 1},
      {[&] { script.TapKey(Key::LeftArrow); }, "Left", 1, 1},
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    steps[i].press();
    eng.Frames(3);  // held for one frame, then released: one press only
    GameObject* sel = events->currentSelectedGameObject();
    // With no selection the text "nothing" is compared, so the check fails with a readable message
    // instead of using a null pointer.
    EXPECT_EQ(sel ? sel->name() : "nothing", steps[i].selected) << "step " << i;
    EXPECT_EQ(left, steps[i].leftClicks) << "step " << i;
    EXPECT_EQ(right, steps[i].rightClicks) << "step " << i;
  }
}

TEST_F(UiInputTest, TheWheelScrollsTheViewUnderThePointer) {
  GameObject* view = Box("View", canvas, {100, 100, 400, 300});
  view->AddComponent<ui::RectMask>();
  auto* scroll = view->AddComponent<ui::ScrollRect>();
  scroll->horizontal = false;
  // Without inertia the content does not glide on after the wheel step, so its position can be
  // compared with an exact value.
  scroll->inertia = false;
  // The content spans y -900 to 300 in a view 300 high: its top meets the view's top and 900 units
  // lie hidden below.
  GameObject* content = Box("Content", view, {0, -900, 400, 1200});
  scroll->SetContent(content->GetComponent<ui::RectTransform>());
  eng.Frames(2);
  float before = scroll->verticalNormalizedPosition();

  // The pointer must be over the view, x 100 to 500 and y 100 to 400, before the wheel turns.
  script.MoveMouse({200, 200});
  script.Scroll({0, -1});
  eng.Frames(2);
  EXPECT_LT(scroll->verticalNormalizedPosition(), before) << "a step down shows what lies below";
  // Scrolling down raises the content by one sensitivity step from -900.
  EXPECT_NEAR(content->GetComponent<ui::RectTransform>()->anchoredPosition().y, -900 + scroll->scrollSensitivity, 0.01f);
}

}  // namespace
