// Boats on the bank and water of the fishing tests, with the real angler and the location's real game
// panel: the throttle and speed rules, a path boat going round its loop, the steered boat's body at a few
// throttles, the engine sound, the hand-over between steering and fishing, the boat panel, and the angler
// beginning the location in a boat and steering it with the move stick.
#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "game/fishing/Rod.h"
#include "game/world/boats/Boat.h"
#include "game/world/boats/BoatControlPanel.h"
#include "engine/physics/CharacterInput.h"
#include "tests/game/panel/PanelLocationFixture.h"

namespace paneltest {
namespace {

using Ostrel::boats::Boat;
using Ostrel::boats::BoatControlPanel;
using Type = Boat::Type;
using engine::Vector2;
using engine::Vector3;

using Mode = Ostrel::player::PlayerManager::PlayerMode;

class BoatTest : public PanelLocationTest {
 protected:
  // A boat from its template, placed on the water well away from the bank.
  Boat* MakeBoat(const char* templateName, Vector3 at = {0, 0, 30}) {
    engine::GameObject* g = engine::Instantiate(templateName);
    EXPECT_NE(g, nullptr) << templateName;
    if (!g) return nullptr;
    g->transform()->SetPosition(at);
    Boat* boat = g->GetComponent<Boat>();
    if (!boat) boat = g->transform()->FindDeep("Boat")->gameObject()->GetComponent<Boat>();
    return boat;
  }
  void Seconds(double seconds, double step = 0.02) {
    for (double t = 0; t < seconds - 1e-9; t += step) env.Step(step);
  }
};

TEST_F(BoatTest, TheThrottleFollowsTheStickByItsRules) {
  struct Case {
    const char* what;
    bool autoThroleDown;
    bool steering;
    float start;
    float stick;
    float seconds;
    float throttle;
  };
  const Case cases[] = {
      {"half stick holds the throttle", false, true, 0.3f, 0.5f, 2, 0.3f},
      {"full stick climbs at 0.2 per second", false, true, 0, 1, 2, 0.4f},
      {"and stops at 1", false, true, 0.9f, 0.95f, 2, 1},
      {"stick back brings it down at 0.2", false, true, 0.5f, -1, 1, 0.3f},
      {"auto: the throttle goes to the stick at 0.5", true, true, 0, 0.6f, 1, 0.5f},
      {"auto: released, it comes down at 0.5", true, true, 0.8f, 0, 1, 0.3f},
      {"auto: stick back counts as released", true, true, 0.8f, -0.5f, 2, 0},
      {"fishing: it falls at 0.5 whatever the stick", false, false, 0.8f, 1, 1, 0.3f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Boat boat;
    boat.autoThroleDown = c.autoThroleDown;
    boat.isPlayerControlBoat = c.steering;
    boat.currentThrole = c.start;
    boat.playerInputValue = {0, c.stick};
    for (int i = 0; i < static_cast<int>(std::lround(c.seconds / 0.02f)); ++i) boat.SpeedAndThrole(0.02f);
    EXPECT_NEAR(boat.currentThrole, c.throttle, 1e-4f);
  }
  // The speed follows the throttle at the acceleration, up to the top speed.
  Boat boat;
  boat.currentThrole = 1;
  boat.isPlayerControlBoat = true;
  boat.playerInputValue = {0, 1};
  for (int i = 0; i < 500; ++i) boat.SpeedAndThrole(0.02f);
  EXPECT_NEAR(boat.currentSpeed, 1.0f, 1e-3f) << "0.1 m/s per second for 10 s";
  for (int i = 0; i < 1000; ++i) boat.SpeedAndThrole(0.02f);
  EXPECT_FLOAT_EQ(boat.currentSpeed, boat.maxSpeed);
}

TEST_F(BoatTest, APathBoatGoesRoundItsLoopAndWithoutPointsStaysPut) {
  Boat* boat = MakeBoat("World/Boats/RowingBoat", {0, 0, 30});
  ASSERT_NE(boat, nullptr);
  ASSERT_EQ(boat->movePoints.size(), 8u);
  env.Step();
  boat->SetPlayerInputValue({0, 1});
  std::vector<int> reached;
  Vector3 last = boat->transform()->position();
  for (int i = 0; i < 60 * 120 && reached.size() < 9; ++i) {
    int before = boat->nextMovePointIndex;
    env.Step(1.0 / 60);
    Vector3 now = boat->transform()->position();
    // Never more than the frame's speed allows: it does not jump to a point.
    ASSERT_LE(Vector3::Distance(now, last), boat->currentSpeed / 60 + 1e-4f);
    last = now;
    if (boat->nextMovePointIndex != before) reached.push_back(before);
  }
  // It starts on the first point, so it heads for the second at once.
  EXPECT_EQ(reached, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 0, 1})) << "in order, wrapping to the first";
  EXPECT_NEAR(boat->transform()->position().y, 0, 1e-4f);
  // Heading for the next point along the ground, never pitched or rolled.
  Vector3 ahead = boat->movePoints[static_cast<size_t>(boat->nextMovePointIndex)]->position() - boat->transform()->position();
  ahead.y = 0;
  EXPECT_GT(Vector3::Dot(boat->transform()->forward(), ahead.Normalized()), 0.5f);
  EXPECT_NEAR(boat->transform()->up().y, 1, 1e-4f);

  boat->movePoints.clear();
  Vector3 at = boat->transform()->position();
  env.Frames(30);
  EXPECT_EQ(boat->transform()->position(), at);
}

// The steered boat is a body pushed by an acceleration of its path speed against its drag: its speed
// settles at the speed that throttle asks for.
TEST_F(BoatTest, TheSteeredBoatsSpeedAtAFewThrottles) {
  for (float stick : {0.25f, 0.5f, 1.0f}) {
    SCOPED_TRACE(stick);
    Boat* boat = MakeBoat("World/Boats/MotorBoat", {0, 0, 40});
    ASSERT_NE(boat, nullptr);
    boat->startPlayerInBoat = false;
    boat->autoThroleDown = true;
    env.Step();
    boat->SetPlayerInputValue({0, stick});
    Seconds(20);
    float asked = boat->maxSpeed * stick;
    EXPECT_NEAR(boat->GetPowerThrole(), stick, 1e-4f);
    EXPECT_NEAR(boat->GetCurrentSpeed(), asked, 1e-3f);
    EXPECT_NEAR(boat->GetVelocitySpeed(), asked, asked * 0.05f);
    Vector3 v = boat->rigidbody->velocity();
    EXPECT_NEAR(v.y, 0, 1e-3f) << "it stays on the water";
    EXPECT_GT(Vector3::Dot(v.Normalized(), boat->transform()->forward()), 0.99f);
    engine::DestroyImmediate(boat->gameObject());
  }
  // Full stick to one side turns it by the steering speed every physics step.
  Boat* boat = MakeBoat("World/Boats/MotorBoat", {0, 0, 40});
  boat->startPlayerInBoat = false;
  env.Step();
  float yaw = boat->transform()->eulerAngles().y;
  boat->SetPlayerInputValue({1, 0});
  Seconds(1);
  float turned = std::fmod(boat->transform()->eulerAngles().y - yaw + 360.0f, 360.0f);
  EXPECT_NEAR(turned, boat->steringSpeed * 50, 0.5f);
  EXPECT_NEAR(boat->transform()->eulerAngles().x, 0, 1e-3f);
  EXPECT_NEAR(boat->transform()->eulerAngles().z, 0, 1e-3f);
}

TEST_F(BoatTest, TheEngineSoundFollowsTheThrottle) {
  struct Case {
    Type type;
    bool steering;
    float throttle, volume, pitch;
  };
  for (const Case& c : {Case{Type::ThroleControl, true, 1, 1, 1.2f}, Case{Type::AutoSwim, true, 0.2f, 0.2f, 1.1f},
                        Case{Type::FullControll, true, 1, 1, 1.8f}, Case{Type::FullControll, true, 0, 0.2f, 1},
                        Case{Type::FullControll, false, 1, 0, 1}}) {
    auto sound = Boat::EngineSoundFor(c.type, c.steering, c.throttle);
    EXPECT_FLOAT_EQ(sound.volume, c.volume);
    EXPECT_FLOAT_EQ(sound.pitch, c.pitch);
  }
  Boat* boat = MakeBoat("World/Boats/MotorBoat", {0, 0, 40});
  boat->startPlayerInBoat = false;
  env.Step();
  engine::audio::AudioSource* engineSource = boat->engineAudioSource.get();
  ASSERT_NE(engineSource, nullptr);
  EXPECT_TRUE(engineSource->isPlaying()) << "idling while steered";
  boat->GetSetIsPlayerControlBoat(false);
  env.Frames(3);
  EXPECT_FALSE(engineSource->isPlaying()) << "silent while he fishes";
}

// The boat's model rocks by its animator; under way, the animation's events splash at the bow, louder and
// higher the faster it goes; a boat lying still makes no splash.
TEST_F(BoatTest, ABoatUnderWaySplashesFromItsAnimation) {
  Boat* boat = MakeBoat("World/Boats/RowingBoat", {0, 0, 30});
  ASSERT_NE(boat, nullptr);
  env.Step();
  ASSERT_NE(boat->animator.get(), nullptr);
  engine::audio::AudioSource* splash = boat->waterSplashAudioSource.get();
  ASSERT_NE(splash, nullptr);
  int splashes = 0;
  float lastVolume = splash->volume();
  auto watch = [&](double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += 1.0 / 60) {
      env.Step(1.0 / 60);
      if (splash->volume() == lastVolume) continue;
      lastVolume = splash->volume();
      ++splashes;
      const float speed = boat->currentSpeed;
      EXPECT_TRUE(splash->isPlaying());
      EXPECT_GE(lastVolume, 0.1f * speed * 0.1f - 1e-4f);
      EXPECT_LE(lastVolume, 0.3f * speed * 0.1f + 1e-4f);
      EXPECT_GE(splash->pitch(), 1 + 0.1f * speed * 0.2f - 1e-3f);
      EXPECT_LE(splash->pitch(), 1 + 0.3f * speed * 0.2f + 1e-3f);
    }
  };
  watch(3);
  EXPECT_EQ(splashes, 0) << "lying still";
  boat->SetPlayerInputValue({0, 1});
  watch(12);
  ASSERT_GT(boat->currentSpeed, 0.5f);
  splashes = 0;
  watch(3.2);
  EXPECT_GE(splashes, 3) << "two splashes in every 1.6 s of the animation under way";
}

// With the real angler: steering holds him at the helm with his turning frozen and the boat free to move;
// fishing puts him at the fishing place once and holds the boat still.
TEST_F(BoatTest, SteeringAndFishingHandTheAnglerOver) {
  Boat* boat = MakeBoat("World/Boats/MotorBoat", {0, 0, 40});
  ASSERT_NE(boat, nullptr);
  env.Step();
  ASSERT_EQ(boat->thirdPersonController.get(), angler->gameObject()->GetComponent<engine::ThirdPersonController>());
  env.Frames(3);
  engine::Transform* helm = boat->sterringBoatPoint.get();
  Vector3 d = angler->transform()->position() - helm->position();
  EXPECT_LT(d.Magnitude(), 0.05f) << d.x << " " << d.y << " " << d.z;
  EXPECT_TRUE(boat->thirdPersonController->freezeRotation());
  EXPECT_FALSE(boat->rigidbody->isKinematic());

  BoatControlPanel panel;
  panel.SetBoat(boat);
  panel.SetControllOrFishingButton();
  EXPECT_FALSE(boat->isPlayerControlBoat);
  env.Frames(3);
  EXPECT_LT(Vector3::Distance(angler->transform()->position(), boat->characterFishingPoint->position()), 0.05f);
  EXPECT_FALSE(boat->thirdPersonController->freezeRotation());
  EXPECT_TRUE(boat->rigidbody->isKinematic());
  // Once only: he may turn and stay where he turned.
  angler->gameObject()->GetComponent<engine::ThirdPersonController>()->Teleport(
      boat->characterFishingPoint->position() + Vector3{0.3f, 0, 0}, engine::Quaternion::identity());
  env.Frames(3);
  EXPECT_GT(Vector3::Distance(angler->transform()->position(), boat->characterFishingPoint->position()), 0.2f);
}

TEST_F(BoatTest, TheBoatPanelShowsSpeedPowerAndTheToggleWhenTheHandsAreFree) {
  Boat* boat = MakeBoat("World/Boats/MotorBoat", {0, 0, 40});
  env.Step();
  // The game panel makes the boat's panel for the boat the angler begins in.
  ASSERT_EQ(gamePanel->GetCurrentBoat(), boat);
  env.Step();
  auto* panel = dynamic_cast<BoatControlPanel*>(gamePanel->currentBoatControlPanel.get());
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->currentBoat.get(), boat);
  EXPECT_EQ(panel->gamePanel.get(), gamePanel);
  boat->currentThrole = 0.42f;
  env.Step();
  EXPECT_EQ(panel->powerText->text(), GameManager::GetTranslateText("POWER") + ": 42 %");
  EXPECT_EQ(BoatControlPanel::SpeedText(1.0f), "5.0 km/h") << "the panel's own scale of 5";
  EXPECT_EQ(BoatControlPanel::SpeedText(0.3f), "1.5 km/h");

  angler->playerMode = Mode::Idle;
  env.Step();
  EXPECT_TRUE(panel->controllBoatButton->activeSelf());
  EXPECT_EQ(panel->controllBoatTextButton->text(), GameManager::GetTranslateText("START_FISHING"));
  panel->SetControllOrFishingButton();
  env.Step();
  EXPECT_EQ(panel->controllBoatTextButton->text(), GameManager::GetTranslateText("CONTROLL_BOAT"));

  // A rod in the hand hides the toggle; so does a boat on a path.
  FillFloatSet(0);
  Select(0);
  ASSERT_NE(RiggedRod(), nullptr);
  env.Step();
  EXPECT_FALSE(panel->controllBoatButton->activeSelf());
  Select(-1);
  angler->currentSelectedSet = Ostrel::player::PlayerManager::PlayerFishingSets::None;
  env.Frames(3);
  boat->type = Type::ThroleControl;
  env.Step();
  EXPECT_FALSE(panel->controllBoatButton->activeSelf());
}

// The angler begins the location in the motor boat: the game panel takes it, and the angler's move stick
// drives it: pushed forward the boat gathers speed, to one side it turns; the panel hides while he steers.
TEST_F(BoatTest, TheAnglerBeginsInTheBoatAndSteersItWithTheMoveStick) {
  Boat* aboard = MakeBoat("World/Boats/MotorBoat", {0, 0, 40});
  Boat* other = MakeBoat("World/Boats/RowingBoat", {20, 0, 40});
  ASSERT_TRUE(aboard->startPlayerInBoat);
  ASSERT_FALSE(other->startPlayerInBoat);
  env.Step();
  ASSERT_EQ(gamePanel->GetCurrentBoat(), aboard);
  auto* input = angler->gameObject()->GetComponent<engine::CharacterInput>();
  ASSERT_NE(input, nullptr);
  Vector3 start = aboard->transform()->position();
  for (int i = 0; i < 60 * 8; ++i) {
    input->move = {0, 1};
    env.Step(1.0 / 60);
  }
  EXPECT_EQ(aboard->GetPlayerInputValue().y, 1) << "the angler hands his stick to the boat";
  EXPECT_GT(aboard->GetPowerThrole(), 0.5f);
  EXPECT_GT(aboard->GetVelocitySpeed(), 1.0f);
  EXPECT_GT(Vector3::Distance(aboard->transform()->position(), start), 5.0f);
  // Placed at the helm in every physics step, before the step moves the boat: never more than a step behind.
  EXPECT_LT(Vector3::Distance(angler->transform()->position(), aboard->sterringBoatPoint->position()),
            aboard->GetVelocitySpeed() * 0.02f + 0.01f)
      << "at the helm all the way";
  EXPECT_EQ(other->GetPlayerInputValue().y, 0) << "only the boat he is in";
  float yaw = aboard->transform()->eulerAngles().y;
  for (int i = 0; i < 30; ++i) {
    input->move = {1, 0};
    env.Step(1.0 / 60);
  }
  EXPECT_GT(std::fmod(aboard->transform()->eulerAngles().y - yaw + 360.0f, 360.0f), 5.0f);
}

}  // namespace
}  // namespace paneltest
