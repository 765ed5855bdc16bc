/*
 * Feeds scripted device events to the input service and checks what it reports frame by frame.
 * Script calls queue events, a step of the engine runs one frame that takes them in, and the
 * queries then describe that frame. Down and up are edges that last one frame, while held state
 * and stick values stay until something changes them. The last test checks the key names alone,
 * without an engine.
 */
#include <gtest/gtest.h>

#include "../core/TestSupport.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"

using namespace engine;
using namespace engine::input;

namespace {

class InputTest : public ::testing::Test {
 protected:
  // Members are built in the order declared: the service needs the engine, and the script needs
  // the service.
  enginetest::TestEngine eng{""};
  // The engine takes over ownership, so this pointer is borrowed and valid while the engine keeps
  // the service.
  Input* input = eng->AddService(std::make_unique<Input>());
  ScriptedInput script{input};
};

struct KeyFrame {
  bool down, held, up;
};

// The two halves of a tap land in successive frames: frame 0 is down and held, frame 1 is up and
// no longer held, and frames 2 and 3 show nothing.
TEST_F(InputTest, TappedKeyIsDownForExactlyOneFrame) {
  script.TapKey(Key::C);
  std::vector<KeyFrame> seen;
  for (int i = 0; i < 4; ++i) {
    eng.Step();
    seen.push_back({input->GetKeyDown(Key::C), input->GetKey(Key::C), input->GetKeyUp(Key::C)});
  }
  const KeyFrame expected[] = {{true, true, false}, {false, false, true}, {false, false, false}, {false, false, false}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(seen[i].down, expected[i].down) << "frame " << i;
    EXPECT_EQ(seen[i].held, expected[i].held) << "frame " << i;
    EXPECT_EQ(seen[i].up, expected[i].up) << "frame " << i;
  }
}

TEST_F(InputTest, HeldKeyIsDownOnceAndHeldUntilReleased) {
  script.PressKey(Key::LeftControl);
  eng.Step();
  EXPECT_TRUE(input->GetKeyDown(Key::LeftControl));
  for (int i = 0; i < 3; ++i) {
    eng.Step();
    EXPECT_FALSE(input->GetKeyDown(Key::LeftControl));
    EXPECT_TRUE(input->GetKey(Key::LeftControl));
  }
  script.ReleaseKey(Key::LeftControl);
  eng.Step();
  EXPECT_TRUE(input->GetKeyUp(Key::LeftControl));
  EXPECT_FALSE(input->GetKey(Key::LeftControl));
}

// Unlike a tap, a separate press and release queued before one step are both taken in by that
// step, so both edges show and the key ends up not held.
TEST_F(InputTest, PressAndReleaseInsideOneFrameStillReportBoth) {
  script.PressKey(Key::Backspace);
  script.ReleaseKey(Key::Backspace);
  eng.Step();
  EXPECT_TRUE(input->GetKeyDown(Key::Backspace));
  EXPECT_TRUE(input->GetKeyUp(Key::Backspace));
  EXPECT_FALSE(input->GetKey(Key::Backspace));
}

// The script sends no release here: both up edges come from the loss of focus.
TEST_F(InputTest, LosingFocusReleasesWhatWasHeld) {
  script.PressKey(Key::W);
  script.PressMouse(1);
  eng.Step();
  script.LoseFocus();
  eng.Step();
  EXPECT_TRUE(input->GetKeyUp(Key::W));
  EXPECT_FALSE(input->GetKey(Key::W));
  EXPECT_TRUE(input->GetMouseButtonUp(1));
}

TEST_F(InputTest, MouseIsTheFirstTouch) {
  script.MoveMouse({100, 50});
  script.PressMouse(0);
  eng.Step();
  ASSERT_EQ(input->touchCount(), 1);
  EXPECT_EQ(input->GetTouch(0).fingerId, 0);
  EXPECT_EQ(input->GetTouch(0).phase, TouchPhase::Began);
  EXPECT_TRUE(input->GetMouseButtonDown(0));

  script.MoveMouse({110, 70});
  eng.Step();
  EXPECT_EQ(input->GetTouch(0).phase, TouchPhase::Moved);
  // The movement since the frame before: 110 - 100 and 70 - 50.
  EXPECT_EQ(input->GetTouch(0).deltaPosition, (Vector2{10, 20}));
  eng.Step();
  EXPECT_EQ(input->GetTouch(0).phase, TouchPhase::Stationary);

  script.ReleaseMouse(0);
  eng.Step();
  // The lifted touch stays listed for one frame so that its end can be read; after that the list
  // is empty, and index 0 yields a touch with finger id -1.
  ASSERT_EQ(input->touchCount(), 1);
  EXPECT_EQ(input->GetTouch(0).phase, TouchPhase::Ended);
  eng.Step();
  EXPECT_EQ(input->touchCount(), 0);
  EXPECT_EQ(input->GetTouch(0).fingerId, -1);
}

// One touch has one phase per frame, so the end is put off to the next step, and the events queued
// behind it wait too, which keeps them in order.
TEST_F(InputTest, TouchThatEndsInTheFrameItBeganShowsBothPhases) {
  script.TouchBegin(3, {5, 5});
  script.TouchEnd(3, {5, 5});
  script.PressKey(Key::A);  // queued after the end: waits with it
  eng.Step();
  ASSERT_EQ(input->touchCount(), 1);
  EXPECT_EQ(input->GetTouch(0).phase, TouchPhase::Began);
  EXPECT_FALSE(input->GetKey(Key::A));
  eng.Step();
  EXPECT_EQ(input->GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(input->GetKeyDown(Key::A));
}

TEST_F(InputTest, GamepadButtonsAxesAndConnection) {
  EXPECT_FALSE(input->gamepadConnected());
  script.ConnectGamepad();
  // The script counts axes from 0 and the names count from 1, so index 1 is read as Joy1Axis2 and
  // index 3 as Joy1Axis4.
  script.SetAxis(1, 0.75f);
  script.SetAxis(3, -2.0f);
  script.TapButton(GamepadButton::South);
  eng.Step();
  EXPECT_TRUE(input->gamepadConnected());
  EXPECT_FLOAT_EQ(input->GetAxis("Joy1Axis2"), 0.75f);
  EXPECT_FLOAT_EQ(input->GetAxis("Joy1Axis4"), -1.0f);  // clamped
  EXPECT_FLOAT_EQ(input->GetAxis("Joy1Axis5"), 0.0f);
  EXPECT_FLOAT_EQ(input->GetAxis("Horizontal"), 0.0f);
  EXPECT_TRUE(input->GetButtonDown(GamepadButton::South));
  eng.Step();
  EXPECT_FALSE(input->GetButtonDown(GamepadButton::South));
  EXPECT_TRUE(input->GetButtonUp(GamepadButton::South));
  EXPECT_FLOAT_EQ(input->GetAxis("Joy1Axis2"), 0.75f);  // a stick holds its value

  script.PressButton(GamepadButton::DpadLeft);
  // This step makes the button held before the gamepad goes; its loss then releases the button and
  // returns the axis to 0.
  eng.Step();
  script.ConnectGamepad(false);
  eng.Step();
  EXPECT_FALSE(input->gamepadConnected());
  EXPECT_TRUE(input->GetButtonUp(GamepadButton::DpadLeft));
  EXPECT_FLOAT_EQ(input->GetAxis("Joy1Axis2"), 0.0f);
}

TEST_F(InputTest, ScheduledActionsRunAtTheirFrame) {
  // Scheduled before the first step, a delay of 2 falls on the third one, which is i = 2 here. A
  // second down edge in a later frame would overwrite downFrame and fail the check.
  script.After(2, [](ScriptedInput& s) { s.TapKey(Key::Space); });
  int downFrame = -1;
  for (int i = 0; i < 5; ++i) {
    eng.Step();
    if (input->GetKeyDown(Key::Space)) downFrame = i;
  }
  EXPECT_EQ(downFrame, 2);
  EXPECT_TRUE(script.idle());
}

TEST(KeyNames, RoundTripAndUnknown) {
  for (auto k : {Key::C, Key::Backspace, Key::LeftControl, Key::F12, Key::Alpha7})
    EXPECT_EQ(KeyFromName(KeyName(k)), k);
  EXPECT_EQ(KeyFromName("NoSuchKey"), Key::None);
}

}  // namespace
