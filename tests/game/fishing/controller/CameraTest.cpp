// The player camera: the view by what the player does, the blend toward it, the menu's circling view on
// real time and the extra follow target of a cast.
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "game/fishing/PlayerCameraManager.h"
#include "tests/game/fishing/controller/ControllerFixture.h"

namespace controllertest {
namespace {

using Ostrel::player::PlayerCameraManager;
using View = PlayerCameraManager::ViewType;
using PMode = Ostrel::player::PlayerManager::PlayerMode;

// ChooseView is asked with plain input values, so the choice is tested without a camera or a
// scene.
TEST(CameraViewChoice, ByTheSlotTheModeAndTheAccessory) {
  struct Row {
    const char* name;
    PlayerCameraManager::ViewInput in;
    bool change;
    View view;
    float damping;
  };
  // Sets the mode alone and leaves the other inputs at their defaults, so a row spells out only
  // what matters to it.
  auto mode = [](PMode m) {
    PlayerCameraManager::ViewInput in;
    in.playerMode = static_cast<int>(m);
    return in;
  };
  // The input is taken by value, so each row changes its own copy.
  auto with = [](PlayerCameraManager::ViewInput in, auto&& f) {
    f(in);
    return in;
  };
  // The order of precedence shows in the rows: a rod support nearby wins over a finder in the
  // hands. A damping of -1 means the choice leaves the blend speed as it was, while 0.1 gives the
  // slow blend of the landing views.
  const Row rows[] = {
      {"idle", mode(PMode::Idle), true, View::Idle, 1},
      {"idle at a rod support, even with a finder", with(mode(PMode::Idle), [](auto& i) { i.nearRodSupport = i.fishFinderHeld = true; }),
       true, View::IdleOnRodSupportView, 1},
      {"idle with a finder", with(mode(PMode::Idle), [](auto& i) { i.fishFinderHeld = true; }), true, View::FishFinderView, 1},
      {"idle with a slingshot", with(mode(PMode::Idle), [](auto& i) { i.slingshotHeld = true; }), true, View::SlingshotView, 1},
      {"moving keeps the blend speed", mode(PMode::Moving), true, View::Move, -1},
      {"the float slot open", with(mode(PMode::ChangeItems), [](auto& i) { i.equipmentSlotKind = 3; }), true, View::OnFloatFront, -1},
      {"the groundbait slot shows the feeder", with(mode(PMode::ChangeItems), [](auto& i) { i.equipmentSlotKind = 9; }), true,
       View::OnFeederFront, -1},
      {"a slot window with no slot: no change", mode(PMode::ChangeItems), false, View::Idle, -1},
      {"aiming a ball", with(mode(PMode::SelectAccessory), [](auto& i) { i.accessoryKind = 9; i.groundbaitHeld = true; }), true,
       View::CastPointSelect, -1},
      {"placing a rod support", with(mode(PMode::SelectAccessory), [](auto& i) { i.accessoryKind = 10; }), true,
       View::OnAccessoryDrop, 1},
      {"placing a bite alarm", with(mode(PMode::SelectAccessory), [](auto& i) { i.accessoryKind = 11; }), true,
       View::OnAccessorySignalizerDrop, 1},
      {"the cast point", mode(PMode::CastPointSelect), true, View::CastPointSelect, 1},
      {"before the throw", mode(PMode::PreCast), true, View::Precast, 1},
      {"the cast in flight frames the fishing", mode(PMode::Cast), true, View::Fishing, 1},
      {"fishing", mode(PMode::Fishing), true, View::Fishing, 1},
      {"landing by hand: no change", mode(PMode::GetFish), false, View::Idle, -1},
      {"landing with the net, slowly", mode(PMode::GetFishLandingNet), true, View::OnFishGet, 0.1f},
      {"the fish held", mode(PMode::FishHeld), true, View::OnFishGet, 0.1f},
      {"released", mode(PMode::FishGoAway), true, View::OnFishGoAway, 0.1f},
      {"into the keep net: no change", mode(PMode::PutFishToNet), false, View::Idle, -1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    auto choice = PlayerCameraManager::ChooseView(r.in);
    EXPECT_EQ(choice.change, r.change);
    // Where no change is chosen, the view and damping of the row are filler and are not compared.
    if (!r.change) continue;
    EXPECT_EQ(choice.view, r.view);
    EXPECT_FLOAT_EQ(choice.damping, r.damping);
  }
}

class CameraTest : public ControllerTest {
 protected:
  void SetUp() override {
    ControllerTest::SetUp();
    // The base fixture has no main camera, so one is made here and found by its tag. It has to
    // exist before the frame stepped below, in which the camera manager first runs with it.
    engine::GameObject* eye = engine::GameObject::Create("Main Camera");
    eye->SetTag("MainCamera");
    eye->AddComponent<engine::render::Camera>();
    camera = angler->playerFishingManager->playerCameraManager.get();
    ASSERT_NE(camera, nullptr);
    env.Step(kFrame);
  }
  PlayerCameraManager* camera = nullptr;
};

TEST_F(CameraTest, TheAuthoredViewsAreOnePerViewTypeAndTheBlendEndsOnTheViewsFraming) {
  // GetView and the checks below use the view type as an index into the settings, so the authored
  // list must have one entry per type in the same order. The two tags test that order at separate
  // places.
  ASSERT_EQ(camera->viewSettings.size(), static_cast<size_t>(PlayerCameraManager::kViewCount));
  EXPECT_EQ(camera->viewSettings[static_cast<int>(View::Fishing)].tag, "Fishing");
  EXPECT_EQ(camera->viewSettings[static_cast<int>(View::CharacterView)].tag, "CharacterView");
  // The view is not set directly: the controller's mode and the cast rod bring the angler to
  // fishing, and the camera follows from there.
  controller->fishingMode = FishingMode::Fishing;
  rod->isCast = true;
  Frames(2);
  EXPECT_EQ(camera->currentView, View::Fishing);
  // Long enough for the blend to finish, so that distance, height and look vector can be compared
  // with the authored values almost exactly.
  Frames(120);
  const auto& view = camera->GetView(View::Fishing);
  EXPECT_NEAR(camera->distance, view.distance, 1e-3f);
  EXPECT_NEAR(camera->height, view.height, 1e-3f);
  EXPECT_NEAR(engine::Vector3::Distance(camera->lookVector, view.lookVector), 0, 1e-3f);
  // The camera stands behind the follow point, the distance back and the height up, looking at it.
  engine::Transform* eye = camera->GetCamera()->transform();
  // Taken before the long wait, which works because the angler and so the follow point stand
  // still. The wait is for the camera's own position, which trails behind the blended values.
  engine::Vector3 focus = camera->playerFollowTarget->position();
  Frames(240);
  engine::Vector3 back = focus - eye->position();
  // Only the ground distance is measured here, since the height is a separate setting and is
  // checked on the next line.
  EXPECT_NEAR(std::sqrt(back.x * back.x + back.z * back.z), view.distance, 0.1f);
  EXPECT_NEAR(eye->position().y - focus.y, view.height, 0.1f);
  // A dot product above 0.999 means the camera looks at the follow point to within about 2.6
  // degrees.
  EXPECT_GT(engine::Vector3::Dot(eye->forward(), back.Normalized()), 0.999f);
}

// Opening the menu scene stops the game clock, so any movement seen while it is open has to come
// from real time.
TEST_F(CameraTest, TheMenuTurnsToTheCharacterAndCirclesItOnRealTimeWhileTheClockStands) {
  GameManager::Instance()->LoadScene("Main Scene");
  ASSERT_TRUE(FramesUntil([] { return GameManager::Instance()->IsScreenOpen(); }, 5));
  Frames(1);
  ASSERT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_EQ(camera->currentView, View::CharacterView);
  float side = camera->GetView(View::CharacterView).side;
  EXPECT_NEAR(side, 180, 0.1f);
  Frames(60);
  // Sixty frames turn the view by 2 degrees, for example from 180 to 182. Scaled time would give 0
  // here, as the time scale is 0.
  EXPECT_NEAR(camera->GetView(View::CharacterView).side - side, 2, 0.05f);
  GameManager::Instance()->UnloadAddectiveScene();
  ASSERT_TRUE(FramesUntil([] { return !GameManager::Instance()->IsScreenOpen(); }, 5));
  Frames(1);
  EXPECT_EQ(camera->currentView, View::Idle);
  // A small transition time shows that a new blend toward the idle view has just started and the
  // old one was not carried on.
  EXPECT_LT(camera->transitionTime, 0.1f);
}

TEST_F(CameraTest, TheFirstExtraTargetIsFollowedAboveTheWaterAndClearedBackToTheAngler) {
  engine::Transform* end = engine::GameObject::Create("LineEnd")->transform();
  camera->SetAddectiveTarget(end);
  // The second target must be ignored while the first is set, so a later caller cannot pull the
  // camera away from what it follows.
  camera->SetAddectiveTarget(controller->GetLineEnd());
  EXPECT_EQ(camera->addectiveFollowTarget.get(), end);
  end->SetPosition({2, 3, 10});
  Frames(1);
  EXPECT_NEAR(engine::Vector3::Distance(camera->playerFollowTarget->position(), {2, 3, 10}), 0, 1e-3f);
  // Under the water the camera keeps looking at the last point above it.
  end->SetPosition({2, -1, 12});
  // The target has moved on to z 12 but is below the surface at 0, so the whole point is held at
  // its last value, not just the height.
  Frames(1);
  EXPECT_NEAR(engine::Vector3::Distance(camera->playerFollowTarget->position(), {2, 3, 10}), 0, 1e-3f);
  // Null is the one value that replaces a target already set; it must be passed before another can
  // be followed.
  camera->SetAddectiveTarget(nullptr);
  EXPECT_EQ(camera->addectiveFollowTarget.get(), nullptr);
  Frames(1);
  // Without an extra target the follow point goes back to its place relative to the angler, which
  // is the look vector of the current view.
  EXPECT_NEAR(engine::Vector3::Distance(camera->playerFollowTarget->localPosition(), camera->lookVector), 0, 1e-3f);
}

TEST_F(CameraTest, ACastFollowedByTheCameraReturnsToTheAngler15SecondsAfterFishingBegins) {
  profile->castFollowCamera = true;
  // Throw is called directly here, with no point picked by pointer, so the target point and the
  // matching distance of 12 m are filled in by hand, and then the mode.
  controller->castingDstPoint = BelowTip() + engine::Vector3{0, 0, 12};
  controller->castingPointDistance = 12;
  controller->fishingMode = FishingMode::CastMedium;
  controller->Throw();
  EXPECT_EQ(camera->addectiveFollowTarget.get(), controller->GetLineEnd());
  ASSERT_TRUE(FramesUntil([&] { return controller->fishingMode == FishingMode::Fishing; }, 5));
  // The target is still followed 80 frames after fishing begins and has been let go by frame 95,
  // so the camera's return lies between the two.
  Frames(80);
  EXPECT_NE(camera->addectiveFollowTarget.get(), nullptr);
  Frames(15);
  EXPECT_EQ(camera->addectiveFollowTarget.get(), nullptr);
  // With the setting off the camera stays on the angler.
  controller->ResetCast();
  // The cast is reset before the setting is changed, so the second throw starts afresh and its
  // missing target can come only from the setting.
  profile->castFollowCamera = false;
  controller->fishingMode = FishingMode::CastMedium;
  controller->Throw();
  EXPECT_EQ(camera->addectiveFollowTarget.get(), nullptr);
}

}  // namespace
}  // namespace controllertest
