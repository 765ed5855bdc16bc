/*
 * Drives coroutines on a component through the engine's frames and checks when they resume and
 * what ends them. Runner's coroutines leave traces in its log and counter, and the tests compare
 * these after a set number of steps. Where a trace is not enough, the scheduler's running count
 * shows whether a coroutine is really gone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/core/Coroutine.h"

using namespace engine;

namespace {

struct Runner : Component {
  std::vector<std::string> log;
  bool flag = false;
  int nested = 0;

  Coroutine Frames() {
    log.push_back("start");
    co_await NextFrame{};
    log.push_back("next");
    co_await EndOfFrame{};
    log.push_back("end");
  }
  Coroutine Child() {
    co_await WaitForSeconds{0.5f};
    ++nested;
  }
  Coroutine Parent() {
    co_await Child();
    co_await Child();
    log.push_back("children done");
  }
  Coroutine Until() {
    co_await WaitUntil{[this] { return flag; }};
    log.push_back("until");
  }
  // Never finishes by itself, so when it stops counting or leaves the scheduler, something else
  // ended it.
  Coroutine Forever() {
    for (;;) {
      ++nested;
      co_await NextFrame{};
    }
  }
};

struct CoroutineTest : ::testing::Test {
  enginetest::TestEngine eng;
  Runner* r = GameObject::Create("R")->AddComponent<Runner>();
};

TEST_F(CoroutineTest, RunsToItsFirstWaitAtOnceThenByFrame) {
  r->StartCoroutine(r->Frames());
  EXPECT_EQ(r->log, (std::vector<std::string>{"start"}));
  eng.Step();
  // The next-frame wait resumes in step 4 of the next frame, the end-of-frame wait in step 7 of the same.
  EXPECT_EQ(r->log, (std::vector<std::string>{"start", "next", "end"}));
}

TEST_F(CoroutineTest, AwaitedChildrenRunInTurn) {
  r->StartCoroutine(r->Parent());
  // Each child waits 0.5 s. Side by side both would be done after these 0.6 s; one after the
  // other, the second needs the next five frames.
  eng.Frames(6, 0.1);
  EXPECT_EQ(r->nested, 1);
  eng.Frames(5, 0.1);
  EXPECT_EQ(r->nested, 2);
  EXPECT_EQ(r->log, (std::vector<std::string>{"children done"}));
}

TEST_F(CoroutineTest, WaitUntilChecksEachFrame) {
  r->StartCoroutine(r->Until());
  eng.Frames(3);
  EXPECT_TRUE(r->log.empty());
  r->flag = true;
  eng.Step();
  EXPECT_EQ(r->log, (std::vector<std::string>{"until"}));
}

TEST_F(CoroutineTest, DeactivationAndDestroyEndCoroutines) {
  r->StartCoroutine(r->Forever());
  eng.Frames(3);
  int before = r->nested;
  r->gameObject()->SetActive(false);
  // Reactivating does not resume the coroutine: the count stays where it was, so it was ended, not
  // paused.
  r->gameObject()->SetActive(true);
  eng.Frames(3);
  EXPECT_EQ(r->nested, before);
  r->StartCoroutine(r->Forever());
  EXPECT_EQ(eng->scheduler().runningCount(), 1u);
  DestroyImmediate(r->gameObject());
  EXPECT_EQ(eng->scheduler().runningCount(), 0u);
  // Frames after the destruction must run without resuming anything on the dead component.
  eng.Frames(2);
}

TEST_F(CoroutineTest, StopCoroutineEndsOnlyThatOne) {
  auto a = r->StartCoroutine(r->Forever());
  r->StartCoroutine(r->Forever());
  r->StopCoroutine(a);
  EXPECT_EQ(eng->scheduler().runningCount(), 1u);
  r->StopAllCoroutines();
  EXPECT_EQ(eng->scheduler().runningCount(), 0u);
}

TEST_F(CoroutineTest, InactiveOwnerCannotStartOne) {
  r->gameObject()->SetActive(false);
  EXPECT_FALSE(r->StartCoroutine(r->Forever()));
  EXPECT_EQ(eng->scheduler().runningCount(), 0u);
}

}  // namespace
