/*
 * Feeds pointer, keyboard and gamepad input to the UI event system and checks which objects hear
 * about it, and in what order. Recorder components on the widgets append "name:event" strings to
 * one shared log, so the order between different widgets shows as well as the order on one. Tests
 * that reuse the log clear it before the next gesture. The later tests watch the effects instead:
 * selection, tints, animator states and the calls a button makes.
 */
#include "UiTestSupport.h"
#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"

using namespace engine;
using namespace engine::ui;
using uitest::Join;
using uitest::Recorder;
using uitest::TapRecorder;
using uitest::UiTest;

namespace {

// The window of the authored menu: remembers the tab its buttons asked for.
class Tabs : public Component {
 public:
  ENGINE_TYPE_NAME("UiTestTabs")
  std::vector<int> asked;
  // The button's call arrives here by name, and its integer argument is kept in order, so a test
  // sees both how often the handler ran and with what.
  void Awake() override { RegisterHandler("SelectTab", [this](const MessageArg& a) { asked.push_back(a.intParameter); }); }
};

// The constructor of this global runs during static initialisation, so Tabs is in the global
// registry before a test instantiates a template.
struct Registered {
  Registered() { ComponentRegistry::Global().Register<Tabs>(); }
} registered;

class EventSystemTest : public UiTest {
 protected:
  std::vector<std::string> log;
  GameObject* canvas = nullptr;
  void SetUp() override {
    UiTest::SetUp();
    canvas = MakeCanvas();
  }
  // R picks which events a widget handles: Recorder by default, TapRecorder or DropRecorder where
  // a test needs a different set of handlers.
  template <class R = Recorder>
  R* Listen(GameObject* g) {
    auto* r = g->AddComponent<R>();
    // Recorders hold a pointer to the fixture's log, not a log of their own; that is what puts
    // events of several widgets into one sequence.
    r->log = &log;
    return r;
  }
};

struct Gesture {
  // Release lets the button go but leaves the pointer where it is, so the widget stays hovered.
  // Lift takes the pointer away as well, like a finger, and an exit follows the click.
  enum Kind { Press, Move, Release, Lift } kind;
  Vector2 at;
};

struct OrderCase {
  const char* what;
  std::vector<Gesture> gestures;
  std::vector<std::string> events;
};

TEST_F(EventSystemTest, EventOrderForATapADragAndADragThatLeaves) {
  // The widget covers 0 to 200. In "drag inside" the first move is 15 units, enough to start a
  // drag, so begin-drag and the first drag come from the same move, and the release gives no
  // click. In "drag that leaves" the pointer at 400 is off the widget: it gets its exit, yet drag,
  // up and end-drag still reach it, because the press captured the pointer.
  const OrderCase cases[] = {
      {"tap", {{Gesture::Press, {100, 100}}, {Gesture::Lift, {}}},
       {"W:enter", "W:down", "W:up", "W:click", "W:exit"}},
      {"drag inside",
       {{Gesture::Press, {100, 100}}, {Gesture::Move, {115, 100}}, {Gesture::Move, {130, 100}}, {Gesture::Release, {}},
        {Gesture::Move, {900, 900}}},
       {"W:enter", "W:down", "W:begin-drag", "W:drag", "W:drag", "W:up", "W:end-drag", "W:exit"}},
      {"drag that leaves",
       {{Gesture::Press, {100, 100}}, {Gesture::Move, {150, 100}}, {Gesture::Move, {400, 100}}, {Gesture::Release, {}}},
       {"W:enter", "W:down", "W:begin-drag", "W:drag", "W:exit", "W:drag", "W:up", "W:end-drag"}},
  };
  for (auto& c : cases) {
    auto* w = Box("W", canvas, 0, 0, 200, 200);
    Listen(w);
    log.clear();
    for (auto& g : c.gestures) {
      if (g.kind == Gesture::Press) Press(g.at);
      else if (g.kind == Gesture::Move) Move(g.at);
      else if (g.kind == Gesture::Release) Release();
      else Lift();
    }
    EXPECT_EQ(log, c.events) << c.what << ": " << Join(log);
    // The pointer is taken away before the widget is destroyed, so the next case begins with a new
    // enter. The exit this may log is wiped by the clear above.
    Lift();
    DestroyImmediate(w);
  }
}

TEST_F(EventSystemTest, DragBeginsOnlyPastTheThreshold) {
  struct Case {
    Vector2 move;
    bool drags;
  };
  // The threshold lies between 9 and 11 and is measured as straight-line distance: {7, 7} is about
  // 9.9 and stays a click, {8, 8} is about 11.3 and drags. Comparing each axis alone would miss
  // the last case, and adding the axes would make {7, 7} a drag.
  const Case cases[] = {{{9, 0}, false}, {{11, 0}, true}, {{0, -9}, false}, {{0, -11}, true}, {{7, 7}, false}, {{8, 8}, true}};
  auto* w = Box("W", canvas, 0, 0, 400, 400);
  Listen(w);
  for (auto& c : cases) {
    log.clear();
    Press({200, 200});
    Move(Vector2{200, 200} + c.move);
    Release();
    bool dragged = std::find(log.begin(), log.end(), "W:begin-drag") != log.end();
    bool clicked = std::find(log.begin(), log.end(), "W:click") != log.end();
    EXPECT_EQ(dragged, c.drags) << c.move.x << "," << c.move.y << ": " << Join(log);
    EXPECT_EQ(clicked, !c.drags) << "a drag is not a click";
  }
}

TEST_F(EventSystemTest, DragThatTheWidgetDoesNotTakeGoesToTheHandlerAbove) {
  auto* scroll = Box("Scroll", canvas, 0, 0, 400, 400);
  Listen(scroll);
  auto* button = Box("Button", scroll, 50, 50, 100, 50);
  Listen<TapRecorder>(button);
  Press({100, 75});
  Move({100, 90});
  Move({100, 95});
  Release();
  // The button takes the press but no drag, so the search goes up to Scroll. Once Scroll has the
  // drag, the button gets its up at once and no click, although the pointer never left it. Scroll
  // gets no up at the end, since it never had the down.
  EXPECT_EQ(log, (std::vector<std::string>{"Button:enter", "Scroll:enter", "Button:down", "Scroll:begin-drag", "Button:up",
                                           "Scroll:drag", "Scroll:drag", "Scroll:end-drag"}))
      << Join(log);

  // A drag handler may also pass its drag up: a tile that only drags upward leaves sideways drags to the list.
  auto* tile = Box("Tile", scroll, 200, 200, 100, 100);
  auto* t = Listen(tile);
  // Here the move is 30 sideways against 2 upward, so the drag is passed on. Equal distances would
  // stay with the tile. The tile has already logged its own begin-drag by then, but hears no drag
  // or end-drag afterwards.
  t->onBeginDrag = [](PointerEventData& e) {
    if (std::abs(e.position.x - e.pressPosition.x) > std::abs(e.position.y - e.pressPosition.y)) e.PassDragToParent();
  };
  // Lifting first and clearing afterwards keeps the exits from the previous gesture out of the
  // log.
  Lift();
  log.clear();
  Press({250, 250});
  Move({280, 252});
  Move({290, 252});
  Release();
  EXPECT_EQ(log, (std::vector<std::string>{"Tile:enter", "Scroll:enter", "Tile:down", "Tile:begin-drag", "Scroll:begin-drag", "Tile:up",
                                           "Scroll:drag", "Scroll:drag", "Scroll:end-drag"}))
      << Join(log);
}

TEST_F(EventSystemTest, DragKeepsItsCaptureWhenReparentedAndSeesThroughAWidgetThatStopsBlocking) {
  auto* window = Box("Window", canvas, 0, 0, 300, 300);
  // The panel covers the whole area and comes after the window, but has no image, so the press at
  // {120, 120} still reaches the tile beneath it.
  auto* panel = Box("Panel", canvas, 0, 0, 1920, 1080, /*image=*/false);
  auto* target = Box("Target", canvas, 1000, 500, 200, 200);
  Listen<uitest::DropRecorder>(target);
  auto* tile = Box("Tile", window, 100, 100, 50, 50);
  auto* group = tile->AddComponent<CanvasGroup>();
  auto* rec = Listen(tile);
  // The tile changes parent in the middle of its own drag, with its world position kept. It also
  // stops blocking raycasts, otherwise it would hide the target it is carried over; the drag
  // itself goes on through the capture.
  rec->onBeginDrag = [&](PointerEventData&) {
    tile->transform()->SetParent(panel->transform(), true);
    group->SetBlocksRaycasts(false);
  };
  rec->onDrag = [&](PointerEventData& e) { tile->transform()->SetPosition(Vector3(e.position)); };

  Press({120, 120});
  Move({140, 140});
  EXPECT_EQ(tile->transform()->parent(), panel->transform());
  Move({1100, 600});  // over the target, with the tile under the pointer
  Release();
  // Hover follows what lies under the pointer, so Tile exits and Target enters while Tile still
  // receives the drag. The drop comes between up and end-drag, so the target has acted before the
  // tile hears that the drag is over.
  EXPECT_EQ(log, (std::vector<std::string>{"Tile:enter", "Tile:down", "Tile:begin-drag", "Tile:drag", "Tile:exit",
                                           "Target:enter", "Tile:drag", "Tile:up", "Target:drop", "Tile:end-drag"}))
      << Join(log);
  ui->Refresh();
  EXPECT_EQ(tile->GetComponent<Image>()->screenRect(), (engine::Rect{1100, 600, 50, 50}));
}

TEST_F(EventSystemTest, PointerOverTheInterfaceIsKnownForWorldInput) {
  Box("W", canvas, 0, 0, 200, 200);
  Move({100, 100});
  EXPECT_TRUE(events->IsPointerOverGameObject());
  EXPECT_TRUE(events->IsPointerOverGameObject(0));
  // An id that has no pointer answers false.
  EXPECT_FALSE(events->IsPointerOverGameObject(3));
  // The first pointer is moved off the widget, so the later answer for id 1 comes from the second
  // touch alone.
  Move({500, 500});
  EXPECT_FALSE(events->IsPointerOverGameObject());
  input->Press({100, 100}, 1);  // a second touch on the widget
  Frame();
  EXPECT_TRUE(events->IsPointerOverGameObject(1));
  input->pointers.erase(input->pointers.begin() + 1);  // that touch is gone from the source
  Frame();
  EXPECT_FALSE(events->IsPointerOverGameObject(1));
  // Once a pointer vanishes its data is dropped too, so a lookup by id can return null.
  EXPECT_EQ(events->pointerData(1), nullptr);
}

TEST_F(EventSystemTest, KeyboardAndGamepadSelectAndSubmit) {
  Button* b[3];
  for (int i = 0; i < 3; ++i) b[i] = Box(("B" + std::to_string(i)).c_str(), canvas, 100.0f + 300 * i, 100, 200, 80)->AddComponent<Button>();
  std::vector<int> clicks;
  for (int i = 0; i < 3; ++i) b[i]->onClick.AddListener([&clicks, i] { clicks.push_back(i); });
  b[2]->SetInteractable(false);
  events->SetFirstSelectedGameObject(b[0]->gameObject());

  // Both fields are written on every call, so a direction or a submit from the last call is not
  // carried into this one.
  auto nav = [&](int x, bool submit = false) {
    input->navigation.moveX = x;
    input->navigation.submit = submit;
    Frame();
  };
  nav(1);  // nothing selected yet: the first move selects the first button
  EXPECT_EQ(events->currentSelectedGameObject(), b[0]->gameObject());
  nav(1);
  EXPECT_EQ(events->currentSelectedGameObject(), b[1]->gameObject());
  nav(1);  // the button beyond does not take the selection
  EXPECT_EQ(events->currentSelectedGameObject(), b[1]->gameObject());
  nav(0, true);
  EXPECT_EQ(clicks, std::vector<int>{1});
  EXPECT_EQ(b[1]->currentSelectionState(), Selectable::SelectionState::Selected);
  EXPECT_EQ(b[1]->targetGraphic()->stateTint(), b[1]->colors.selectedColor);
  EXPECT_EQ(b[2]->targetGraphic()->stateTint(), b[2]->colors.disabledColor);

  // A tap on a button that is not interactable does nothing; an interactable one clicks.
  Press({1000, 140});
  Lift();
  Press({200, 140});
  // The pressed tint has to be read between Press and Lift, since it lasts just while the pointer
  // is held.
  EXPECT_EQ(b[0]->targetGraphic()->stateTint(), b[0]->colors.pressedColor);
  Lift();
  EXPECT_EQ(clicks, (std::vector<int>{1, 0}));
  EXPECT_EQ(events->currentSelectedGameObject(), b[0]->gameObject());

  // A group above that forbids interaction disables every button under it.
  canvas->AddComponent<CanvasGroup>()->SetInteractable(false);
  Press({200, 140});
  Lift();
  EXPECT_EQ(clicks, (std::vector<int>{1, 0}));
  // The tap before had left this button selected; being disabled by the group outranks that.
  EXPECT_EQ(b[0]->currentSelectionState(), Selectable::SelectionState::Disabled);
  EXPECT_EQ(b[0]->targetGraphic()->stateTint(), b[0]->colors.disabledColor);
}

TEST_F(EventSystemTest, ButtonStatesCanDriveItsAnimator) {
  std::vector<std::string> errors;
  // The states are reached from AnyState by a trigger of the same name, so whichever trigger the
  // button sets decides the state, whatever was playing before.
  auto controller = anim::AnimatorController::Parse(R"({
    "parameters": [{"name": "Normal", "type": "Trigger"}, {"name": "Highlighted", "type": "Trigger"},
                   {"name": "Pressed", "type": "Trigger"}],
    "layers": [{"states": [{"name": "Normal", "loop": true}, {"name": "Highlighted", "loop": true},
                           {"name": "Pressed", "loop": true}],
      "transitions": [
        {"from": "AnyState", "to": "Normal", "conditions": [{"parameter": "Normal", "mode": "If"}]},
        {"from": "AnyState", "to": "Highlighted", "conditions": [{"parameter": "Highlighted", "mode": "If"}]},
        {"from": "AnyState", "to": "Pressed", "conditions": [{"parameter": "Pressed", "mode": "If"}]}]}]})",
                                                    "button.json", errors);
  ASSERT_TRUE(controller) << uitest::Join(errors);
  auto* g = Box("Buy", canvas, 0, 0, 200, 100);
  auto* animator = g->AddComponent<anim::Animator>();
  animator->SetController(std::shared_ptr<anim::AnimatorController>(std::move(controller)));
  auto* b = g->AddComponent<Button>();
  b->transition = Selectable::Transition::Animation;
  // If the press did select it, the button would be Selected after the release, not Highlighted,
  // and this controller has no such trigger.
  b->navigation.mode = Selectable::Navigation::Mode::None;  // a press does not select it
  auto state = [&] { return animator->GetCurrentAnimatorStateInfo().name; };
  Move({100, 50}, 2);
  EXPECT_EQ(state(), "Highlighted");
  Press({100, 50});
  // One more frame before the state is read gives the animator time to act on the trigger.
  Frame();
  EXPECT_EQ(state(), "Pressed");
  Release();
  Frame();
  EXPECT_EQ(state(), "Highlighted");
  Move({900, 900}, 2);
  EXPECT_EQ(state(), "Normal");
  // A trigger left set would pull the animator back out of Normal through AnyState.
  EXPECT_FALSE(animator->IsTriggerSet("Highlighted"));
}

TEST_F(EventSystemTest, AuthoredClickCallsCarryTheirArgumentAndFollowCopies) {
  auto* menu = Instantiate("UiTest/Menu");
  ASSERT_TRUE(menu);
  Press({150, 140});
  Lift();
  auto* tabs = menu->transform()->Find("Window")->gameObject()->GetComponent<Tabs>();
  EXPECT_EQ(tabs->asked, std::vector<int>{3});

  // A copy's button calls the copy's window, not the original's.
  auto* copy = Instantiate(menu);
  // Copy and original lie at the same place, so the higher sorting order makes the second tap land
  // on the copy.
  copy->GetComponent<ui::Canvas>()->SetSortingOrder(10);
  Press({150, 140});
  Lift();
  // A call still bound to the original would show here as {3, 3}, with nothing in the copy's list.
  EXPECT_EQ(tabs->asked, std::vector<int>{3});
  EXPECT_EQ(copy->transform()->Find("Window")->gameObject()->GetComponent<Tabs>()->asked, std::vector<int>{3});
}

}  // namespace
