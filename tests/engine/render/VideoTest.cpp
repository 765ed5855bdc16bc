/*
 * Plays clips through a VideoPlayer in a stepped test engine and checks when playback ends, how
 * often onEnd fires and whether overlay triangles are still drawn. Make comes first in a test: it
 * builds a new engine, renderer and player and zeroes the count that onEnd raises. The test then
 * sets the clip and flags, calls Play and steps the engine.
 */
#include <gtest/gtest.h>

#include "../core/TestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/video/VideoPlayer.h"

using namespace engine;
using namespace engine::render;
using namespace engine::render::video;

namespace {


class VideoTest : public ::testing::Test {
 protected:
  void Make(const std::string& dataDir) {
    // The old engine goes before the new one is built, so two engines never live at once when a
    // loop calls Make again.
    eng.reset();
    ended = 0;
    eng = std::make_unique<enginetest::TestEngine>(dataDir);
    renderer = (*eng)->AddService(std::make_unique<Renderer>(nullptr));
    player = GameObject::Create("Intro")->AddComponent<VideoPlayer>();
    player->onEnd = [this](VideoPlayer&) { ++ended; };
  }
  std::unique_ptr<enginetest::TestEngine> eng;
  Renderer* renderer = nullptr;
  VideoPlayer* player = nullptr;
  int ended = 0;
};

TEST_F(VideoTest, ClipThatCannotPlayEndsAtOnce) {
  // A missing clip, a file that is not a video, a path (a name is never turned into one), no name.
  const char* cases[] = {"NoSuchClip", "Broken", "../scenes/RenderTestScene", ""};
  for (const char* c : cases) {
    Make(enginetest::FixtureData());
    player->clip = c;
    player->fullScreen = true;
    player->Play();
    EXPECT_EQ(ended, 1) << c;
    EXPECT_FALSE(player->isPlaying()) << c;
    eng->Step();
    EXPECT_EQ(ended, 1) << c;
    EXPECT_EQ(renderer->stats().overlayTriangles, 0) << c;
  }
}

TEST_F(VideoTest, IntroPlaysInRealTimeAndEndsOnce) {
  Make(FISHING_DATA_DIR);
  player->clip = "Intro";
  player->fullScreen = true;
  player->Play();
  ASSERT_TRUE(player->isPlaying());
  ASSERT_TRUE(player->texture());
  EXPECT_EQ(player->texture()->width(), 480);
  EXPECT_EQ(player->texture()->height(), 270);
  double length = player->length();
  EXPECT_GT(length, 2.0);
  EXPECT_LT(length, 10.0);
  Time::SetTimeScale(0);  // a paused game does not hold the intro
  uint64_t version = player->texture()->version();
  int frames = 0;
  // The cap of 1000 frames is 40 seconds, so a clip that never ends fails the test instead of
  // hanging it.
  while (player->isPlaying() && frames < 1000) {
    eng->Step(0.04);
    ++frames;
    if (frames == 2) {
      EXPECT_GT(renderer->stats().overlayTriangles, 0);
    }
  }
  EXPECT_EQ(ended, 1);
  // The tolerance is a little over two steps of 0.04.
  EXPECT_NEAR(frames * 0.04, length, 0.09);
  EXPECT_GT(player->texture()->version(), version + 50);  // the picture moved on with the clip
  eng->Step();
  EXPECT_EQ(renderer->stats().overlayTriangles, 0);  // the full-screen picture went with the end
  EXPECT_EQ(ended, 1);
}

TEST_F(VideoTest, LoopingClipStartsAgain) {
  Make(FISHING_DATA_DIR);
  player->clip = "Intro";
  player->loop = true;
  player->Play();
  double length = player->length();
  // Two and a half lengths stop in the middle of the third pass.
  for (int i = 0; i < static_cast<int>(length * 2.5 / 0.05); ++i) eng->Step(0.05);
  EXPECT_TRUE(player->isPlaying());
  EXPECT_EQ(ended, 0);
  EXPECT_LT(player->time(), length);
}

}  // namespace
