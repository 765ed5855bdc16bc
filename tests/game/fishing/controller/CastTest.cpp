// The cast: the point picked on the water under the pointer, the cursor there, the cast by distance class,
// the flight to the point and the line settling into fishing.
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/fishing/CastCursorUI.h"
#include "tests/game/fishing/controller/ControllerFixture.h"

namespace controllertest {
namespace {

using Ostrel::player::CastCursorUI;
using Ostrel::player::PlayerCastManager;

class CastTest : public ControllerTest {
 protected:
  void SetUp() override {
    ControllerTest::SetUp();
    engine::GameObject* eye = engine::GameObject::Create("Main Camera");
    eye->SetTag("MainCamera");
    camera = eye->AddComponent<engine::render::Camera>();
    // The camera manager of the angler moves the main camera; these tests hold it still.
    if (auto* rig = angler->transform()->Find("CameraRig")) rig->gameObject()->SetActive(false);
    eye->transform()->SetPosition({0, 5, -9});
    eye->transform()->LookAt({0, 0, 12});
    cast = angler->GetPlayerCastManager();
    ASSERT_NE(cast, nullptr);
    env.Step(kFrame);
  }
  // The screen point over a point of the water.
  engine::Vector2 Over(engine::Vector3 water) const {
    engine::Vector3 p = camera->WorldToScreenPoint(water);
    return {p.x, p.y};
  }
  // The water point `metres` straight out from the rod tip.
  engine::Vector3 Out(float metres) const {
    engine::Vector3 below = BelowTip();
    return {below.x, 0, below.z + std::sqrt(std::max(0.0f, metres * metres - Tip().y * Tip().y))};
  }
  void Touch(engine::Vector2 at) {
    input->MoveMouse(at);
    input->PressMouse();
    Frames(2);
  }
  void Lift() {
    input->ReleaseMouse();
    Frames(2);
  }
  CastCursorUI* Cursor() const { return cast->currentCastCursor.get(); }

  engine::render::Camera* camera = nullptr;
  PlayerCastManager* cast = nullptr;
};

TEST_F(CastTest, TheCursorStandsOnThePointOfTheWaterUnderThePointer) {
  engine::Vector3 water = Out(15);
  Touch(Over(water));
  ASSERT_NE(Cursor(), nullptr);
  EXPECT_NEAR(engine::Vector3::Distance(cast->GetCastWaterPosition(), water), 0, 0.05f);
  // Drawn where the point is: pressing the cursor's button is pressing the water point.
  auto* rect = Cursor()->gameObject()->GetComponent<engine::ui::RectTransform>();
  engine::Vector2 centre = rect->screenRect().center();
  engine::Vector2 over = Over(water);
  EXPECT_NEAR(centre.x, over.x, 1);
  EXPECT_NEAR(centre.y, over.y, 1);
  EXPECT_EQ(Cursor()->distanceText->text(), "15.0 m");
  EXPECT_EQ(angler->playerMode, Ostrel::player::PlayerManager::PlayerMode::CastPointSelect);
}

TEST_F(CastTest, OffTheWaterThePointHoldsAndLiftingTheFingerKeepsTheCursorAndItsText) {
  Touch(Over(Out(12)));
  engine::Vector3 point = cast->GetCastWaterPosition();
  ASSERT_NE(Cursor(), nullptr);
  // Dragged over the bank behind the angler: the last water point stays.
  input->MoveMouse(Over({0, 0.5f, -10}));
  Frames(2);
  EXPECT_EQ(cast->GetCastWaterPosition(), point);
  Lift();
  ASSERT_NE(Cursor(), nullptr);
  std::string text = Cursor()->distanceText->text();
  Frames(30);
  EXPECT_EQ(cast->GetCastWaterPosition(), point);
  EXPECT_EQ(Cursor()->distanceText->text(), text);
}

TEST_F(CastTest, ThePointIsInvalidPastTheRodsReachOrTheLineLeft) {
  struct Case {
    float distance, lineLeft;
    bool invalid;
  } cases[] = {{39.9f, 50, false}, {40.1f, 50, true}, {30, 25, true}, {24, 25, false}};
  for (const Case& c : cases)
    EXPECT_EQ(PlayerCastManager::IsCastInvalid(c.distance, c.lineLeft), c.invalid) << c.distance << " " << c.lineLeft;
  // And the cursor's animator shows it.
  records->GetPlayerSetByIndex(0)->setLine->lenght = 10;
  Touch(Over(Out(14)));
  ASSERT_NE(Cursor(), nullptr);
  EXPECT_TRUE(Cursor()->animator->GetBool("inValid"));
}

TEST_F(CastTest, TheCursorGoesWhenThePointerRestsOnTheJoystickOrTheSetIsIncomplete) {
  Touch(Over(Out(12)));
  ASSERT_NE(Cursor(), nullptr);
  input->MoveMouse(angler->GetMoveJoystickScreenPosition());
  Frames(2);
  EXPECT_EQ(Cursor(), nullptr);
  EXPECT_EQ(cast->GetCastWaterPosition(), engine::Vector3::zero());
  Lift();
  panel->setValid = false;
  Touch(Over(Out(12)));
  EXPECT_EQ(Cursor(), nullptr);
  EXPECT_GT(panel->invalidSignals, 0);
}

TEST_F(CastTest, TheCursorsButtonCastsByDistanceAndTheLineFliesToThePointAndSettles) {
  engine::Vector3 water = Out(30);
  Touch(Over(water));
  Lift();
  ASSERT_NE(Cursor(), nullptr);
  Cursor()->CastButton();
  EXPECT_EQ(controller->fishingMode, FishingMode::CastFar);
  EXPECT_NEAR(controller->castingPointDistance, 30, 0.3f);
  // The cast's animation throws at its release moment.
  ASSERT_TRUE(FramesUntil([&] { return controller->fishingMode == FishingMode::CastFollow; }, 3));
  EXPECT_EQ(Cursor(), nullptr);
  // The line's end flies to 10 m above the point, about a second, then drops.
  float highest = 0;
  auto set = records->GetPlayerSetByIndex(0);
  float line = set->setLine->lenght;
  ASSERT_TRUE(FramesUntil([&] {
    highest = std::max(highest, controller->GetLineEnd()->position().y);
    return !controller->isCasting;
  }, 2));
  EXPECT_NEAR(highest, 10, 0.2f);
  EXPECT_TRUE(rod->isCast);
  EXPECT_GE(line - set->setLine->lenght, 0.25f - 1e-4f);
  EXPECT_LE(line - set->setLine->lenght, 0.5f + 1e-4f);
  ASSERT_TRUE(FramesUntil([&] { return controller->fishingMode == FishingMode::Fishing; }, 5));
  // Out on the water near the point (the end swings in on its line as it drops).
  engine::Vector3 end = controller->GetLineEnd()->position();
  EXPECT_LT(end.y, 0.1f);
  EXPECT_LT(engine::Vector3::Distance({end.x, 0, end.z}, water), 4);
}

TEST_F(CastTest, AResetDuringTheFlightDoesNotStopIt) {
  Touch(Over(Out(20)));
  Lift();
  Cursor()->CastButton();
  ASSERT_TRUE(FramesUntil([&] { return controller->fishingMode == FishingMode::CastFollow; }, 3));
  Frames(10);
  input->TapKey(engine::input::Key::C);
  Frames(2);
  EXPECT_EQ(controller->fishingMode, FishingMode::Idle);
  EXPECT_TRUE(controller->isCasting);
  ASSERT_TRUE(FramesUntil([&] { return controller->fishingMode == FishingMode::Fishing; }, 5));
  EXPECT_TRUE(rod->isCast);
}

}  // namespace
}  // namespace controllertest
