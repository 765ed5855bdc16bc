/*
 * Checks how real frame lengths turn into game time and how fixed steps, delayed calls and
 * coroutines follow it. Each test makes its own engine, adds components that count or record
 * calls, steps frames of known length and compares the results. Game time is clamped per frame and
 * then scaled, while real-time waits keep running even at scale zero.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/core/Coroutine.h"

using namespace engine;

namespace {

struct Counter : Component {
  int fixed = 0, updates = 0, invoked = 0;
  // Delayed calls find their target by this text. Awake runs inside AddComponent, so the handler
  // is in place before a test can schedule it.
  void Awake() override { RegisterHandler("Tick", [this] { ++invoked; }); }
  void FixedUpdate() override { ++fixed; }
  void Update() override { ++updates; }
};

struct FixedCase {
  std::vector<double> frames;  // real seconds per frame
  int expectedSteps;
};

class FixedStepTest : public ::testing::TestWithParam<FixedCase> {};

TEST_P(FixedStepTest, StepsFollowAccumulatedGameTime) {
  enginetest::TestEngine eng;
  auto* c = GameObject::Create("C")->AddComponent<Counter>();
  // What is left after whole steps of 0.02 s carries over to the next frame: three frames of 1/60
  // s make 0.05 s, which gives two steps and leaves 0.01 s.
  for (double f : GetParam().frames) eng.Step(f);
  EXPECT_EQ(c->fixed, GetParam().expectedSteps);
}

INSTANTIATE_TEST_SUITE_P(FrameLengths, FixedStepTest,
                         ::testing::Values(FixedCase{{0.02}, 1},                   // one whole step
                                           FixedCase{{0.01, 0.01}, 1},             // two halves make one
                                           FixedCase{{1.0 / 60, 1.0 / 60, 1.0 / 60}, 2},  // 0.05 s
                                           FixedCase{{0.1}, 5},
                                           FixedCase{{0.019}, 0},
                                           // A long stall counts as at most 0.333 s: 16 steps, not 50.
                                           FixedCase{{1.0}, 16},
                                           FixedCase{{0.02, 0.02, 0.02, 0.02, 0.02}, 5}));

TEST(TimeTest, FrameDeltaIsClampedAndScaled) {
  enginetest::TestEngine eng;
  eng.Step(2.0);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.333f);
  // The clamp applies to game time only; the unscaled delta keeps the full two seconds.
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 2.0f);
  Time::SetTimeScale(0.5f);
  eng.Step(0.1);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.05f);
}

// A component that records what each kind of wait saw.
struct Waiter : Component {
  std::vector<std::string> seen;
  Coroutine GameWait() {
    co_await WaitForSeconds{1.0f};
    seen.push_back("game");
  }
  Coroutine RealWait() {
    co_await WaitForSecondsRealtime{1.0f};
    seen.push_back("real");
  }
  void Awake() override { RegisterHandler("Later", [this] { seen.push_back("invoke"); }); }
  void Update() override { ++updates; }
  int updates = 0;
};

TEST(TimeTest, TimeScaleZeroStopsGameTimeButNotRealTimeOrUpdate) {
  enginetest::TestEngine eng;
  auto* w = GameObject::Create("W")->AddComponent<Waiter>();
  auto* c = w->gameObject()->AddComponent<Counter>();
  w->StartCoroutine(w->GameWait());
  w->StartCoroutine(w->RealWait());
  // All three waits last one second and start before time is stopped, so only the kind of clock
  // they follow can set them apart.
  w->Invoke("Later", 1.0f);
  Time::SetTimeScale(0.0f);
  eng.Frames(120, 1.0 / 60);  // two real seconds
  EXPECT_EQ(w->seen, (std::vector<std::string>{"real"}));
  EXPECT_EQ(c->fixed, 0);
  EXPECT_EQ(w->updates, 120);
  EXPECT_TRUE(w->IsInvoking("Later"));
  Time::SetTimeScale(1.0f);
  // No game time passed at scale zero, so both game-time waits still have their full second to go;
  // 70 frames make about 1.17 s.
  eng.Frames(70, 1.0 / 60);
  // Both fall due in the same frame; delayed calls run before coroutines.
  EXPECT_EQ(w->seen, (std::vector<std::string>{"real", "invoke", "game"}));
  EXPECT_FALSE(w->IsInvoking("Later"));
}

TEST(TimeTest, RepeatingInvokeAndCancel) {
  enginetest::TestEngine eng;
  auto* c = GameObject::Create("C")->AddComponent<Counter>();
  c->InvokeRepeating("Tick", 0.5f, 1.0f);
  eng.Frames(35, 0.1);  // 3.5 s: at 0.5, 1.5, 2.5, 3.5
  EXPECT_EQ(c->invoked, 4);
  c->CancelInvoke("Tick");
  // Three more seconds would have brought three more calls had the cancel not worked.
  eng.Frames(30, 0.1);
  EXPECT_EQ(c->invoked, 4);
}

TEST(TimeTest, InvokeStopsWithItsOwner) {
  struct Case {
    const char* name;
    std::function<void(Counter*)> end;
  } cases[] = {
      {"its object destroyed at once", [](Counter* c) { DestroyImmediate(c->gameObject()); }},
      {"its object destroyed at the end of the frame", [](Counter* c) { Destroy(c->gameObject()); }},
      {"the component alone destroyed", [](Counter* c) { Destroy(c); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // A new engine for each case keeps pending calls from one case out of the next.
    enginetest::TestEngine eng;
    int calls = 0;
    auto* c = GameObject::Create("C")->AddComponent<Counter>();
    // Counts into a local variable, because the component no longer exists when the count is read.
    c->RegisterHandler("Tick", [&calls] { ++calls; });
    c->InvokeRepeating("Tick", 0.1f, 0.1f);
    eng.Frames(3, 0.1);
    // Without this check the test would also pass if the repeating call had not run at all.
    ASSERT_GT(calls, 0) << "the call runs while its owner lives";
    k.end(c);
    eng.Step(0.1);  // a deferred destroy takes effect at the end of this frame
    // Taken after the frame in which the owner goes, since a call may still run before a deferred
    // destroy takes effect.
    int atTheEnd = calls;
    eng.Frames(10, 0.1);
    EXPECT_EQ(calls, atTheEnd);
  }
}

}  // namespace
