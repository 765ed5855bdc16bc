// The hand: it travels at its speed to a target it follows on screen, plays its gesture there for the
// gesture's stay and starts again from the start element, on game time.
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "tests/game/tutorial/TutorialFixture.h"

namespace tutorialtest {
namespace {

class PointerTest : public TutorialTest {
 protected:
  void SetUp() override {
    TutorialTest::SetUp();
    // The lessons stand still: each test shows its own gesture.
    tutorial->SetEnabled(false);
  }
  // An interface element of the tutorial's canvas centred at a screen point.
  engine::Transform* Element(const char* name, engine::Vector2 at) {
    engine::GameObject* g = engine::GameObject::Create(name);
    auto* rect = g->AddComponent<engine::ui::RectTransform>();
    g->transform()->SetParent(tutorial->canvas.get(), false);
    rect->SetAnchors({0, 0}, {0, 0});
    rect->SetSizeDelta({40, 40});
    rect->SetAnchoredPosition(at);
    return g->transform();
  }
  engine::Vector2 Hand() const { return Pointer()->HandPosition(); }
  bool Bool(const char* name) const { return Pointer()->animator->GetBool(name); }
  // Frames until the hand stands on its target; the game time it took.
  double UntilAtTarget() {
    double start = engine::Time::time();
    for (int i = 0; i < 600 && !Pointer()->AtTarget(); ++i) Frames(1);
    return engine::Time::time() - start;
  }
  // Frames until the hand has gone back to the start; the game time it stood at the target.
  double StayAtTarget() {
    double start = engine::Time::time();
    for (int i = 0; i < 600 && Pointer()->AtTarget(); ++i) Frames(1);
    return engine::Time::time() - start;
  }
};

TEST_F(PointerTest, ATapTravelsAtItsSpeedAndTapsTwoSecondsEachTime) {
  engine::Transform* from = Element("From", {100, 100});
  engine::Transform* to = Element("To", {700, 100});
  tutorial->SetPointerUiToUi(PointerMode::FromUiToUiClick, from, to);
  Frames(1);
  const double way = engine::Vector2::Distance(TutorialPointer::ScreenPointOf(from), TutorialPointer::ScreenPointOf(to));
  EXPECT_NEAR(UntilAtTarget(), way / TutorialPointer::kTapSpeed, 2.0 / 60);
  EXPECT_TRUE(Bool("Tap"));
  EXPECT_NEAR(StayAtTarget(), 2.0, 2.0 / 60);
  EXPECT_FALSE(Bool("Tap"));
  UntilAtTarget();
  EXPECT_NEAR(StayAtTarget(), 2.0, 2.0 / 60) << "every tap lasts 2 s";
}

TEST_F(PointerTest, ASwipePlaysTwoSecondsFirstAndFourAfterwards) {
  engine::Transform* from = Element("From", {100, 100});
  engine::Transform* to = Element("To", {900, 100});
  tutorial->SetPointerUiToUi(PointerMode::FromUiToUiMove, from, to);
  Frames(1);
  const double way = engine::Vector2::Distance(TutorialPointer::ScreenPointOf(from), TutorialPointer::ScreenPointOf(to));
  EXPECT_NEAR(UntilAtTarget(), way / TutorialPointer::kOtherSpeed, 2.0 / 60);
  EXPECT_TRUE(Bool("Move"));
  EXPECT_NEAR(StayAtTarget(), 2.0, 2.0 / 60);
  UntilAtTarget();
  EXPECT_NEAR(StayAtTarget(), 4.0, 2.0 / 60);
}

TEST_F(PointerTest, WorldGesturesFollowTheirTargetAndStayOneSecond) {
  engine::render::Camera* camera = engine::render::Camera::main();
  if (!camera) {
    engine::GameObject* g = engine::GameObject::Create("Main Camera");
    g->SetTag("MainCamera");
    camera = g->AddComponent<engine::render::Camera>();
    Frames(1);
  }
  engine::GameObject* spot = engine::GameObject::Create("Spot");
  engine::Vector3 ahead = camera->transform()->position() + camera->transform()->forward() * 10;
  spot->transform()->SetPosition(ahead);
  tutorial->SetPointerUiToWorld(PointerMode::FromUiToWorldDragDrop, Element("Tile", {50, 50}), spot->transform());
  Frames(1);
  EXPECT_TRUE(Bool("Drag")) << "the item is held on the way";
  UntilAtTarget();
  EXPECT_FALSE(Bool("Drag")) << "and let go at the target";
  // The target moves while the hand plays there: the hand goes with it.
  spot->transform()->SetPosition(ahead + camera->transform()->right() * 0.5f);
  Frames(3);
  engine::Vector3 seen = camera->WorldToScreenPoint(spot->transform()->position());
  // (the camera behind the angler still settles, by a pixel or so a frame)
  EXPECT_NEAR(Hand().x, seen.x, 2.0f);
  EXPECT_NEAR(Hand().y, seen.y, 2.0f);
  EXPECT_NEAR(StayAtTarget(), 1.0, 4.0 / 60);

  tutorial->SetPointerUiToWorld(PointerMode::FromUiToWorldClick, tutorial->canvas.get(), spot->transform());
  Frames(1);
  EXPECT_FALSE(Bool("Tap"));
  UntilAtTarget();
  EXPECT_TRUE(Bool("Tap"));
  EXPECT_NEAR(StayAtTarget(), 1.0, 2.0 / 60);
}

TEST_F(PointerTest, WithItsStartGoneTheHandStaysAtTheTarget) {
  engine::Transform* tile = Element("Tile", {100, 300});
  engine::Transform* to = Element("To", {300, 300});
  tutorial->SetPointerUiToUi(PointerMode::FromUiToUiClick, tile, to);
  UntilAtTarget();
  engine::Destroy(tile->gameObject());  // the dragged tile was used up
  Frames(60 * 3);
  EXPECT_TRUE(Pointer()->AtTarget());
  EXPECT_NEAR(Hand().x, TutorialPointer::ScreenPointOf(to).x, 0.5f);
}

TEST_F(PointerTest, TheHandStandsStillWhileTheClockIsStoppedAndInModeNone) {
  engine::Transform* from = Element("From", {100, 100});
  engine::Transform* to = Element("To", {700, 100});
  tutorial->SetPointerUiToUi(PointerMode::FromUiToUiClick, from, to);
  Frames(10);
  engine::Vector2 at = Hand();
  engine::Time::SetTimeScale(0);
  Frames(60);
  EXPECT_EQ(Hand(), at);
  engine::Time::SetTimeScale(1);
  tutorial->SetPointerUiToUi(PointerMode::None, from, to);
  at = Hand();
  Frames(60);
  EXPECT_EQ(Hand(), at);
  EXPECT_FALSE(Bool("Tap"));
}

// A step that changes, and a new gesture, each leave one hand on screen at most.
TEST_F(PointerTest, ThereIsNeverMoreThanOneHand) {
  engine::Transform* from = Element("From", {100, 100});
  tutorial->SetPointerUiToUi(PointerMode::FromUiToUiClick, from, Element("A", {200, 200}));
  tutorial->SetPointerUiToUi(PointerMode::FromUiToUiMove, from, Element("B", {300, 300}));
  Frames(1);
  EXPECT_EQ(engine::FindObjectsOfType<TutorialPointer>().size(), 1u);
  tutorial->SetSubLesson(1);
  Frames(1);
  EXPECT_TRUE(engine::FindObjectsOfType<TutorialPointer>().empty());
}

}  // namespace
}  // namespace tutorialtest
