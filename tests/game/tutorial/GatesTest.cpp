// Each gate against every lesson: what its lesson lets through is open, everything else (and the time
// between lessons) is shut.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "tests/game/tutorial/TutorialFixture.h"

namespace tutorialtest {
namespace {

// Each gate is asked at every pairing of lesson and step, and its answer is compared with a table
// of the pairs it should let through. The table test writes the lesson and step straight into the
// manager, calls the gate through the case's stored question and expects the opposite of what
// Opens says. The second test comes from the other side: it disables the manager so that the
// lesson stays where it is put, then works the panel and the angler and watches whether they obey.
struct GateCase {
  // Only a label for the failure message; the gate that is really asked is the one called inside
  // ask.
  std::string gate;
  // The lesson and step it is asked in; true: blocked.
  std::function<bool(const TutorialManager&)> ask;
  // The (lesson, step) pairs it lets through; step -1 for every step.
  std::vector<std::pair<int, int>> open;
};

// An empty list matches nothing, so such a gate, like the fish net's slot, is expected shut
// everywhere. The pair {35, 0} matches step 0 of lesson 35 alone, while {1, -1} matches lesson 1
// at any step.
bool Opens(const GateCase& c, int lesson, int step) {
  for (auto [l, s] : c.open)
    if (l == lesson && (s < 0 || s == step)) return true;
  return false;
}

std::vector<std::pair<int, int>> Lessons(std::initializer_list<int> lessons) {
  std::vector<std::pair<int, int>> out;
  for (int l : lessons) out.push_back({l, -1});
  return out;
}

// The kind is captured by value because the question is kept in the table and asked after this
// call has returned.
GateCase SlotCase(Kind kind, std::initializer_list<int> lessons) {
  return {"CheckIsBlockedSelectCategorySetItem(" + std::string(StoreManager::ItemTypeName(kind)) + ")",
          [kind](const TutorialManager& t) { return t.CheckIsBlockedSelectCategorySetItem(kind); }, Lessons(lessons)};
}

GateCase SetCase(int set, std::initializer_list<int> lessons) {
  return {"CheckIsBlockedSelectSet(" + std::to_string(set) + ")",
          [set](const TutorialManager& t) { return t.CheckIsBlockedSelectSet(set); }, Lessons(lessons)};
}

TEST_F(TutorialTest, EachGateLetsThroughOnlyWhatItsLessonsTeach) {
  // In SetCase(-1, {-1, 12, ...}) the first -1 is the set asked for and the second is the lesson
  // index between lessons. Those lists hold lessons only; a gate that depends on the step spells
  // out its pairs.
  const std::vector<GateCase> table = {
      {"CheckIsBlockedWalking", [](const TutorialManager& t) { return t.CheckIsBlockedWalking(); }, Lessons({0, 22, 39})},
      SetCase(-1, {-1, 12, 21, 34, 39}),
      SetCase(0, {2}),
      SetCase(1, {13}),
      SetCase(2, {25, 34, 37}),
      {"CheckIsBlockedSelectCast", [](const TutorialManager& t) { return t.CheckIsBlockedSelectCast(); }, Lessons({9, 17, 32})},
      {"CheckIsBlockedReeling", [](const TutorialManager& t) { return t.CheckIsBlockedReeling(); },
       Lessons({9, 11, 17, 19, 20, 32, 38})},
      {"CheckIsBlockedAccessoryButton", [](const TutorialManager& t) { return t.CheckIsBlockedAccessoryButton(); },
       {{1, -1}, {23, -1}, {24, -1}, {35, 0}, {36, 6}}},
      {"CheckIsBlockedAccessoryCloseButton",
       [](const TutorialManager& t) { return t.CheckIsBlockedAccessoryCloseButton(); }, {{36, 6}}},
      SlotCase(Kind::Rod, {2, 13, 25}),
      SlotCase(Kind::Reel, {3, 14, 26}),
      SlotCase(Kind::Line, {4, 15, 27}),
      SlotCase(Kind::Float, {5}),
      SlotCase(Kind::Feeder, {28}),
      SlotCase(Kind::Weight, {6}),
      SlotCase(Kind::Hook, {7, 30}),
      SlotCase(Kind::Bait, {8, 31}),
      SlotCase(Kind::Lure, {16}),
      SlotCase(Kind::Groundbait, {29}),
      SlotCase(Kind::FishNet, {}),
      {"CheckIsBlockedRodSupportAction (no support)",
       [](const TutorialManager& t) { return t.CheckIsBlockedRodSupportAction(); }, Lessons({34})},
  };
  // Lesson -1 is included so that the time between lessons is checked too. Steps run from 0 to 7,
  // one past the highest step named in the table (6), so a gate that stays open too long shows up.
  for (const GateCase& c : table)
    for (int lesson = -1; lesson < TutorialManager::kLessonCount; ++lesson)
      for (int step = 0; step < 8; ++step) {
        tutorial->currentLessonIndex = lesson;
        tutorial->currentSublesson = step;
        // The gates answer "blocked" and the table says "open", hence the negation. For the
        // accessory button in lesson 35, step 0 must give false and step 1 true.
        EXPECT_EQ(c.ask(*tutorial), !Opens(c, lesson, step)) << c.gate << " in lesson " << lesson << " step " << step;
      }
}

// The callers ask the hub's tutorial: the panel's set buttons and slots, and the angler's walking.
TEST_F(TutorialTest, TheCallersAreGatedWhileTheTutorialIsRegistered) {
  FillFloatSet(0);
  ASSERT_EQ(GameManager::Instance()->GetTutorial(), tutorial) << "registered when the location starts";
  // The lessons stand still: only the gates are asked.
  tutorial->SetEnabled(false);
  // The same call is made again in lesson 2, the one lesson that opens set 0, so the different
  // outcome comes from the gate.
  gamePanel->SelectPlayerSet(0);
  Frames(2);
  EXPECT_EQ(angler->currentSelectedSet, PlayerManager::PlayerFishingSets::None) << "no set while the question shows";
  tutorial->currentLessonIndex = 2;
  gamePanel->SelectPlayerSet(0);
  Frames(2);
  EXPECT_EQ(angler->currentSelectedSet, PlayerManager::PlayerFishingSets::FishingSet_1);
  // Nothing may be open beforehand, or the null after pressing the reel's slot would not show that
  // the press was refused.
  ASSERT_EQ(gamePanel->currentEquipmentItemSelect.get(), nullptr);
  Slot(Kind::Reel)->SelectItem();
  Frames(1);
  EXPECT_EQ(gamePanel->currentEquipmentItemSelect.get(), nullptr) << "the reel's slot is shut in lesson 2";
  Slot(Kind::Rod)->SelectItem();
  Frames(1);
  EXPECT_NE(gamePanel->currentEquipmentItemSelect.get(), nullptr);

  const engine::Vector3 before = angler->transform()->position();
  // The move value is set once and holds for both halves. Only the lesson changes between them,
  // and both distances are measured from the same starting point.
  angler->SetMoveValue({0, 1});
  Frames(60);
  EXPECT_LT(engine::Vector3::Distance(angler->transform()->position(), before), 0.05f) << "no walking in lesson 2";
  tutorial->currentLessonIndex = 0;
  Frames(60);
  EXPECT_GT(engine::Vector3::Distance(angler->transform()->position(), before), 0.5f) << "walking in lesson 0";
}

}  // namespace
}  // namespace tutorialtest
