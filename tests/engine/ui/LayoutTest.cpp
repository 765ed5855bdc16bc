/*
 * Builds small screens on a canvas, runs a layout pass and compares the resulting screen
 * rectangles with figures worked out by hand. Most tests follow one path: Box makes a container, a
 * layout group or a size fitter is added to it, Child fills it, and ui->Refresh() must run before
 * the rectangles are read. Rectangles are given by their lower-left corner with y going up, so the
 * first row of a list has the highest y. The last test steps a whole engine instead: Mover shifts
 * a box in Update and PictureProbe reads the draw list in Render.
 */
#include "UiTestSupport.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"

#include <memory>
#include <vector>

#include "engine/core/EngineAccess.h"
#include "engine/core/EngineSystem.h"

using namespace engine;
using namespace engine::ui;
using uitest::UiTest;

namespace {

class LayoutTest : public UiTest {
 protected:
  GameObject* canvas = nullptr;
  void SetUp() override {
    UiTest::SetUp();
    canvas = MakeCanvas();
  }
  // The default preferredHeight of -1 adds no LayoutElement, so a test that fetches that component
  // later must have passed a height; zero counts as a height and adds one. The child starts in the
  // parent's lower-left corner, and a group moves it from there.
  GameObject* Child(GameObject* parent, const char* name, float w, float h, float preferredHeight = -1) {
    auto* g = Box(name, parent, 0, 0, w, h);
    if (preferredHeight >= 0) g->AddComponent<LayoutElement>()->preferredHeight = preferredHeight;
    return g;
  }
  static engine::Rect At(GameObject* g) { return g->GetComponent<RectTransform>()->screenRect(); }
};

TEST_F(LayoutTest, VerticalGroupStacksRowsAndAFitterSizesTheList) {
  auto* list = Box("List", canvas, 100, 100, 300, 600);
  auto* group = list->AddComponent<VerticalLayoutGroup>();
  group->padding = {10, 10, 10, 10};
  group->spacing = 5;
  // Controlling both sizes replaces the 10 by 10 of each row: the width becomes 300 - 10 - 10 =
  // 280 and the height the preferred 50. With height expansion off, the rows leave the spare
  // height of the list unused.
  group->childControlWidth = group->childControlHeight = true;
  group->childForceExpandHeight = false;
  GameObject* rows[3];
  for (int i = 0; i < 3; ++i) rows[i] = Child(list, ("Row" + std::to_string(i)).c_str(), 10, 10, 50);
  auto* hidden = Child(list, "Hidden", 10, 10, 50);
  // The inactive child and the one that ignores layout must take neither a row nor a gap, or the
  // fitted height below would come out above 180.
  hidden->SetActive(false);
  auto* loose = Child(list, "Loose", 10, 10, 50);
  loose->GetComponent<LayoutElement>()->ignoreLayout = true;
  ui->Refresh();
  // The list's top is at 700: rows go down from 690, 55 apart, each as wide as the inside of the list.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(At(rows[i]), (engine::Rect{110, 640.0f - 55 * i, 280, 50})) << i;
  EXPECT_EQ(At(loose), (engine::Rect{100, 100, 10, 10})) << "left where it was";

  list->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  ui->Refresh();
  EXPECT_EQ(list->GetComponent<RectTransform>()->size().y, 10 + 3 * 50 + 2 * 5 + 10);
  // A fourth row and a third gap raise the height from 180 to 235, with nothing but SetActive and
  // Refresh() to bring it about.
  hidden->SetActive(true);
  ui->Refresh();
  EXPECT_EQ(list->GetComponent<RectTransform>()->size().y, 10 + 4 * 50 + 3 * 5 + 10);
}

TEST_F(LayoutTest, HorizontalGroupAlignsChildrenThatKeepTheirSize) {
  auto* bar = Box("Bar", canvas, 0, 0, 400, 100);
  auto* group = bar->AddComponent<HorizontalLayoutGroup>();
  group->spacing = 10;
  group->childForceExpandWidth = group->childForceExpandHeight = false;
  group->childAlignment = LayoutGroup::Alignment::MiddleCenter;
  auto* a = Child(bar, "A", 50, 20);
  auto* b = Child(bar, "B", 50, 40);
  auto* c = Child(bar, "C", 50, 20);
  ui->Refresh();
  // The row is 3 * 50 + 2 * 10 = 170 wide, so centring leaves (400 - 170) / 2 = 115 on the left
  // and each child starts 60 after the last. Heights are centred one by one: (100 - 20) / 2 = 40
  // for A and C, (100 - 40) / 2 = 30 for B.
  EXPECT_EQ(At(a), (engine::Rect{115, 40, 50, 20}));
  EXPECT_EQ(At(b), (engine::Rect{175, 30, 50, 40}));
  EXPECT_EQ(At(c), (engine::Rect{235, 40, 50, 20}));

  // Forced to expand, each child gets an equal slot and sits in its middle.
  group->childForceExpandWidth = true;
  // The flag is assigned directly on a group that is already laid out, so Changed() reports it
  // before the next refresh.
  group->Changed();
  ui->Refresh();
  // A slot is (400 - 2 * 10) / 3, about 126.67, which puts the 50 wide child at about 38.33. A
  // third has no exact float, hence the tolerance.
  EXPECT_NEAR(At(a).x, (380.0f / 3 - 50) / 2, 1e-3f);  // the middle of the first of three slots
}

TEST_F(LayoutTest, GridFillsCellsFromItsStartCorner) {
  auto* grid = Box("Grid", canvas, 0, 0, 500, 500);
  auto* g = grid->AddComponent<GridLayoutGroup>();
  g->cellSize = {100, 100};
  g->spacing = {10, 10};
  g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  g->constraintCount = 2;
  GameObject* cells[5];
  for (int i = 0; i < 5; ++i) cells[i] = Child(grid, ("Cell" + std::to_string(i)).c_str(), 30, 30);
  ui->Refresh();
  // The cell size replaces the children's own 30 by 30. Filling starts at the top left, so the
  // first cell's lower edge is at 500 - 100 = 400.
  EXPECT_EQ(At(cells[0]), (engine::Rect{0, 400, 100, 100}));
  EXPECT_EQ(At(cells[1]), (engine::Rect{110, 400, 100, 100}));
  // With two columns the fifth cell opens the third row: 500 - 3 * 100 - 2 * 10 = 180.
  EXPECT_EQ(At(cells[4]), (engine::Rect{0, 180, 100, 100}));

  g->startCorner = GridLayoutGroup::Corner::LowerRight;
  g->childAlignment = LayoutGroup::Alignment::LowerRight;
  grid->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  ui->Refresh();
  // Five cells in two columns make three rows, 3 * 100 + 2 * 10 = 320 high. The width is not
  // fitted and stays 500, so the right column starts at 400.
  EXPECT_EQ(grid->GetComponent<RectTransform>()->size().y, 320.0f);
  EXPECT_EQ(At(cells[0]), (engine::Rect{400, 0, 100, 100}));
  // From the lower right the rows go up, so the third one starts at 2 * (100 + 10) = 220.
  EXPECT_EQ(At(cells[4]), (engine::Rect{400, 220, 100, 100}));
}

TEST_F(LayoutTest, FitterSizesATextToItsLines) {
  auto* label = Box("Label", canvas, 0, 0, 100, 10, /*image=*/false);
  auto* text = label->AddComponent<Text>();
  text->SetFontSize(10);  // 5 wide per character, lines 12 apart
  text->SetText("catch of the day");
  auto* fit = label->AddComponent<ContentSizeFitter>();
  fit->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
  fit->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  ui->Refresh();
  // The 16 characters at 5 each give 80, on one line of 12.
  EXPECT_EQ(label->GetComponent<RectTransform>()->size(), (Vector2{80, 12}));

  // With a fixed width the text wraps and the height follows its lines.
  fit->horizontalFit = ContentSizeFitter::FitMode::Unconstrained;
  label->GetComponent<RectTransform>()->SetSizeDelta({35, 12});
  ui->Refresh();
  // A width of 35 holds seven characters: "catch", "of the" and "day" make three lines, 3 * 12 =
  // 36.
  EXPECT_EQ(label->GetComponent<RectTransform>()->size(), (Vector2{35, 36}));
  EXPECT_EQ(text->lines().size(), 3u);
}

// An object with many graphics has every one drawn, in the order they were added.
TEST_F(LayoutTest, EveryGraphicOfAnObjectIsDrawn) {
  auto* box = Box("Box", canvas, 0, 0, 100, 100, false);
  std::vector<Image*> images;
  for (int i = 0; i < 6; ++i) images.push_back(box->AddComponent<Image>());
  ui->Refresh();
  // Fatal on a mismatch, because the loop below indexes the draw list by the number of images.
  ASSERT_EQ(ui->drawList().size(), images.size());
  for (size_t i = 0; i < images.size(); ++i) EXPECT_EQ(ui->drawList()[i].graphic, images[i]);
}

// The frame lays the interface out before it draws it, whatever order the systems were installed in: a
// stand-in for the picture, installed before the interface, sees what an Update of the same frame moved.
class PictureProbe final : public EngineSystem {
 public:
  Slot slot() const override { return Slot::Picture; }
  void Render() override {
    auto* ui = Service<UiSystem>();
    drawn.clear();
    // The probe is added before the interface is installed, so the service is looked up on each
    // render and may be absent.
    if (ui)
      for (const UiSystem::DrawEntry& e : ui->drawList()) drawn.push_back(e.rect.x);
  }
  // Left edges of what was drawn in the latest frame; Render clears the list first, so nothing
  // builds up between steps.
  std::vector<float> drawn;
};

class Mover : public Component {
 public:
  // Must be set before the first Update, which uses it unchecked.
  RectTransform* target = nullptr;
  void Update() override { target->SetAnchoredPosition({target->anchoredPosition().x + 10, 0}); }
};

TEST(UiFrameTest, ThePictureShowsTheLayoutOfItsOwnFrame) {
  enginetest::TestEngine eng;
  // The engine takes ownership of the probe, and the raw pointer is kept to read its results.
  // Adding it ahead of Install is the point of the test: installation order must not decide who
  // runs first.
  auto* picture = eng->AddService(std::make_unique<PictureProbe>());
  engine::ui::RegisterComponents();
  engine::ui::Install(*eng.engine);
  auto* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<RectTransform>();
  canvas->AddComponent<Canvas>();
  auto* box = GameObject::Create("Box");
  box->transform()->SetParent(canvas->transform(), false);
  auto* rect = box->AddComponent<RectTransform>();
  rect->SetAnchors({0, 0}, {0, 0});
  rect->SetPivot({0, 0});
  rect->SetSizeDelta({50, 50});
  box->AddComponent<Image>();
  box->AddComponent<Mover>()->target = rect;
  // Each step runs one Update and moves the box by 10. A picture drawn from the layout of the
  // frame before would lag and show 0, 10, 20.
  for (float x : {10.0f, 20.0f, 30.0f}) {
    eng.Step();
    ASSERT_EQ(picture->drawn.size(), 1u);
    EXPECT_FLOAT_EQ(picture->drawn[0], x);
  }
}

}  // namespace
