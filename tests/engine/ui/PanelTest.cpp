/*
 * Opens panels from templates by name and follows them through their animated states until they
 * are destroyed. SetUp loads the panel controller from the game's data into the animator system,
 * and after that each test makes its canvases, calls Panel::Open, steps frames and reads the
 * animator state, the group alpha or a raycast. State changes need frames to pass, so a check made
 * straight after Show, Hide or Close would still see the old state.
 */
#include <fstream>
#include <sstream>

#include "UiTestSupport.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Text.h"

using namespace engine;
using namespace engine::ui;
using uitest::UiTest;

namespace {

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string and no error here.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class PanelTest : public UiTest {
 protected:
  void SetUp() override {
    // Has to come first: it installs the animation module whose AnimatorSystem receives the
    // controller below.
    UiTest::SetUp();
    // The standard controller from the game's data, under the name the fixture templates use.
    std::vector<std::string> errors;
    std::string file = std::string(FISHING_DATA_DIR) + "/animators/Panel.json";
    auto c = anim::AnimatorController::Parse(ReadFile(file), file, errors);
    // A fatal failure in SetUp makes the test framework skip the test body, so no test runs
    // without the controller.
    ASSERT_TRUE(c) << uitest::Join(errors);
    eng->GetService<anim::AnimatorSystem>()->controllers().Add("Panel", std::move(c));
  }
  static std::string State(Panel* p) { return p->animator()->GetCurrentAnimatorStateInfo().name; }
  static float Alpha(Panel* p) { return p->gameObject()->GetComponent<CanvasGroup>()->alpha(); }
};

TEST_F(PanelTest, OpensOnTheActiveCanvasShowsHidesAndClosesItself) {
  auto* back = MakeCanvas("Location", 0);
  auto* front = MakeCanvas("Screen", 5);
  Panel* p = Panel::Open("UiTest/Notice");
  ASSERT_TRUE(p);
  EXPECT_EQ(p->transform()->parent(), front->transform());
  // A raw pointer cannot tell whether its object still lives. The Ref turns false once the object
  // is destroyed, so the later checks go through it and not through p.
  Ref<GameObject> ref(p->gameObject());
  bool destroyed = false;
  p->onDestroyed.AddListener([&] { destroyed = true; });

  eng.Frames(30);  // half a second: shown
  EXPECT_EQ(State(p), "Shown");
  EXPECT_EQ(Alpha(p), 1.0f);
  EXPECT_EQ(p->transform()->localScale(), (Vector3{1, 1, 1}));
  auto onPanel = [&] {
    // The ray may land on something inside the panel, so the test is whether the hit lies in its
    // tree. The point is the middle of a 1920x1080 screen.
    GameObject* hit = HitAt({960, 540});
    return hit && hit->transform()->IsChildOf(p->transform());
  };
  EXPECT_TRUE(onPanel());

  p->Hide();
  eng.Frames(30);
  EXPECT_EQ(State(p), "Hidden");
  EXPECT_EQ(Alpha(p), 0.0f);
  EXPECT_FALSE(onPanel()) << "a hidden panel blocks nothing";
  p->Show();
  eng.Frames(30);
  EXPECT_EQ(State(p), "Shown");

  // Screens close at time scale 0 too: the panel animates on real time.
  Time::SetTimeScale(0);
  p->Close();
  eng.Frames(6);
  // Six frames are a tenth of a second, too short for the closing animation to end, so the object
  // must still exist. Twelve more take it past the end.
  EXPECT_EQ(State(p), "Closing");
  EXPECT_TRUE(ref);
  eng.Frames(12);
  EXPECT_FALSE(ref);
  EXPECT_TRUE(destroyed);

  // With the screen canvas faded out, the next panel opens on the location's.
  front->AddComponent<CanvasGroup>()->SetAlpha(0);
  Panel* q = Panel::Open("UiTest/Notice");
  ASSERT_TRUE(q);
  EXPECT_EQ(q->transform()->parent(), back->transform());
}

TEST_F(PanelTest, ShowAndHideAskedTogetherDoNotUndoEachOther) {
  MakeCanvas();
  Panel* p = Panel::Open("UiTest/Notice");
  eng.Frames(30);
  p->Show();  // already shown: its trigger waits
  p->Hide();
  eng.Frames(30);
  EXPECT_EQ(State(p), "Hidden");
  // The second wait gives a leftover show trigger time to fire; checking once could miss a panel
  // that reopens later.
  eng.Frames(30);
  EXPECT_EQ(State(p), "Hidden") << "the stale show was dropped by the hide";
  EXPECT_FALSE(p->animator()->IsTriggerSet("Show"));
}

TEST_F(PanelTest, PanelWithoutAnimationClosesAtOnceAndNoCanvasMeansNoPanel) {
  EXPECT_EQ(Panel::Open("UiTest/Plain"), nullptr);  // nowhere to open it
  MakeCanvas();
  Panel* p = Panel::Open("UiTest/Plain");
  ASSERT_TRUE(p);  // given a panel, as the template has none
  Ref<GameObject> ref(p->gameObject());
  p->Close();
  EXPECT_TRUE(ref) << "still there until the end of the frame";
  Frame();
  EXPECT_FALSE(ref);
  // A canvas exists by now, so the null comes from the unknown template name and not from a lack
  // of somewhere to open it.
  EXPECT_EQ(Panel::Open("UiTest/NoSuchTemplate"), nullptr);
}

TEST_F(PanelTest, TemplateTextKeepsItsMarkup) {
  MakeCanvas();
  Panel* p = Panel::Open("UiTest/Notice");
  auto* text = p->transform()->Find("Message")->gameObject()->GetComponent<Text>();
  EXPECT_EQ(text->displayedText(), "Level 7!");
  // The displayed text holds no tags, and the bold part shows up as a run of its own between two
  // others. The count is fatal because the next line indexes the runs.
  ASSERT_EQ(text->runs().size(), 3u);
  EXPECT_TRUE(text->runs()[1].style.bold);
  EXPECT_EQ(text->rectTransform()->size(), (Vector2{560, 260}));
}

}  // namespace
