// A lesson whose object has gone (the fish escaped, the slingshot or finder left the hand, the rod support
// left the bank) never stalls: it teaches the step that brings the object back, which hands it out again.
#include <algorithm>

#include "tests/game/tutorial/TutorialFixture.h"

namespace tutorialtest {
namespace {

class LessonObjectTest : public TutorialTest {
 protected:
  // Pieces of that kind in the inventory (alike items stack).
  static float Owned(Kind kind) {
    float pieces = 0;
    for (const auto& item : PlayerDataManager::instance()->playerItems)
      if (item->itemType == kind) pieces += std::max(item->amount, 1.0f);
    return pieces;
  }
};

struct GoneCase {
  int lesson;
  int step;
  int backTo;
  // The object the lesson taught with, handed out again by the lesson it goes back to (Rod for none).
  Kind handedOut;
  // A rigged rod in the hand, its line back in.
  bool rodInHand;
  const char* what;
};

TEST_F(LessonObjectTest, ALessonWhoseObjectIsGoneGoesBackToTheStepThatBringsItBack) {
  StartTutorial();
  // No fish on a line, no support placed, nothing in the hands but, where the case says, a rod.
  const GoneCase cases[] = {
      {11, 0, 9, Kind::Rod, true, "the float fish escaped before it was in the hand: cast again"},
      {20, 0, 17, Kind::Rod, true, "the lure fish escaped: cast the spinner again"},
      {38, 0, 32, Kind::Rod, true, "the fish from the support escaped: cast the feeder again"},
      {24, 0, 23, Kind::RodSupport, false, "the rod support broke before its alarm was fitted"},
      {34, 0, 23, Kind::RodSupport, false, "the rod support is gone before the rod was put on it"},
      {37, 0, 23, Kind::RodSupport, false, "neither a rod on a support nor one in the hand"},
      {35, 3, 35, Kind::Slingshot, false, "the slingshot left the hand before it was loaded"},
      {35, 4, 35, Kind::Slingshot, false, "the slingshot left the hand while a ball was dragged to it"},
      {35, 5, 35, Kind::Slingshot, false, "the slingshot left the hand after the shot"},
      {36, 3, 36, Kind::FishFinder, false, "the finder left the hand before it probed the water"},
      {36, 4, 36, Kind::FishFinder, false, "the finder left the hand while it counted the fish"},
  };
  for (const GoneCase& c : cases) {
    if (c.rodInHand) {
      FillFloatSet(0);
      Select(0);
      ASSERT_NE(RiggedRod(), nullptr) << c.what;
    } else {
      Select(-1);
      Frames(2);
    }
    tutorial->SetLesson(c.lesson);
    tutorial->SetSubLesson(c.step);
    const float before = Owned(c.handedOut);
    Frames(3);
    EXPECT_EQ(tutorial->currentLessonIndex, c.backTo) << c.what;
    EXPECT_EQ(tutorial->currentSublesson, 0) << c.what;
    if (c.handedOut != Kind::Rod) {
      EXPECT_GT(Owned(c.handedOut), before) << c.what << ": handed out again";
    }
    // It settles there instead of bouncing: the lesson it went back to runs on.
    Frames(30);
    EXPECT_EQ(tutorial->currentLessonIndex, c.backTo) << c.what;
  }
}

TEST_F(LessonObjectTest, AFinderPutAwayInItsOwnStepIsNoLoss) {
  // Step 5 asks for the finder to be put away: without it in the hand the lesson moves on (the accessory
  // window being closed, through step 6 to the next lesson), not back.
  StartTutorial();
  tutorial->SetLesson(36);
  tutorial->SetSubLesson(5);
  Frames(1);
  EXPECT_EQ(tutorial->currentLessonIndex, 36);
  EXPECT_EQ(tutorial->currentSublesson, 6);
  Frames(1);
  EXPECT_EQ(tutorial->currentLessonIndex, 37);
}

}  // namespace
}  // namespace tutorialtest
