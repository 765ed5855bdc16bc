#include "UiTestSupport.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

using namespace engine;
using namespace engine::ui;
using uitest::UiTest;

namespace {

class WidgetsTest : public UiTest {
 protected:
  GameObject* canvas = nullptr;
  void SetUp() override {
    UiTest::SetUp();
    canvas = MakeCanvas();
  }
  // A child stretched over its parent.
  RectTransform* Fill(const char* name, GameObject* parent) {
    auto* g = GameObject::Create(name);
    g->transform()->SetParent(parent->transform(), false);
    auto* r = g->AddComponent<RectTransform>();
    r->SetAnchors({0, 0}, {1, 1});
    r->SetSizeDelta({0, 0});
    return r;
  }
};

TEST_F(WidgetsTest, SliderKeepsItsValueInRangeAndOnWholeNumbers) {
  auto* g = Box("Slider", canvas, 100, 100, 400, 40);
  auto* s = g->AddComponent<Slider>();
  auto* fill = Fill("Fill", Fill("Fill Area", g)->gameObject());
  s->SetFillRect(fill);
  std::vector<float> changes;
  s->onValueChanged.AddListener([&](float v) { changes.push_back(v); });
  s->SetRange(0, 10);
  s->SetWholeNumbers(true);

  struct Case {
    float set;
    float value;
  };
  const Case cases[] = {{3.4f, 3}, {3.5f, 4}, {2.5f, 2}, {-5, 0}, {12, 10}, {NAN, 10}, {9.6f, 10}};
  for (auto& c : cases) {
    s->SetValue(c.set);
    EXPECT_EQ(s->value(), c.value) << c.set;
  }
  EXPECT_EQ(changes, (std::vector<float>{3, 4, 2, 0, 10})) << "only changes are reported";
  s->SetValueWithoutNotify(5);
  EXPECT_EQ(s->value(), 5);
  EXPECT_EQ(changes.size(), 5u);
  EXPECT_EQ(s->normalizedValue(), 0.5f);
  EXPECT_EQ(fill->anchorMax(), (Vector2{0.5f, 1}));
  s->SetRange(0, 4);  // a narrower range pulls the value in, and says so
  EXPECT_EQ(s->value(), 4);
  EXPECT_EQ(changes.back(), 4);
}

TEST_F(WidgetsTest, SliderFollowsThePointerAndNavigation) {
  auto* g = Box("Slider", canvas, 100, 100, 400, 40);
  auto* s = g->AddComponent<Slider>();
  auto* handle = Fill("Handle", Fill("Handle Area", g)->gameObject());
  s->SetHandleRect(handle);
  Press({200, 120});  // a quarter along
  EXPECT_NEAR(s->value(), 0.25f, 1e-5f);
  Move({203, 120});   // no threshold for a slider: it follows at once
  EXPECT_NEAR(s->value(), 0.2575f, 1e-5f);
  Move({900, 120});
  EXPECT_EQ(s->value(), 1.0f);
  Lift();
  EXPECT_EQ(handle->anchorMin(), (Vector2{1, 0}));

  s->SetDirection(Slider::Direction::RightToLeft);
  Press({200, 120});
  Lift();
  EXPECT_NEAR(s->value(), 0.75f, 1e-5f);
  EXPECT_EQ(events->currentSelectedGameObject(), g);
  input->navigation.moveX = -1;  // left raises a right-to-left slider
  Frame();
  EXPECT_NEAR(s->value(), 0.85f, 1e-5f);
}

TEST_F(WidgetsTest, TogglesFlipAndAGroupKeepsOneOn) {
  auto* group = canvas->AddComponent<ToggleGroup>();
  Toggle* t[3];
  std::vector<std::string> log;
  for (int i = 0; i < 3; ++i) {
    auto* g = Box(("T" + std::to_string(i)).c_str(), canvas, 100.0f + 200 * i, 100, 100, 100);
    t[i] = g->AddComponent<Toggle>();
    t[i]->onValueChanged.AddListener([&log, i](bool on) { log.push_back(std::to_string(i) + (on ? "+" : "-")); });
  }
  t[0]->SetIsOn(true);
  EXPECT_EQ(log, std::vector<std::string>{"0+"});

  for (Toggle* x : t) x->SetGroup(group);
  log.clear();
  Press({350, 150});
  Lift();
  EXPECT_EQ(log, (std::vector<std::string>{"0-", "1+"}));
  Press({350, 150});  // the last one on stays on
  Lift();
  EXPECT_TRUE(t[1]->isOn());
  group->allowSwitchOff = true;
  Press({350, 150});
  Lift();
  EXPECT_FALSE(t[1]->isOn());
  EXPECT_FALSE(group->AnyTogglesOn());
  t[2]->SetIsOnWithoutNotify(true);
  EXPECT_EQ(log, (std::vector<std::string>{"0-", "1+", "1-"}));
}

TEST_F(WidgetsTest, ToggleShowsItsCheckmarkOnlyWhileOn) {
  // Built from data, as a template would build it, so the checkmark reference is authored.
  auto* g = Box("Toggle", canvas, 0, 0, 100, 100);
  auto* mark = Box("Mark", g, 10, 10, 20, 20)->GetComponent<Image>();
  auto* t = g->AddComponent<Toggle>();
  JsonReadVisitor::Options o;
  o.resolveRef = [&](std::string_view path) { return path == "Toggle/Mark" ? mark->gameObject() : nullptr; };
  auto json = ParseJson(R"({"graphic": "Toggle/Mark", "isOn": true})");
  JsonReadVisitor r(*json, o);
  t->Visit(r);
  t->SetIsOn(false);
  EXPECT_EQ(mark->drawColor().a, 0.0f);
  Press({50, 50});
  Lift();
  EXPECT_TRUE(t->isOn());
  EXPECT_EQ(mark->drawColor().a, 1.0f);
}

class ScrollTest : public WidgetsTest {
 protected:
  ScrollRect* scroll = nullptr;
  RectTransform* content = nullptr;
  Button* button = nullptr;
  int clicks = 0;
  void SetUp() override {
    WidgetsTest::SetUp();
    // A 300 by 400 view onto a list 1000 tall, hung from the view's top edge.
    auto* view = Box("View", canvas, 100, 100, 300, 400);
    view->AddComponent<RectMask>();
    scroll = view->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    auto* c = GameObject::Create("Content");
    c->transform()->SetParent(view->transform(), false);
    content = c->AddComponent<RectTransform>();
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 1000});
    scroll->SetContent(content);
    button = Box("Row", c, 0, 0, 300, 100)->AddComponent<Button>();
    auto* row = button->gameObject()->GetComponent<RectTransform>();
    row->SetAnchors({0, 1}, {0, 1});
    row->SetPivot({0, 1});
    row->SetAnchoredPosition({0, 0});  // the first row, at the top of the list
    button->onClick.AddListener([this] { ++clicks; });
  }
};

TEST_F(ScrollTest, NormalizedPositionReadsAndSetsTheContentPlace) {
  EXPECT_EQ(scroll->verticalNormalizedPosition(), 1.0f);  // the top of the list in view
  scroll->SetVerticalNormalizedPosition(0);
  EXPECT_NEAR(content->screenRect().y, 100.0f, 1e-3f);  // the list's bottom on the view's bottom
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-5f);
  scroll->SetVerticalNormalizedPosition(0.25f);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.25f, 1e-5f);
  EXPECT_NEAR(content->screenRect().y, 100.0f - 150.0f, 1e-3f);
  EXPECT_EQ(scroll->horizontalNormalizedPosition(), 0.0f);  // as wide as the view
}

TEST_F(ScrollTest, DragOnARowScrollsTheListAndClicksNothing) {
  Time::SetTimeScale(0);  // screens scroll while the game stands still
  Press({200, 450});
  Move({200, 470});  // the drag begins here, past the threshold
  Move({200, 550});
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f - 80.0f / 600.0f, 1e-4f);
  Lift();
  EXPECT_EQ(clicks, 0);
  // The list glides on after the release, slowing down on real time.
  float before = scroll->verticalNormalizedPosition();
  EXPECT_LT(before, 1.0f - 80.0f / 600.0f);
  Frame();
  EXPECT_LT(scroll->verticalNormalizedPosition(), before);
  for (int i = 0; i < 600; ++i) Frame();
  EXPECT_EQ(scroll->velocity(), Vector2{});

  // Clamped: dragging past the top stops at the top.
  scroll->SetVerticalNormalizedPosition(1);
  Press({200, 450});
  Move({200, 420});
  Move({200, 200});
  EXPECT_EQ(scroll->verticalNormalizedPosition(), 1.0f);
  Lift();
  // A tap on the row is still a click.
  Press({200, 450});
  Lift();
  EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollTest, WheelScrollsAndReportsTheChange) {
  std::vector<float> seen;
  scroll->onValueChanged.AddListener([&](Vector2 p) { seen.push_back(p.y); });
  Frame();
  input->MoveTo({200, 300});
  input->Pointer().scroll = {0, -2};  // towards the user: further down the list
  Frame();
  input->Pointer().scroll = {};
  Frame();
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.9f, 1e-4f);
  ASSERT_FALSE(seen.empty());
  EXPECT_NEAR(seen.back(), 0.9f, 1e-4f);
}

}  // namespace
