/*
 * Checks how anchors, pivot, size, canvas scale and the transform tree turn into screen pixels,
 * and how those rectangles then decide what is drawn and what a raycast hits. Tests place boxes
 * with known numbers and read either screenRect() or HitAt, which refreshes the interface before
 * it casts. Positions also travel the other way, from world positions or screen points back to
 * anchored or local coordinates. Boxes have their pivot in the lower-left corner unless a test
 * changes it, so a box's position and the corner of its rectangle are the same point.
 */
#include <cmath>

#include "UiTestSupport.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"

using namespace engine;
using namespace engine::ui;
using uitest::UiTest;

namespace {

class RectTransformTest : public UiTest {};

struct ScaleCase {
  Vector2 screen;
  // Blend between the width ratio at 0 and the height ratio at 1.
  float match;
  float scale;
};

TEST_F(RectTransformTest, CanvasScalesFromTheReferenceResolution) {
  auto* canvas = MakeCanvas()->GetComponent<ui::Canvas>();
  // The blend is geometric, not a plain average. At 960x2160 the ratios are 0.5 and 2, and match
  // 0.5 gives sqrt(0.5 * 2) = 1, where an average would give 1.25. At 2400x1080 they are 1.25 and
  // 1, hence sqrt(1.25).
  const ScaleCase cases[] = {
      {{1920, 1080}, 0, 1.0f},      {{3840, 2160}, 0, 2.0f},     {{1280, 720}, 1, 2.0f / 3.0f},
      {{2400, 1080}, 0, 1.25f},     {{2400, 1080}, 1, 1.0f},     {{2400, 1080}, 0.5f, std::sqrt(1.25f)},
      {{960, 2160}, 0.5f, 1.0f},
  };
  for (auto& c : cases) {
    ui->SetScreenSize(c.screen);
    canvas->SetScaling(Canvas::ScaleMode::ScaleWithScreenSize, {1920, 1080}, c.match);
    ui->Refresh();
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f) << c.screen.x << "x" << c.screen.y << " match " << c.match;
    // The canvas covers the screen whatever its scale.
    engine::Rect r = canvas->gameObject()->GetComponent<RectTransform>()->screenRect();
    EXPECT_NEAR(r.width, c.screen.x, 1e-2f);
    EXPECT_NEAR(r.height, c.screen.y, 1e-2f);
  }
}

TEST_F(RectTransformTest, AnchorsPivotAndSizeGiveTheScreenRectangle) {
  auto* canvas = MakeCanvas();
  auto* panel = Box("Panel", canvas, 100, 200, 400, 300);
  // Stretched over the panel, 20 units in from every side.
  auto* fill = GameObject::Create("Fill");
  fill->transform()->SetParent(panel->transform(), false);
  auto* fr = fill->AddComponent<RectTransform>();
  fr->SetAnchors({0, 0}, {1, 1});
  // With stretched anchors the size is relative to the parent: 400 - 40 = 360 by 300 - 40 = 260.
  // The pivot is left at its default, and the expected rectangle shows the 40 split evenly, 20 a
  // side.
  fr->SetSizeDelta({-40, -40});
  // Hung from the panel's top-right corner by its own top-right corner.
  auto* badge = GameObject::Create("Badge");
  badge->transform()->SetParent(panel->transform(), false);
  auto* br = badge->AddComponent<RectTransform>();
  br->SetAnchors({1, 1}, {1, 1});
  br->SetPivot({1, 1});
  br->SetSizeDelta({50, 30});
  br->SetAnchoredPosition({-5, -5});

  EXPECT_EQ(fr->screenRect(), (engine::Rect{120, 220, 360, 260}));
  EXPECT_EQ(fr->offsetMin(), (Vector2{20, 20}));
  EXPECT_EQ(fr->offsetMax(), (Vector2{-20, -20}));
  // The panel's top-right corner is at (500, 500). The offset puts the badge's pivot at (495,
  // 495), and its size reaches back from there to (445, 465).
  EXPECT_EQ(br->screenRect(), (engine::Rect{445, 465, 50, 30}));

  // The transform follows the pivot: world positions are screen pixels.
  EXPECT_EQ(badge->transform()->position(), (Vector3{495, 495, 0}));

  // At twice the reference resolution everything doubles.
  ui->SetScreenSize({3840, 2160});
  ui->Refresh();
  EXPECT_EQ(br->screenRect(), (engine::Rect{890, 930, 100, 60}));
  Vector3 corners[4];
  fr->GetWorldCorners(corners);
  // Corner 0 is the lower left and corner 2 the upper right: (120, 220) and (480, 480) at scale 2.
  EXPECT_EQ(corners[0], (Vector3{240, 440, 0}));
  EXPECT_EQ(corners[2], (Vector3{960, 960, 0}));

  // Growing the parent moves what hangs from its corner and stretches what fills it.
  panel->GetComponent<RectTransform>()->SetSizeDelta({500, 300});
  // No refresh comes between the resize and these reads, so they must follow the parent at once.
  // Its right edge is now (100 + 500) * 2 = 1200, less 10 for the offset and 100 for the badge's
  // width.
  EXPECT_EQ(br->screenRect(), (engine::Rect{1090, 930, 100, 60}));
  // rect() is in canvas units, not pixels: 500 - 40 = 460, whatever the scale.
  EXPECT_EQ(fr->rect().width, 460.0f);
}

TEST_F(RectTransformTest, PositionsWrittenToTheTransformAreTakenOver) {
  auto* canvas = MakeCanvas();
  auto* left = Box("Left", canvas, 0, 0, 500, 500);
  auto* right = Box("Right", canvas, 1000, 0, 500, 500);
  auto* tile = Box("Tile", left, 100, 100, 50, 50);
  auto* rt = tile->GetComponent<RectTransform>();

  // Code that moves the tile by its world position (a tile following the pointer).
  tile->transform()->SetPosition({300, 400, 0});
  // The new position has to flow back into the anchored one, or the next layout would put the tile
  // back at (100, 100). Left starts at the screen's corner, so both have the same numbers.
  EXPECT_EQ(rt->anchoredPosition(), (Vector2{300, 400}));
  EXPECT_EQ(rt->screenRect(), (engine::Rect{300, 400, 50, 50}));

  // Re-parented with its world pose kept, it stays where it is on screen.
  tile->transform()->SetParent(right->transform(), true);
  EXPECT_EQ(rt->screenRect(), (engine::Rect{300, 400, 50, 50}));
  // Right starts at x 1000, so staying at 300 on screen means 300 - 1000 = -700.
  EXPECT_EQ(rt->anchoredPosition(), (Vector2{-700, 400}));
  // Without it, it keeps its anchored position in the new parent.
  tile->transform()->SetParent(left->transform(), false);
  EXPECT_EQ(rt->screenRect(), (engine::Rect{-700, 400, 50, 50}));
  ui->Refresh();
  // The image keeps a rectangle of its own for drawing, compared after a refresh to show that it
  // agrees with the transform's.
  EXPECT_EQ(tile->GetComponent<Image>()->screenRect(), (engine::Rect{-700, 400, 50, 50}));
}

TEST_F(RectTransformTest, ScreenPointsConvertThroughScaleAndRotation) {
  auto* canvas = MakeCanvas();
  auto* dial = Box("Dial", canvas, 900, 500, 200, 100);
  auto* rt = dial->GetComponent<RectTransform>();
  rt->SetPivot({0.5f, 0.5f});
  // Moving the pivot to the centre would shift the box, so the position becomes the old centre,
  // (900 + 100, 500 + 50).
  rt->SetAnchoredPosition({1000, 550});
  dial->transform()->SetLocalEulerAngles({0, 0, 90});
  dial->transform()->SetLocalScale({2, 2, 1});

  Vector2 local;
  ASSERT_TRUE(rt->ScreenPointToLocal({1000, 650}, local));  // 100 px up the screen is 50 along local x
  EXPECT_NEAR(local.x, 50.0f, 1e-3f);
  EXPECT_NEAR(local.y, 0.0f, 1e-3f);
  // The way back must undo the conversion and land on the starting point.
  Vector2 back = rt->LocalToScreen().Apply(local);
  EXPECT_NEAR(back.x, 1000.0f, 1e-3f);
  EXPECT_NEAR(back.y, 650.0f, 1e-3f);

  // Turned a quarter, the 200 by 100 dial at scale 2 stands 200 wide and 400 tall.
  EXPECT_EQ(HitAt({1000, 740}), dial);
  // The dial now spans x 900 to 1100 and y 350 to 750. This point would be inside a dial that was
  // scaled but not turned, which spans x 800 to 1200.
  EXPECT_EQ(HitAt({1150, 550}), nullptr);
  dial->transform()->SetLocalScale({0, 0, 1});
  // A scale of zero squeezes the rectangle to a point and has no inverse, so the conversion
  // reports failure and the ray finds nothing.
  EXPECT_FALSE(rt->ScreenPointToLocal({1000, 650}, local));
  EXPECT_EQ(HitAt({1000, 550}), nullptr);
}

TEST_F(RectTransformTest, ACanvasUnderAWorldObjectIgnoresItsPlaceAndTurn) {
  // The on-screen sticks live on a canvas carried by the angler: however he stands, a finger at the stick's
  // centre is at the stick's centre.
  auto* carrier = GameObject::Create("Angler");
  auto* canvas = MakeCanvas();
  canvas->transform()->SetParent(carrier->transform(), false);
  auto* stick = Box("Stick", canvas, 100, 100, 200, 200);
  auto* rt = stick->GetComponent<RectTransform>();
  ui->Refresh();
  const engine::Rect before = rt->screenRect();
  // Near a quarter turn the stick would shrink to a sliver if the carrier's turn counted, at a
  // half turn it would be mirrored, and the last one also tips it out of the screen plane.
  const Vector3 turns[] = {{0, 87, 0}, {0, 180, 0}, {0, -98, 0}, {20, 45, 0}};
  for (const Vector3& turn : turns) {
    carrier->transform()->SetPosition({12.3f, 0.4f, -51.4f});
    carrier->transform()->SetLocalEulerAngles(turn);
    ui->Refresh();
    EXPECT_EQ(rt->screenRect(), before) << "turned " << turn.y;
    Vector2 local;
    // The point is above the stick's centre, so local x and y differ, 100 and 150, and a swap of
    // the two would show.
    ASSERT_TRUE(rt->ScreenPointToLocal({200, 250}, local)) << "turned " << turn.y;
    EXPECT_NEAR(local.x, 100.0f, 1e-3f) << "turned " << turn.y;
    EXPECT_NEAR(local.y, 150.0f, 1e-3f) << "turned " << turn.y;
    EXPECT_EQ(HitAt({200, 250}), stick) << "turned " << turn.y;
  }
}

TEST_F(RectTransformTest, DrawOrderFollowsSortingOrderThenTheTree) {
  auto* low = MakeCanvas("Low", 0);
  auto* high = MakeCanvas("High", 5);
  auto* a = Box("A", low, 0, 0, 100, 100);
  auto* b = Box("B", low, 0, 0, 100, 100);  // later sibling: on top of A
  EXPECT_EQ(HitAt({50, 50}), b);
  // Siblings draw from first to last, so moving B to the front of the list puts it underneath A.
  b->transform()->SetAsFirstSibling();
  EXPECT_EQ(HitAt({50, 50}), a);
  auto* c = Box("C", high, 0, 0, 100, 100);
  EXPECT_EQ(HitAt({50, 50}), c);

  // A nested canvas that overrides the sorting draws in its own order.
  auto* lifted = Box("Lifted", low, 0, 0, 100, 100);
  auto* nested = lifted->AddComponent<ui::Canvas>();
  nested->SetOverrideSorting(true);
  nested->SetSortingOrder(9);
  // Order 9 beats the 5 of the High canvas although the parent canvas has order 0.
  EXPECT_EQ(HitAt({50, 50}), lifted);
  // The draw indices were brought up to date by the refresh inside HitAt.
  EXPECT_GT(lifted->GetComponent<Image>()->drawState().drawIndex, c->GetComponent<Image>()->drawState().drawIndex);
}

TEST_F(RectTransformTest, HiddenOrTransparentGroupsBlockNothing) {
  // One way to alter the cover and whether it should still stop the ray. Each row gets a fresh
  // pair of canvases, so apply may change the cover or its parent freely.
  struct Case {
    const char* what;
    std::function<void(GameObject* cover)> apply;
    bool blocks;
  };
  // The line runs between a group and a colour: a group at exactly 0 lets rays through while 0.01
  // still blocks, and an image whose own colour is fully transparent blocks too. Being
  // non-interactable does not let rays through either.
  const Case cases[] = {
      {"a plain cover", [](GameObject*) {}, true},
      {"hidden", [](GameObject* c) { c->SetActive(false); }, false},
      {"group alpha 0", [](GameObject* c) { c->AddComponent<CanvasGroup>()->SetAlpha(0); }, false},
      {"parent group alpha 0", [](GameObject* c) { c->transform()->parent()->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0); }, false},
      {"group not blocking", [](GameObject* c) { c->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false); }, false},
      {"not a raycast target", [](GameObject* c) { c->GetComponent<Image>()->SetRaycastTarget(false); }, false},
      {"image disabled", [](GameObject* c) { c->GetComponent<Image>()->SetEnabled(false); }, false},
      {"canvas without raycasts", [](GameObject* c) { c->transform()->parent()->gameObject()->GetComponent<ui::Canvas>()->SetRaycasts(false); }, false},
      {"group nearly transparent", [](GameObject* c) { c->AddComponent<CanvasGroup>()->SetAlpha(0.01f); }, true},
      {"group not interactable", [](GameObject* c) { c->AddComponent<CanvasGroup>()->SetInteractable(false); }, true},
      {"colour alpha 0", [](GameObject* c) { c->GetComponent<Image>()->SetColor(Color::clear()); }, true},
      {"ignores a transparent parent", [](GameObject* c) {
         // The same parent group lets the ray through in an earlier row; here the cover's own
         // group cuts it off from that alpha.
         c->transform()->parent()->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0);
         c->AddComponent<CanvasGroup>()->SetIgnoreParentGroups(true);
       }, true},
  };
  for (auto& c : cases) {
    auto* below = MakeCanvas("Below", 0);
    auto* under = Box("Under", below, 0, 0, 200, 200);
    auto* above = MakeCanvas("Above", 1);
    auto* cover = Box("Cover", above, 0, 0, 200, 200);
    c.apply(cover);
    // When the cover does not block, the ray must reach the box on the lower canvas and not just
    // miss.
    EXPECT_EQ(HitAt({100, 100}), c.blocks ? cover : under) << c.what;
    // Destroyed at once and not at the end of the frame, since a cover left over from this row
    // would catch the next row's ray.
    DestroyImmediate(below);
    DestroyImmediate(above);
  }
}

TEST_F(RectTransformTest, MasksClipWhatTheyHold) {
  auto* canvas = MakeCanvas();
  auto* view = Box("View", canvas, 100, 100, 200, 200);
  view->AddComponent<RectMask>();
  auto* item = Box("Item", view, 150, 150, 100, 100);  // half of it outside the mask
  auto* gone = Box("Gone", view, 500, 0, 50, 50);       // entirely outside
  // Item spans 250 to 350 on both axes and the mask ends at 300, so 280 is still visible and 320
  // is cut off.
  EXPECT_EQ(HitAt({280, 280}), item);
  EXPECT_EQ(HitAt({320, 320}), nullptr);
  auto& ds = item->GetComponent<Image>()->drawState();
  EXPECT_TRUE(ds.clipped);
  EXPECT_EQ(ds.clipRect, (engine::Rect{100, 100, 200, 200}));
  EXPECT_FALSE(ds.culled);
  // Gone starts at x 600, past the mask's edge, so it is dropped from drawing altogether; Item is
  // only clipped.
  EXPECT_TRUE(gone->GetComponent<Image>()->drawState().culled);
  EXPECT_FALSE(gone->GetComponent<Image>()->isDrawn());
}

}  // namespace
