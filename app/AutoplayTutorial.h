#pragma once
// The autoplay's tutorial (`fishing --headless --autoplay --tutorial`): a scripted new player who takes the
// tutorial from its start question and plays its forty lessons by doing what the hand on screen shows,
// through the scripted input, as a player follows it: a tap where the hand taps, a swipe or a drag along
// the hand's way, a tap on the water where the hand points. Where the hand shows a control the player
// keeps at (the reel button, the move stick toward the ring the lesson shows, the slingshot's band) it is
// held as a player holds it. The lessons advance only through that input.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/ScriptedInput.h"
#include "engine/math/Vector.h"

namespace Ostrel::tutorial {
class TutorialManager;
class TutorialPointer;
}

namespace app {

class TutorialPlayer {
 public:
  using SayFn = std::function<void(std::string_view)>;
  // `screenshotBase`: where the pictures of the hand go, <base>-tutorial-drag.png (the first drag it shows)
  // and <base>-tutorial-world-tap.png (the first tap on the water); empty: none.
  TutorialPlayer(engine::input::ScriptedInput& input, SayFn say, std::string screenshotBase = {})
      : input_(input), say_(std::move(say)), screenshotBase_(std::move(screenshotBase)) {}

  // One frame of play. True once the finished-tutorial box has been answered by closing it.
  bool Frame();
  // The lessons seen, in order.
  int lessonsSeen() const { return lessonsSeen_; }
  bool closed() const { return closed_; }
  // The lesson under way has not ended for kLessonTimeout seconds of real time.
  bool stuck() const { return stuck_; }
  int lesson() const { return lastLesson_; }
  static constexpr double kLessonTimeout = 600;

 private:
  enum class Act { None, Click, HoldReel, Swipe, Drag, Walk, WorldTap, Slingshot };
  void ReportLesson(Ostrel::tutorial::TutorialManager& tutorial);
  void StartAct(Ostrel::tutorial::TutorialPointer& pointer, Ostrel::tutorial::TutorialManager& tutorial);
  // True while the act goes on.
  bool ContinueAct(Ostrel::tutorial::TutorialManager& tutorial);
  void EndAct();
  bool Walk(Ostrel::tutorial::TutorialManager& tutorial);
  bool Slingshot(Ostrel::tutorial::TutorialManager& tutorial);
  bool AnswerBoxes();
  // A picture of this frame, once per stage.
  void Snap(const std::string& stage);

  engine::input::ScriptedInput& input_;
  SayFn say_;
  int lastLesson_ = -2;
  int lessonsSeen_ = 0;
  bool closed_ = false;
  const void* lastPointer_ = nullptr;
  double lastClick_ = -100;
  Act act_ = Act::None;
  int actFrame_ = 0;
  engine::Vector2 from_, to_;
  bool pressed_ = false;
  double lessonSince_ = 0;
  bool stuck_ = false;
  long frame_ = 0;
  long releasedAt_ = -10;
  // Tries of the drag on screen.
  int attempt_ = 0;
  int waited_ = 0;
  std::string screenshotBase_;
  std::vector<std::string> snapped_;
};

}  // namespace app
