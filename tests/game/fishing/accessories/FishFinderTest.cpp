// The fish finder: its probe where the player touches the water (never through the interface), the depth
// under it, and the icons of the fish that could bite there with the selected set's bait.
#include <set>

#include "engine/core/EngineAccess.h"
#include "game/core/Fish.h"
#include "game/fishing/accessories/FishFinder.h"
#include "game/fishing/accessories/FishFinderFish.h"
#include "game/fishing/fish/FishManager.h"
#include "game/fishing/fish/FishZone.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/panel/FishFinderInfoUI.h"
#include "game/panel/equipment/AccessoryItemSelect.h"
#include "tests/game/fishing/accessories/AccessoryFixture.h"

namespace accessorytest {
namespace {

TEST(FishFinderWeightTest, AFishAboveTheFindersLargestShowsAsPlusThatWeight) {
  gamecoretest::GameCoreEngine env;
  ASSERT_NE(gamecoretest::GameCoreEngine::Make("Managers/GameManager"), nullptr);
  env.Frames(1);
  const struct {
    float weight, largest;
    const char* shown;
  } cases[] = {{3.456f, 100, "3.46 kg"}, {100, 100, "100.00 kg"}, {120.5f, 100, "+100.00 kg"}};
  for (const auto& c : cases) EXPECT_EQ(FishFinderFish::WeightLabel(c.weight, c.largest), c.shown) << c.weight;
}

class FishFinderTest : public AccessoryTest {
 protected:
  void SetUp() override {
    AccessoryTest::SetUp();
    // A shelf of shallow water off to the side.
    engine::GameObject* shelf = engine::GameObject::Create("Shelf");
    shelf->SetLayer(engine::LayerMask::NameToLayer("Terrain"));
    shelf->transform()->SetPosition({10, -1.1f, 5});
    shelf->AddComponent<engine::BoxCollider>()->SetSize({4, 2, 4});
    Zone({0, 0, 4}, 3, {Entry("Roach", 1)});
    Zone({-20, 0, 20}, 3, {Entry("Rudd", 1)});
    manager = engine::GameObject::Create("FishManager")->AddComponent<FishManager>();
    manager->fishOnMapWater = {Entry("Pike", 5), Entry("Tench", 3)};
    Frames(1);
  }
  static FishInWater Entry(const std::string& species, float maxWeight) {
    FishInWater e;
    for (auto& f : GameManager::Instance()->GameFish)
      if (f->assetName == species) e.fish = f;
    EXPECT_NE(e.fish, nullptr) << species;
    e.fishName = species;
    e.maxWeight = maxWeight;
    return e;
  }
  static void Zone(Vector3 at, float radius, std::vector<FishInWater> entries) {
    engine::GameObject* g = engine::GameObject::Create("Zone");
    g->transform()->SetPosition(at);
    g->transform()->SetLocalScale({radius, 0, 0});
    g->AddComponent<FishZone>()->fishOnZone = std::move(entries);
  }
  FishFinder* TakeFinder(const char* id = "fishfinder_basic") {
    finderItem = Own(Kind::FishFinder, id);
    placement->UseAccessoryOnWater(finderItem, {0, -1.5f, 4});
    Frames(2);
    return angler->assignFishFinder.get();
  }
  // The species of every icon that crossed the screen within `seconds`, by its picture.
  std::set<std::string> Watch(FishFinder* finder, double seconds) {
    std::set<std::string> seen;
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      Frames(1);
      for (auto& ref : finder->currentFishList)
        if (FishFinderFish* icon = ref.get()) seen.insert(icon->fishImage->spriteName());
    }
    return seen;
  }
  void Tap(Vector3 world) {
    Vector3 p = camera->WorldToScreenPoint(world);
    finger->MoveMouse({p.x, p.y});
    finger->PressMouse();
    Frames(1);
    finger->ReleaseMouse();
    Frames(1);
  }

  FishManager* manager = nullptr;
  ItemPtr finderItem;
};

TEST_F(FishFinderTest, OnlyTheFishThatCouldTakeTheBaitOfTheSetsInPlayThereShow) {
  // A float rod with maggots fishes from a support; the angler's hands are free for the finder.
  auto support = Own(Kind::RodSupport, "rodholder_single");
  RodPod* pod = PlaceSupport(support);
  ASSERT_NE(pod, nullptr);
  ASSERT_NE(LayRod(pod, 0, 0), nullptr);
  FishFinder* finder = TakeFinder();
  ASSERT_NE(finder, nullptr);
  Tap({0.3f, 0, 4.2f});
  EXPECT_NEAR(finder->sondaDeep, 1.5f, 0.01f);
  auto seen = Watch(finder, 60);
  EXPECT_EQ(seen, std::set<std::string>{"Fish/Roach"}) << "the pike and the tench of the water do not take maggots, "
                                                           "the rudd lives in another zone";

  // With no set in play every species of the point shows, and still none of the other zone's.
  pod->DestroyRodSupport();
  Frames(2);
  ASSERT_EQ(finder, angler->assignFishFinder.get());
  seen = Watch(finder, 120);
  EXPECT_TRUE(seen.count("Fish/Pike") && seen.count("Fish/Tench") && seen.count("Fish/Roach"));
  EXPECT_FALSE(seen.count("Fish/Rudd"));
  EXPECT_LE(finder->currentFishList.size(), 5u);
}

TEST_F(FishFinderTest, TouchesOnTheInterfaceNeverMoveTheProbeAndTheWidgetShowsTheConditionAtOnce) {
  FishFinder* finder = TakeFinder();
  ASSERT_NE(finder, nullptr);
  Tap({0, 0, 4});
  Vector3 probe = finder->sondaTransform->position();
  // A piece of the interface over the water (a window, a button): a press on it is the interface's.
  engine::GameObject* cover = engine::GameObject::Create("Cover");
  cover->transform()->SetParent(gamePanel->transform(), false);
  auto* rect = cover->AddComponent<engine::ui::RectTransform>();
  rect->SetSizeDelta({120, 120});
  cover->AddComponent<engine::ui::Image>();
  Vector3 behind = camera->WorldToScreenPoint({-1, 0, 6});
  cover->transform()->SetPosition({behind.x, behind.y, 0});
  Frames(1);
  finger->MoveMouse({behind.x, behind.y});
  finger->PressMouse();
  Frames(3);
  finger->ReleaseMouse();
  Frames(1);
  EXPECT_TRUE(Vector3::Approximately(finder->sondaTransform->position(), probe)) << "a press on the interface";
  engine::DestroyImmediate(cover);
  Tap({-1, 0, 6});
  EXPECT_FALSE(Vector3::Approximately(finder->sondaTransform->position(), probe)) << "the same press on open water";

  gamePanel->OpenAccessoryWindow();
  Frames(2);
  gamePanel->currentAccessoryItemSelect->GetComponent<AccessoryItemSelect>()->CreateItems(Kind::FishFinder);
  Frames(2);
  FishFinderInfoUI* widget = finder->currentFishFinderInfoUI.get();
  ASSERT_NE(widget, nullptr);
  EXPECT_LT(finderItem->condition, 1) << "taking it wore it";
  EXPECT_FLOAT_EQ(widget->progressConditionImage->fillAmount(), finderItem->condition);
}

TEST_F(FishFinderTest, ShallowWaterShowsNothingAndMovingTheProbeClearsTheScreen) {
  FishFinder* finder = TakeFinder();
  ASSERT_NE(finder, nullptr);
  finder->MoveSonda({10, 0, 5});
  EXPECT_NEAR(finder->sondaDeep, 0.1f, 0.01f);
  EXPECT_TRUE(Watch(finder, 20).empty()) << "under 0.15 m nothing is shown";

  finder->MoveSonda({0, 0, 4});
  auto seen = Watch(finder, 10);
  ASSERT_FALSE(finder->currentFishList.empty());
  finder->MoveSonda({0, 0, 4});
  EXPECT_FALSE(finder->currentFishList.empty()) << "the same point keeps the icons";
  finder->MoveSonda({1, 0, 5});
  EXPECT_TRUE(finder->currentFishList.empty());
  EXPECT_FLOAT_EQ(finder->timerDelay, FishFinder::kAfterProbeMoved);
  EXPECT_NEAR(finder->sondaDeep, 1.5f, 0.01f);
  Frames(62);
  EXPECT_EQ(finder->currentFishList.size(), 1u) << "the next sample a second later";
}

// The finder's screen sits to one side of its frame: an icon still comes in from just off the screen's own
// left edge and swims to just off its right one, crossing the screen.
TEST_F(FishFinderTest, AnIconCrossesTheScreenFromEdgeToEdge) {
  FishFinder* finder = TakeFinder();
  ASSERT_NE(finder, nullptr);
  finder->MoveSonda({0, 0, 4});
  Watch(finder, 10);
  ASSERT_FALSE(finder->currentFishList.empty());
  FishFinderFish* icon = finder->currentFishList.front().get();
  ASSERT_NE(icon, nullptr);
  engine::Rect screen = finder->screenContainer->rect();
  EXPECT_GT(icon->transform()->localPosition().x, screen.xMin() - 40) << "it came in from just off the left edge";
  EXPECT_LT(icon->transform()->localPosition().x, icon->dstMovePosition.x);
  EXPECT_GT(icon->dstMovePosition.x, screen.xMax());
  EXPECT_LT(icon->dstMovePosition.x, screen.xMax() + 40);
}

}  // namespace
}  // namespace accessorytest
