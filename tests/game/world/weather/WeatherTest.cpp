// The sky and weather of a location from its real template: the blend toward a palette colour and where it
// ends, the rain and the thunder it brings, and the weather standing still with the game clock.
#include <cmath>
#include <limits>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "game/world/weather/SkyAndWeatherManager.h"
#include "tests/game/core/GameCoreFixture.h"

namespace gamecoretest {
namespace {

using engine::Color;
using Ostrel::skyAndWeather::SkyAndWeatherManager;

class WeatherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::GameObject* sun = engine::GameObject::Create("Sun");
    sunLight = sun->AddComponent<engine::render::Light>();
    engine::GameObject* camera = engine::GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<engine::render::Camera>();
    camera->transform()->SetPosition({3, 2, -5});
    engine::GameObject* made = GameCoreEngine::Make("World/Weather/SkyAndWeather");
    ASSERT_NE(made, nullptr);
    weather = made->GetComponent<SkyAndWeatherManager>();
    env.Step();
    ASSERT_NE(weather->skyCloudMaterial, nullptr);
    ASSERT_EQ(weather->sunLight.get(), sunLight) << "the location's sun, found";
    // The tests choose the weather; no change comes by itself.
    weather->changeWeatherTimer = 1e6f;
  }
  Color Tint() const { return weather->skyCloudMaterial->GetColor("_TintColor"); }
  void Target(Color c) { weather->currentCloudsColor = c; }
  void Seconds(double seconds, double step = 0.1) {
    for (double t = 0; t < seconds - 1e-9; t += step) env.Step(step);
  }

  GameCoreEngine env;
  engine::render::Light* sunLight = nullptr;
  SkyAndWeatherManager* weather = nullptr;
};

// Every blend ends on its target, however small the step: a blend that only ever came near would keep
// touching the rain and the thunder in every frame.
TEST_F(WeatherTest, TheBlendEndsExactlyOnItsTarget) {
  struct Case {
    const char* what;
    Color from, to;
    float fraction;
  };
  const Case cases[] = {
      {"a whole colour at a frame's fraction", {1, 1, 1, 0.35f}, {0.36f, 0.38f, 0.43f, 0.93f}, 0.0016f},
      {"the last ulp, which rounding cannot cross", {0.5f, 0.5f, 0.5f, 0.5f}, {0.50001f, 0.5f, 0.5f, 0.5f}, 0.0016f},
      {"a tiny fraction", {0.2f, 0.3f, 0.4f, 0.1f}, {0.9f, 0.1f, 0.5f, 0.9f}, 1e-6f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Color now = c.from;
    int steps = 0;
    while (!(now.r == c.to.r && now.g == c.to.g && now.b == c.to.b && now.a == c.to.a) && steps < 50'000'000) {
      now = SkyAndWeatherManager::BlendToward(now, c.to, c.fraction);
      ++steps;
    }
    EXPECT_LT(steps, 50'000'000) << "it never settled";
  }
  // Midway it moves by the fraction of the way; a zero step moves nothing.
  Color half = SkyAndWeatherManager::BlendToward({0, 0, 0, 0}, {1, 1, 1, 1}, 0.5f);
  EXPECT_FLOAT_EQ(half.r, 0.5f);
  Color still = SkyAndWeatherManager::BlendToward({0.3f, 0.3f, 0.3f, 0.3f}, {1, 1, 1, 1}, 0);
  EXPECT_FLOAT_EQ(still.r, 0.3f);
}

TEST_F(WeatherTest, TheSkyTheLightsAndTheFogBlendTowardTheTargetAndStopThere) {
  const Color storm{0.36f, 0.38f, 0.43f, 0.9f};
  Target(storm);
  env.Step(0.2);
  Color first = Tint();
  EXPECT_NE(first.a, weather->cloudsColors[0].a);
  auto* renderer = engine::render::Renderer::Get();
  EXPECT_EQ(sunLight->color.r, first.r);
  EXPECT_EQ(renderer->settings().ambientLight.g, first.g);
  EXPECT_EQ(renderer->settings().fogColor.b, first.b);
  EXPECT_EQ(weather->cloudsIntensity, first.a);
  Seconds(400, 0.25);
  Color end = Tint();
  EXPECT_EQ(end.r, storm.r);
  EXPECT_EQ(end.a, storm.a);
  // Settled: the lights are left alone from then on.
  sunLight->color = {1, 0, 0, 1};
  env.Frames(3);
  EXPECT_EQ(sunLight->color.g, 0);
}

TEST_F(WeatherTest, AStormyTargetRainsAndThundersAndAClearOneStopsTheRain) {
  auto* rain = weather->rainParticles.get();
  auto* source = weather->audioSource.get();
  ASSERT_TRUE(rain && source && weather->stormLight.get());
  Target({0.36f, 0.38f, 0.43f, 0.9f});
  // Above 0.5 it rains: the drops start, then their rate follows the intensity.
  while (weather->cloudsIntensity <= 0.5f) env.Step(0.25);
  EXPECT_TRUE(rain->isPlaying());
  env.Step(0.25);
  EXPECT_FLOAT_EQ(rain->rateOverTime(), (weather->cloudsIntensity - 0.5f) * 4000);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(source->clip()->name(), weather->weatherClips[0]);
  EXPECT_FLOAT_EQ(source->volume(), weather->cloudsIntensity - 0.5f);
  while (weather->cloudsIntensity <= 0.8f) env.Step(0.25);
  env.Step(0.05);
  EXPECT_TRUE(weather->playThunder);
  EXPECT_GT(weather->stormLight->intensity, 0) << "the flash";

  // Two flashes are at least 15 s of real time apart, and none comes once the sky has settled.
  int flashes = 0;
  double lastFlash = -1e9, shortestGap = 1e9;
  bool lit = false;
  for (int i = 0; i < 4 * 200; ++i) {
    env.Step(0.25);
    bool now = weather->stormLight->intensity > 0;
    if (now && !lit) {
      double t = engine::Time::realtimeSinceStartup();
      shortestGap = std::min(shortestGap, t - lastFlash);
      lastFlash = t;
      ++flashes;
    }
    lit = now;
  }
  EXPECT_GE(shortestGap, 15.0);
  EXPECT_FALSE(weather->playThunder) << "settled on the target: no further thunder";
  EXPECT_TRUE(rain->isPlaying()) << "the rain keeps its last rate";

  // Toward a clear sky the rain stops in the frame the intensity falls to 0.5.
  Target({0.8f, 0.82f, 0.86f, 0.3f});
  while (weather->cloudsIntensity > 0.5f) {
    EXPECT_TRUE(rain->isPlaying());
    env.Step(0.25);
  }
  EXPECT_FALSE(rain->isEmitting());
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(WeatherTest, TheWeatherChangesOnGameTimeAndStandsWhileTheClockIsStopped) {
  weather->changeWeatherTimer = 30;
  weather->cloudsColors = {{0.5f, 0.5f, 0.5f, 0.2f}};
  engine::Time::SetTimeScale(0);
  Seconds(60);
  EXPECT_FLOAT_EQ(weather->changeWeatherTimer, 30);
  engine::Time::SetTimeScale(1);
  Seconds(30.1);
  EXPECT_GE(weather->changeWeatherTimer, 60);
  EXPECT_LT(weather->changeWeatherTimer, 120);
  EXPECT_EQ(weather->currentCloudsColor.r, 0.5f) << "a palette of one colour";
  Seconds(200, 0.25);
  EXPECT_EQ(Tint().a, 0.2f);
}

}  // namespace
}  // namespace gamecoretest
