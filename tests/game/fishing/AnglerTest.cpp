// The angler: its mode in play, rods handed to a support and back, the drop ghosts of a slot being chosen,
// the hand devices and the groundbait ball, the left hand on the reel, the on-screen controls and the
// gamepad, and walking no deeper than it wades.
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Camera.h"
#include "game/core/LocationGround.h"
#include "game/core/PlayerData.h"
#include "game/fishing/EquipmentDropItemTarget.h"
#include "game/fishing/FishFinder.h"
#include "game/fishing/Groundbait.h"
#include "game/fishing/CastCursorUI.h"
#include "game/fishing/PlayerCameraManager.h"
#include "game/fishing/PlayerCastManager.h"
#include "game/fishing/Slingshot.h"
#include "game/fishing/TouchJoystick.h"
#include "tests/game/fishing/FishingFixture.h"

namespace fishingtest {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class AnglerTest : public FishingTest {
 protected:
  void SetUp() override {
    FishingTest::SetUp();
    ASSERT_NE(MakeAngler(), nullptr);
    env.Step();  // the angler starts and finds the panel
  }
  // A template of our own from its JSON (a hand device has no catalog template yet).
  const engine::Template* TemplateOf(const std::string& json) {
    std::vector<std::string> errors;
    owned.push_back(env.engine->templates().Parse(json, "test", false, errors));
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
    return owned.back().get();
  }
  const engine::Template* Ball() {
    return TemplateOf(R"({"object": {"name": "Ball", "components": [{"type": "Groundbait"}]}})");
  }
  std::shared_ptr<PlayerDataManager::PlayerItem> GroundbaitBag(float kilograms) {
    auto item = std::make_shared<PlayerDataManager::PlayerItem>(*store->FindGameItem(Kind::Groundbait, "groundbait_roach"));
    item->amount = kilograms;
    records->playerItems.push_back(item);
    return item;
  }
  std::vector<std::unique_ptr<engine::Template>> owned;
};

TEST_F(AnglerTest, TheModeFollowsThePanelTheFishingControllerAndTheCastCursor) {
  env.Step();
  EXPECT_EQ(angler->playerMode, Mode::Idle);
  panel->slot = Kind::Hook;
  env.Step();
  EXPECT_EQ(angler->playerMode, Mode::ChangeItems);
  panel->slot.reset();
  panel->accessoryWindow = true;
  env.Step();
  EXPECT_EQ(angler->playerMode, Mode::SelectAccessory);
  panel->accessoryWindow = false;
  SetFishingMode(FishingMode::GetFishLandingNet);
  env.Step();
  EXPECT_EQ(angler->playerMode, Mode::GetFishLandingNet);
  SetFishingMode(FishingMode::Idle);
  engine::GameObject* cursor = engine::GameObject::Create("CastCursor");
  angler->GetPlayerCastManager()->currentCastCursor = cursor->AddComponent<Ostrel::player::CastCursorUI>();
  env.Step();
  EXPECT_EQ(angler->playerMode, Mode::CastPointSelect);
  angler->SetMoveValue({0, 0.9f});
  env.Step();
  EXPECT_EQ(angler->playerMode, Mode::Moving);
}

TEST_F(AnglerTest, HandingARodToASupportAndBackKeepsItsRig) {
  FillFloatSet(0);
  Select(0);
  Rod* rod = RiggedRod();
  ASSERT_NE(rod, nullptr);
  engine::Ref<Rod> held = rod;
  engine::Ref<Reel> reel = rod->assignReel.get();
  engine::Ref<FishingRope> line = rod->currentRope.get();
  engine::Ref<Float> floatOnLine = rod->assignFloat.get();
  engine::Ref<Hook> hook = rod->assignHook.get();
  engine::Ref<Bait> bait = rod->assignBait.get();
  auto set = records->GetPlayerSetByIndex(0);
  engine::GameObject* support = engine::GameObject::Create("RodSupportPlace");
  support->transform()->SetPosition({1.5f, 0.6f, -1});

  angler->DropCurrentRod(support->transform());
  EXPECT_TRUE(angler->CheckIsDropGetAnimationPlay());
  for (int i = 0; i < 20; ++i) env.Step(kFrame);
  EXPECT_EQ(angler->assignRod.get(), held.get()) << "the rod stays in the hand for the animation's half second";
  for (int i = 0; i < 20; ++i) env.Step(kFrame);
  ASSERT_NE(held.get(), nullptr);
  EXPECT_EQ(angler->assignRod.get(), nullptr);
  EXPECT_EQ(held->transform()->parent(), support->transform());
  EXPECT_TRUE(set->isOut);
  EXPECT_EQ(angler->currentSelectedSet, PlayerManager::PlayerFishingSets::None);
  EXPECT_EQ(panel->selections, std::vector<int>{-1});
  // On the support it goes on rigging and stays registered for bites.
  for (int i = 0; i < 30; ++i) env.Step(kFrame);
  EXPECT_EQ(held->assignReel.get(), reel.get());
  EXPECT_EQ(held->currentRope.get(), line.get());
  EXPECT_EQ(held->assignFloat.get(), floatOnLine.get());
  EXPECT_EQ(fishManager->rods.size(), 1u);

  angler->GetRod(held.get());
  for (int i = 0; i < 40; ++i) env.Step(kFrame);
  ASSERT_EQ(angler->assignRod.get(), held.get()) << "the same rod object comes back";
  EXPECT_TRUE(held->transform()->IsChildOf(angler->GetRodContainer()));
  EXPECT_FALSE(set->isOut);
  EXPECT_EQ(angler->currentSelectedSet, PlayerManager::PlayerFishingSets::FishingSet_1);
  for (int i = 0; i < 10; ++i) env.Step(kFrame);
  EXPECT_EQ(angler->assignRod.get(), held.get()) << "not rebuilt";
  EXPECT_FALSE(held->isGetOutRod);
  EXPECT_EQ(held->assignReel.get(), reel.get());
  EXPECT_EQ(held->currentRope.get(), line.get());
  EXPECT_EQ(held->assignFloat.get(), floatOnLine.get());
  EXPECT_EQ(held->assignHook.get(), hook.get());
  EXPECT_EQ(held->assignBait.get(), bait.get());
  EXPECT_EQ(fishManager->rods.size(), 1u);

  // The angler leaves: no set stays marked as lying on a support.
  angler->DropCurrentRod(support->transform());
  for (int i = 0; i < 40; ++i) env.Step(kFrame);
  EXPECT_TRUE(set->isOut);
  engine::Destroy(angler->gameObject());
  env.Step();
  EXPECT_FALSE(set->isOut);
}

TEST_F(AnglerTest, AGhostShowsWhereTheChosenPieceGoesAndThePieceOnTheRodTakesItsHighlight) {
  FillFloatSet(0);
  Select(0);
  Rod* rod = RiggedRod();
  ASSERT_NE(rod, nullptr);
  FishingRope* rope = rod->currentRope.get();
  engine::SpringJoint* lineEnd = rope->GetContainerJoint(0);

  // Choosing a float: the line's end comes into the left hand and the float on it shows the ghost's highlight.
  panel->slot = Kind::Float;
  env.Step();
  EquipmentDropItemTarget* ghost = angler->currentItemGhost.get();
  ASSERT_NE(ghost, nullptr);
  EXPECT_EQ(angler->GetItemGhostKind(), static_cast<int>(Kind::Float));
  EXPECT_EQ(angler->GetAnimator()->GetInteger("FrontViewIndex"), 2);
  EXPECT_EQ(lineEnd->transform()->parent(), angler->GetLeftHandContiner());
  EXPECT_TRUE(rope->GetContainerBody(0)->isKinematic());
  Float* f = rod->assignFloat.get();
  EXPECT_EQ(f->currentItemGhost.get(), ghost);
  EXPECT_FALSE(ghost->isRendererEnable) << "the float is there, so its ghost stays hidden";
  auto shown = [](TacklePiece* piece) { return piece->renderers.front()->sharedMaterial(); };
  auto own = shown(f);
  ghost->modeHighlight = EquipmentDropItemTarget::ModeHighlight::OnPointer;
  env.Step();
  EXPECT_EQ(shown(f), ghost->GetOnPointerMaterial());
  ghost->modeHighlight = EquipmentDropItemTarget::ModeHighlight::OnDrag;
  env.Step();
  EXPECT_EQ(shown(f), ghost->GetOnDragMaterial());
  ghost->modeHighlight = EquipmentDropItemTarget::ModeHighlight::None;
  env.Step();
  EXPECT_EQ(shown(f), own);

  // Another kind: the float's ghost goes first; a hook ghost holds the hook's container below the hand.
  panel->slot = Kind::Hook;
  env.Step();
  env.Step();
  ASSERT_NE(angler->currentItemGhost.get(), nullptr);
  EXPECT_EQ(angler->GetItemGhostKind(), static_cast<int>(Kind::Hook));
  // Straight below the hand (which the animation moves on after the angler has placed it).
  engine::Vector3 below = rope->GetContainerJoint(1)->transform()->position() - angler->GetLeftHandContiner()->position();
  EXPECT_NEAR(below.y, -0.4f, 0.06f);
  EXPECT_LT(engine::Vector2(below.x, below.z).Magnitude(), 0.06f);
  EXPECT_EQ(angler->GetAnimator()->GetInteger("FrontViewIndex"), 3);

  // A lure slot on a float rod: there is no lure, so the ghost itself shows.
  panel->slot = Kind::Lure;
  env.Step();
  env.Step();
  ASSERT_NE(angler->currentItemGhost.get(), nullptr);
  EXPECT_TRUE(angler->currentItemGhost->isRendererEnable);

  // The window closes: the ghost goes and the line's end leaves the hand.
  engine::Ref<EquipmentDropItemTarget> last = angler->currentItemGhost.get();
  panel->slot.reset();
  env.Step();
  env.Step();
  EXPECT_EQ(last.get(), nullptr);
  EXPECT_EQ(angler->GetItemGhostKind(), -1);
  EXPECT_EQ(lineEnd->transform()->parent(), nullptr);
  EXPECT_FALSE(rope->GetContainerBody(0)->isKinematic());
  EXPECT_EQ(angler->GetAnimator()->GetInteger("FrontViewIndex"), 0);
}

TEST_F(AnglerTest, AGroundbaitBallFliesStraightAheadUntilAimedAndGoesWithItsDropWhileInTheHand) {
  auto bag = GroundbaitBag(1);
  const engine::Template* ball = Ball();
  angler->AssignGroundbait(ball, bag, {});
  Groundbait* held = angler->assignGroundbait.get();
  ASSERT_NE(held, nullptr);
  EXPECT_NEAR(bag->amount, 0.92f, 1e-5f) << "a ball takes 80 g from its bag";
  EXPECT_EQ(panel->accessoryRefreshes, 1);
  EXPECT_TRUE(angler->GetAnimator()->GetBool("IsGroundbait"));
  // Never aimed: straight ahead at a hand throw's distance, over the water, never the world's origin.
  engine::Transform* body = angler->transform();
  engine::Vector3 ahead = body->position() + body->forward() * PlayerManager::kGroundbaitDefaultThrowDistance;
  EXPECT_NEAR(held->dstPosition.x, ahead.x, 1e-3f);
  EXPECT_NEAR(held->dstPosition.z, ahead.z, 1e-3f);
  EXPECT_NEAR(held->dstPosition.y, 4, 1e-3f);

  struct Aim {
    engine::Vector3 offset;  // from the angler
    bool taken;
  };
  for (Aim aim : {Aim{{0, -0.55f, 6}, true}, Aim{{2, -0.55f, 9.7f}, true}, Aim{{0, -0.55f, 10.5f}, false}}) {
    engine::Vector3 before = held->dstPosition;
    engine::Vector3 point = body->position() + aim.offset;
    angler->AssignGroundbait(ball, bag, point);
    engine::Vector3 expected = aim.taken ? point + engine::Vector3{0, 4, 0} : before;
    EXPECT_NEAR(engine::Vector3::Distance(held->dstPosition, expected), 0, 1e-3f) << aim.offset.z;
  }
  EXPECT_NEAR(bag->amount, 0.92f, 1e-5f) << "aiming takes nothing";

  // A ball held blocks rod building.
  FillFloatSet(0);
  Select(0);
  for (int i = 0; i < 3; ++i) env.Step();
  EXPECT_EQ(angler->assignRod.get(), nullptr);

  // Dropped while still in the hand, the ball goes too.
  engine::Ref<Groundbait> inHand = held;
  angler->DestroyGroundbait();
  env.Step();
  EXPECT_EQ(inHand.get(), nullptr);
  EXPECT_EQ(angler->assignGroundbait.get(), nullptr);
  EXPECT_NE(RiggedRod(), nullptr) << "the rod comes once the ball is gone";

  // A thrown ball finishes its flight when the angler lets it go.
  angler->currentSelectedSet = PlayerManager::PlayerFishingSets::None;
  env.Step();
  env.Step();
  angler->AssignGroundbait(ball, bag, {});
  engine::Ref<Groundbait> thrown = angler->assignGroundbait.get();
  ASSERT_NE(thrown.get(), nullptr);
  angler->GroundbaitHandThrow();
  EXPECT_FALSE(angler->GetAnimator()->GetBool("IsGroundbait"));
  thrown->stage = ::Groundbait::Stage::Throw;
  angler->DestroyGroundbait();
  env.Step();
  EXPECT_NE(thrown.get(), nullptr);
  EXPECT_EQ(angler->assignGroundbait.get(), nullptr);
}

TEST_F(AnglerTest, HandDevicesAreDroppedOutsideIdleMovingAndTheAccessoryWindow) {
  const engine::Template* finder =
      TemplateOf(R"({"object": {"name": "Finder", "components": [{"type": "FishFinder"}]}})");
  const engine::Template* slingshot =
      TemplateOf(R"({"object": {"name": "Slingshot", "components": [{"type": "Slingshot"}]}})");
  angler->AssignFishFinder(finder, nullptr);
  ASSERT_NE(angler->assignFishFinder.get(), nullptr);
  auto* camera = angler->playerFishingManager->playerCameraManager.get();
  EXPECT_EQ(camera->addectiveFollowTarget.get(), angler->assignFishFinder->transform());
  panel->accessoryWindow = true;
  env.Step();
  EXPECT_NE(angler->assignFishFinder.get(), nullptr) << "kept while the accessory window is open";
  panel->accessoryWindow = false;
  panel->slot = Kind::Reel;  // the equipment window: ChangeItems
  env.Step();
  EXPECT_EQ(angler->assignFishFinder.get(), nullptr) << "dropped in the same frame";
  EXPECT_EQ(camera->addectiveFollowTarget.get(), nullptr);
  panel->slot.reset();

  // A slingshot goes as soon as a rod is held.
  angler->AssignSlingshot(slingshot, nullptr);
  ASSERT_NE(angler->assignSlingshot.get(), nullptr);
  env.Step();
  EXPECT_NE(angler->assignSlingshot.get(), nullptr);
  FillFloatSet(0);
  Select(0);
  ASSERT_NE(RiggedRod(), nullptr);
  EXPECT_EQ(angler->assignSlingshot.get(), nullptr);
}

TEST_F(AnglerTest, TheLeftHandTakesTheReelWhileFishingAndLetsGoWhenItEnds) {
  FillFloatSet(0);
  Select(0);
  Rod* rod = RiggedRod();
  ASSERT_NE(rod, nullptr);
  engine::ChainIK* arm = angler->GetLeftArmIK();
  ASSERT_NE(arm, nullptr);
  EXPECT_FALSE(angler->GetHandReelingState());
  SetFishingMode(FishingMode::Fishing);
  env.Step(kFrame);
  EXPECT_EQ(arm->target(), rod->assignReel->handle.get());
  EXPECT_TRUE(angler->GetHandReelingState());
  // The hand pose comes before the reach in the frame: it shows the hand on the reel from the next frame.
  EXPECT_EQ(angler->GetAnimator()->GetInteger("LeftHandPoseIndex"), 0);
  env.Step(kFrame);
  EXPECT_EQ(angler->GetAnimator()->GetInteger("LeftHandPoseIndex"), 1);
  for (int i = 0; i < 70; ++i) env.Step(kFrame);
  EXPECT_FLOAT_EQ(arm->positionWeight(), 1);
  // The crank turns at the angler's reeling speed.
  angler->reelingSpeed = 0.8f;
  env.Step(kFrame);
  EXPECT_FLOAT_EQ(rod->assignReel->currentReelingSpeed, 0.8f);
  EXPECT_FLOAT_EQ(rod->assignReel->animator->GetFloat("ReelingSpeed"), 0.8f);
  angler->reelingSpeed = 0;

  // Out of fishing the hand lets go over half a second and the reel's controls go the frame after.
  SetFishingMode(FishingMode::Idle);
  int frames = 0;
  while (angler->GetHandReelingState() && frames < 60) {
    env.Step(kFrame);
    ++frames;
  }
  EXPECT_GE(frames, 30);
  EXPECT_LE(frames, 33);
  EXPECT_EQ(angler->GetAnimator()->GetInteger("LeftHandPoseIndex"), 1) << "set before the hand let go this frame";
  env.Step(kFrame);
  EXPECT_EQ(angler->GetAnimator()->GetInteger("LeftHandPoseIndex"), 0);
}

TEST_F(AnglerTest, TouchControlsShowByTheFishingModeAndAGamepadTakesOverOutsideATutorial) {
  FillFloatSet(0);
  Select(0);
  ASSERT_NE(RiggedRod(), nullptr);
  engine::GameObject* canvas = env.engine->world().Find("Angler/TouchInput");
  ASSERT_NE(canvas, nullptr);
  auto shown = [&](const char* control) {
    engine::Transform* t = canvas->transform()->Find(control);
    return t && t->gameObject()->activeSelf();
  };
  records->GetPlayerData()->reelingControllType = PlayerData::ReelingControllType::PressButtonReel;
  env.Step();
  EXPECT_TRUE(shown("MoveJoystick"));
  EXPECT_TRUE(shown("RunAndJump"));
  EXPECT_FALSE(shown("RodJoystick"));
  EXPECT_FALSE(shown("ReelButton"));
  SetFishingMode(FishingMode::Fishing);
  env.Step();
  EXPECT_TRUE(shown("RodJoystick"));
  EXPECT_FALSE(shown("RunAndJump"));
  EXPECT_TRUE(shown("ReelButton")) << "the hand is on the reel";
  EXPECT_FALSE(shown("ReelWheel"));

  // A gamepad: every touch control goes; its sticks drive the angler, with a dead zone of 0.1.
  engine::input::ScriptedInput pad;
  pad.ConnectGamepad(true);
  pad.SetAxis(0, 0.06f);
  pad.SetAxis(1, -0.07f);
  pad.SetAxis(2, 0.3f);
  pad.SetAxis(3, -0.414f);
  env.Step();
  env.Step();
  EXPECT_FALSE(shown("MoveJoystick"));
  EXPECT_FALSE(shown("RodJoystick"));
  EXPECT_FALSE(shown("ReelButton"));
  EXPECT_EQ(angler->GetInput()->move, engine::Vector2(0, 0)) << "0.09 from the centre is no input";
  EXPECT_NEAR(angler->GetInput()->look.x, 0.3f, 1e-6f);
  EXPECT_NEAR(angler->GetInput()->look.y, 0.41f, 1e-6f) << "to the nearest hundredth, up positive";
  pad.SetAxis(1, -0.8f);
  env.Step();
  env.Step();
  EXPECT_NEAR(angler->GetInput()->move.y, 0.8f, 1e-6f);
  pad.SetAxis(1, 0);
  // The d-pad picks the sets, down opens the accessory window.
  pad.TapButton(engine::input::GamepadButton::DpadRight);
  pad.After(2, [](engine::input::ScriptedInput& in) { in.TapButton(engine::input::GamepadButton::DpadDown); });
  for (int i = 0; i < 6; ++i) env.Step();
  EXPECT_EQ(panel->selections, std::vector<int>{2});
  EXPECT_EQ(panel->accessoryOpened, 1);
}

TEST_F(AnglerTest, TheAnglerWalksByTheOnScreenStickAndTurnsOnTheSpot) {
  env.Step();
  TouchJoystick* stick = env.engine->world().Find("Angler/TouchInput/MoveJoystick")->GetComponent<TouchJoystick>();
  ASSERT_NE(stick, nullptr);
  auto* rect = stick->gameObject()->GetComponent<engine::ui::RectTransform>();
  engine::Vector3 corners[4];
  rect->GetWorldCorners(corners);
  engine::Vector2 centre{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
  float half = (corners[2].y - corners[0].y) / 2;
  stick->SetPointer(centre + engine::Vector2{0, half * 0.8f});
  EXPECT_NEAR(stick->value().y, 0.8f, 1e-3f);
  engine::Vector3 from = angler->transform()->position();
  for (int i = 0; i < 60; ++i) env.Step(kFrame);
  EXPECT_EQ(angler->playerMode, Mode::Moving);
  EXPECT_GT(engine::Vector3::Distance(angler->transform()->position(), from), 0.8f);
  stick->Release();
  env.Step(kFrame);
  EXPECT_EQ(angler->GetInput()->move, engine::Vector2(0, 0)) << "letting go stops the angler";
  // Turning on the spot is no walking.
  stick->SetPointer(centre + engine::Vector2{half * 0.9f, 0});
  env.Step(kFrame);
  EXPECT_EQ(angler->playerMode, Mode::Idle);
}

// On the real pond: walking straight into the water stops where it is as deep as the angler wades.
TEST(AnglerWadingTest, TheAnglerNeverWalksIntoDeepWater) {
  gamecoretest::GameCoreEngine env;
  engine::physics::Install(*env.engine);
  // A player who declined the tutorial: the pond's tutorial would hold the angler still.
  env.services.settings->SetString("TutorialState", "Declined");
  ASSERT_TRUE(env.engine->scenes().LoadScene("HomeLocationScene").IsValid());
  for (int i = 0; i < 30 && !GameManager::Instance(); ++i) env.Step();
  ASSERT_NE(GameManager::Instance(), nullptr);
  for (int i = 0; i < 60 && !GameManager::Instance()->IsScreenOpen(); ++i) env.Step();
  GameManager::Instance()->UnloadAddectiveScene();
  for (int i = 0; i < 60 && engine::Time::timeScale() == 0; ++i) env.Step();
  auto* angler = env.engine->world().FindObjectOfType<PlayerManager>();
  ASSERT_NE(angler, nullptr);
  angler->SetMoveValue({0, 1});
  for (int i = 0; i < 60 * 20; ++i) env.Step();
  engine::Vector3 at = angler->transform()->position();
  float ground = LocationGround::GroundHeight(angler->gameObject(), at, 0);
  EXPECT_GE(ground, -PlayerManager::kMaxWadingDepth - 0.05f);
  EXPECT_LT(ground, -PlayerManager::kMaxWadingDepth + 0.2f) << "it went as far as it may";
  // Back out of the water is always allowed.
  angler->SetMoveValue({0, -1});
  for (int i = 0; i < 60; ++i) env.Step();
  EXPECT_GT(LocationGround::GroundHeight(angler->gameObject(), angler->transform()->position(), 0), ground);
}

}  // namespace
}  // namespace fishingtest
