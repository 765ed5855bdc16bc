// The world catalog: lookups, task texts and the fish-list popup.
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/core/FishShowList.h"
#include "game/core/GameItem.h"
#include "tests/game/core/WorldFixture.h"

namespace gamecoretest {
namespace {

// Adds nothing to the fixture and only gives the catalog tests a suite of their own; FishListTest
// builds on it for the popup. The tests ask the hub for countries, locations, tasks and texts and
// compare the answers with the fixture's world, in which the country name A occurs twice and one
// scene belongs to two countries.
class WorldCatalogTest : public WorldTest {};

// The lookups return pointers into the hub's own list, so comparing addresses shows which of two
// countries with the same name was found. The second A, at index 2, is hidden from the name lookup
// but can still be reached by its own scene.
TEST_F(WorldCatalogTest, CountryLookupsTakeTheFirstMatchAndAnswerNothingOnAMiss) {
  const Country* none = nullptr;
  struct Case {
    const char* what;
    const Country* found;
    const Country* expected;
  };
  const Case cases[] = {
      {"by name", hub->GetFishingCountryByName("B"), &B()},
      {"a name twice: the first", hub->GetFishingCountryByName("A"), &A()},
      {"no such name", hub->GetFishingCountryByName("C"), none},
      {"names are exact", hub->GetFishingCountryByName("a"), none},
      {"a scene of two countries: the first", hub->GetFishingCountryBySceneName("SceneShared"), &A()},
      {"a scene of the second", hub->GetFishingCountryBySceneName("SceneB1"), &B()},
      {"behind the first A", hub->GetFishingCountryBySceneName("SceneLate"), &hub->gameFishingCountries[2]},
      {"no such scene", hub->GetFishingCountryBySceneName("HomeLocationScene"), none},
  };
  for (const Case& c : cases) EXPECT_EQ(c.found, c.expected) << c.what;
}

// Index lookups answer -1 on a miss, the location lookup a null pointer, and the task lookup an
// empty task. The same name can sit at different indexes: Lake is 0 in A and 1 in B.
TEST_F(WorldCatalogTest, LocationAndTaskLookupsStayInsideTheirLists) {
  EXPECT_EQ(A().GetLocationIndexBySceneName("SceneShared"), 1);
  EXPECT_EQ(A().GetLocationIndexBySceneName("SceneB1"), -1);
  EXPECT_EQ(B().GetLocationIndexByLocationName("Lake"), 1);
  EXPECT_EQ(B().GetLocationIndexByLocationName("River"), -1);

  struct LocationCase {
    const char* country;
    int index;
    const char* name;  // nullptr: none found
  };
  const LocationCase locations[] = {
      {"A", 0, "Lake"}, {"A", 1, "River"}, {"A", 2, nullptr}, {"A", -1, nullptr}, {"B", 1, "Lake"}, {"C", 0, nullptr},
  };
  for (const LocationCase& c : locations) {
    SCOPED_TRACE(std::string(c.country) + " " + std::to_string(c.index));
    auto* location = hub->GetFishingLocationByCountryNameAndIndex(c.country, c.index);
    EXPECT_EQ(location ? location->name : "(none)", c.name ? c.name : "(none)");
  }

  struct TaskCase {
    const char* country;
    int location, task;
    Type type;
    float value;
    Fish* species;
  };
  const TaskCase tasks[] = {
      {"A", 1, 1, Type::MinWeightSpeciesFish, 2, perch.get()},
      {"A", 0, 1, Type::TotalWeightAnyFish, 1, nullptr},
      {"A", 1, 2, Type::None, 0, nullptr},
      {"A", 1, -1, Type::None, 0, nullptr},
      {"A", 7, 0, Type::None, 0, nullptr},
      {"A", -1, 0, Type::None, 0, nullptr},
      {"C", 0, 0, Type::None, 0, nullptr},
  };
  for (const TaskCase& c : tasks) {
    SCOPED_TRACE(std::string(c.country) + " " + std::to_string(c.location) + " " + std::to_string(c.task));
    // The task comes back by value, so a miss needs no null check: it has kind None, value 0 and
    // no species, whichever of country, location or task was not found.
    Task t = hub->GetTaskLocation(c.country, c.location, c.task);
    EXPECT_EQ(t.taskType, c.type);
    EXPECT_EQ(t.taskValue, c.value);
    EXPECT_EQ(t.targetFishSpecies.get(), c.species);
  }
}

// The licence is checked before the kind of task: a minimum-weight task has an empty text in A,
// where the player holds a licence, but the hidden text in B. The VIP account opens B, yet not C,
// which the world does not contain.
TEST_F(WorldCatalogTest, TaskTextsByKindLicenceAndUnit) {
  Grant(A());
  using W = PlayerData::UnitWeight;
  const std::string roachName = roach->GetTranslateName();
  struct Case {
    const char* what;
    Type type;
    float value;
    bool species;
    const char* country;
    W unit;
    bool vipAccount;
    std::string text;
  };
  const std::string hidden = T("Quest/TASK_HIDDEN");
  // Values are in kilograms and are converted only for display: 12.5 times 2.2046 gives 27.56 lb,
  // and 2.5 gives 5.51 lb. Weights show two decimals, counts only the decimals they need.
  const Case cases[] = {
      {"count", Type::TotalAnyFish, 10, false, "A", W::KG, false, "Catch fish of any species: 10"},
      {"count, not whole", Type::TotalAnyFish, 2.5f, false, "A", W::KG, false, "Catch fish of any species: 2.5"},
      {"weight in kilograms", Type::TotalWeightAnyFish, 12.5f, false, "A", W::KG, false,
       "Catch fish of any species: 12.50 kg"},
      {"weight in pounds", Type::TotalWeightAnyFish, 12.5f, false, "A", W::LB, false,
       "Catch fish of any species: 27.56 lb"},
      {"species count", Type::TotalSpeciesFish, 5, true, "A", W::KG, false, "Catch " + roachName + ": 5"},
      {"species weight", Type::TotalWeightSpeciesFish, 2.5f, true, "A", W::LB, false,
       "Catch " + roachName + ": 5.51 lb"},
      {"minimum weight", Type::MinWeightSpeciesFish, 2, true, "A", W::KG, false, ""},
      {"no goal", Type::None, 3, false, "A", W::KG, false, ""},
      {"a species task without its species", Type::TotalSpeciesFish, 5, false, "A", W::KG, false, ""},
      {"a species weight task without its species", Type::TotalWeightSpeciesFish, 5, false, "A", W::KG, false, ""},
      {"unlicensed", Type::TotalAnyFish, 10, false, "B", W::KG, false, hidden},
      {"unlicensed, minimum weight", Type::MinWeightSpeciesFish, 2, true, "B", W::KG, false, hidden},
      {"unlicensed, not in the world", Type::TotalAnyFish, 10, false, "C", W::KG, true, hidden},
      {"a VIP account in a VIP country", Type::TotalAnyFish, 10, false, "B", W::KG, true,
       "Catch fish of any species: 10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    profile->unitWeight = c.unit;
    profile->isVipAccount = c.vipAccount;
    Task task{c.type, c.value, c.species ? roach : nullptr};
    EXPECT_EQ(hub->GetTaskDescription(task, c.country), c.text);
  }
  // If the translation were missing and the key came back in its place, the cases above would
  // compare the key with itself and still pass.
  EXPECT_NE(hidden, "Quest/TASK_HIDDEN");
}

// Gives the popups a canvas to open under and reads their rows back as plain name and picture
// pairs.
class FishListTest : public WorldCatalogTest {
 protected:
  void SetUp() override {
    // Overriding SetUp replaces the inherited one, so the world has to be set up by this explicit
    // call before anything is added.
    WorldCatalogTest::SetUp();
    auto* g = engine::GameObject::Create("Canvas");
    g->AddComponent<engine::ui::RectTransform>()->SetSizeDelta({1920, 1080});
    g->AddComponent<engine::ui::Canvas>();
    g->AddComponent<engine::ui::CanvasGroup>();
    canvas = g->transform();
  }
  // The defaulted comparison lets whole vectors of rows be compared at once, order included.
  // GoogleTest finds PrintTo by argument-dependent lookup and uses it to show the rows when a
  // check fails.
  struct Row {
    std::string name, picture;
    bool operator==(const Row&) const = default;
    friend void PrintTo(const Row& r, std::ostream* os) { *os << r.name << " / " << r.picture; }
  };
  // Reads the rows in child order, which is the order the list was filled in. Children without a
  // FishItemShow are passed over, so other objects in the container do not count as rows.
  static std::vector<Row> Rows(FishShowList* list) {
    std::vector<Row> out;
    for (engine::Transform* t : list->fishItemsContainer->transform()->children()) {
      auto* row = t->gameObject()->GetComponent<FishItemShow>();
      if (!row) continue;
      out.push_back({row->nameText->text(), row->fishImage->spriteName()});
    }
    return out;
  }
  // Takes the expected row from the species itself, so the tests do not depend on the translated
  // names. The asset name has to exist, as the result is used without a check.
  static Row RowOf(const std::string& assetName) {
    auto fish = GameContent::Get().FindSpecies(assetName);
    return {fish->GetTranslateName(), fish->icon};
  }
  engine::Transform* canvas = nullptr;
};

TEST_F(FishListTest, ByBaitListsTheSpeciesThatTakeItInSpeciesOrder) {
  auto maggot = Item(StoreManager::ItemType::Bait, "bait_maggot");
  // A Ref tests false once its object is destroyed, so the checks on it also tell whether the
  // popup still exists.
  engine::Ref<FishShowList> list = hub->ShowFishListPanelByBaitAccept(canvas, maggot.get());
  ASSERT_TRUE(list.get());
  EXPECT_EQ(list->transform()->parent(), canvas);
  EXPECT_EQ(list->titleText->text(), T("FISH_ACCEPT_BAIT"));
  EXPECT_EQ(list->baitImage->spriteName(), maggot->icon);
  std::vector<Row> expected;
  for (const char* name : {"Roach", "Rudd", "CommonBream", "SilverBream", "CrucianCarp", "Ide", "Grayling"})
    expected.push_back(RowOf(name));
  EXPECT_EQ(Rows(list.get()), expected);

  // A rod is taken by no species: the title and its picture, no rows.
  auto rod = Item(StoreManager::ItemType::Rod, "rod_float_starter_360");
  // An item that no species takes still opens a popup, and the first list must survive the opening
  // of this second one.
  engine::Ref<FishShowList> empty = hub->ShowFishListPanelByBaitAccept(canvas, rod.get());
  ASSERT_TRUE(empty.get());
  EXPECT_EQ(empty->baitImage->spriteName(), rod->icon);
  EXPECT_TRUE(Rows(empty.get()).empty());
  // Any number of lists at once.
  EXPECT_TRUE(list.get());
}

// The rows keep the order of the vector passed in, perch before roach, and are not sorted again.
// The title joins the location and country names, and the picture that shows the bait in the other
// popup shows the country's flag here.
TEST_F(FishListTest, ByLocationListsTheGivenSpeciesUnderTheCountry) {
  auto pike = GameContent::Get().FindSpecies("Pike");
  engine::Ref<FishShowList> list = hub->ShowFishListPanelByLocation(canvas, {perch, roach, pike}, A(), "River");
  ASSERT_TRUE(list.get());
  EXPECT_EQ(list->titleText->text(), T("FISH_ON_THE_LOCATION") + " River A");
  EXPECT_EQ(list->baitImage->spriteName(), "Flags/pl");
  EXPECT_EQ(Rows(list.get()), (std::vector<Row>{RowOf("Perch"), RowOf("Roach"), RowOf("Pike")}));
}

// The list goes back to its first row only when it holds more than two; rows are widened here so that two
// rows overflow the view too.
TEST_F(FishListTest, MoreThanTwoRowsScrollBackToTheStart) {
  for (int rows : {2, 3}) {
    SCOPED_TRACE(rows);
    std::vector<std::shared_ptr<Fish>> fish(hub->GameFish.begin(), hub->GameFish.begin() + rows);
    engine::Ref<FishShowList> list = hub->ShowFishListPanelByLocation(canvas, fish, A(), "Lake");
    ASSERT_TRUE(list.get());
    // At 900 wide, two rows already take 1800 and three take 2700, so the scroll range exists in
    // both cases and only the number of rows can explain a different result.
    for (engine::Transform* t : list->fishItemsContainer->transform()->children())
      t->gameObject()->GetComponent<engine::ui::RectTransform>()->SetSizeDelta({900, 300});
    env.Step();
    // Moves to the far end first, since a list that had stayed at 0 all along would look the same
    // as one that was sent back. The reset then has to come within the following frames.
    list->scrollRect->SetHorizontalNormalizedPosition(1);
    env.Frames(4);
    // Without this the two-row case could pass for the wrong reason, as a scroll position says
    // little when the content fits the view.
    ASSERT_GT(list->scrollRect->content()->rect().width, 1800.0f);
    EXPECT_NEAR(list->scrollRect->horizontalNormalizedPosition(), rows > 2 ? 0.0f : 1.0f, 1e-3);
  }
}

// The first 30 frames show that the popup does not end by itself. After Close it must still exist
// one step later, while its animation plays, and be gone 30 frames after that.
TEST_F(FishListTest, CloseEndsThePopupAfterItsAnimation) {
  engine::Ref<FishShowList> list = hub->ShowFishListPanelByLocation(canvas, {roach}, A(), "Lake");
  ASSERT_TRUE(list.get());
  env.Frames(30);
  ASSERT_TRUE(list.get());
  list->Close();
  env.Step();
  EXPECT_TRUE(list.get());
  env.Frames(30);
  EXPECT_FALSE(list.get());

  // With a template name that matches no asset, opening a list has to answer null rather than
  // fail.
  hub->fishListTemplate.name = "UI/NoSuchList";
  EXPECT_EQ(hub->ShowFishListPanelByLocation(canvas, {roach}, A(), "Lake"), nullptr);
}

}  // namespace
}  // namespace gamecoretest
