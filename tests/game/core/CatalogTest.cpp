// The catalog's lookups: the sub-type filter, lookups that stay within their kind, the empty item, and the
// identity rules that species and groundbait zones rely on.
#include "game/core/Fish.h"
#include "game/core/GameContent.h"
#include "game/core/GameItem.h"
#include "tests/game/core/GameCoreFixture.h"

using ItemType = StoreManager::ItemType;

namespace gamecoretest {
namespace {

// Queries the store that the fixture sets up and holds its answers to what callers depend on. Much
// of the checking is by pointer: whether an answer is the catalog's own list or object, or a
// separate one with equal contents, decides if a change spreads and if a fish takes a bait. Kind
// numbers outside the enumeration are passed in on purpose, to pin the fallback that each lookup
// gives. The last test makes a second store and needs an engine step before the duplicate is gone.
class CatalogTest : public GameCoreTest {};

TEST_F(CatalogTest, SubTypeFilterKeepsCatalogOrderAndMatchesNamesExactly) {
  struct Case {
    ItemType kind;
    const char* sort;
    bool liveList;            // the catalog's own list comes back
    const char* expectedType;  // every item answered has this sub-type name ("" when none)
    bool empty;
  };
  const Case cases[] = {
      {ItemType::Rod, "All", true, "", false},
      {ItemType::Rod, "", true, "", false},
      {ItemType::Rod, "Spinning", false, "Spinning", false},
      {ItemType::Rod, "spinning", false, "", true},
      {ItemType::Rod, "Carp", false, "", true},
      {ItemType::Float, "Wagller", false, "Wagller", false},
      {ItemType::FishNet, "Rounded", false, "Rounded", false},
      {ItemType::Lure, "TopWater", false, "TopWater", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(StoreManager::ItemTypeName(c.kind)) + " / \"" + c.sort + "\"");
    auto answer = store->GetGameItemsByItemType(c.kind, c.sort);
    ASSERT_NE(answer, nullptr);
    // Compares addresses, not contents: "All" and "" must hand back the catalog's own list, while
    // a real filter must answer with a separate one, even when nothing matches.
    EXPECT_EQ(answer.get() == store->ListOf(c.kind), c.liveList);
    EXPECT_EQ(answer->empty(), c.empty);
    // Cases with "" here are either unfiltered or expected to be empty, so there is no single
    // sub-type to compare with.
    if (*c.expectedType) {
      // Same items, in the catalog's order, as walking the list by hand gives.
      StoreManager::ItemList byHand;
      for (auto& item : *store->ListOf(c.kind))
        if (item->GetItemDetailTypeName() == c.expectedType) byHand.push_back(item);
      EXPECT_EQ(*answer, byHand);
    }
  }
  // An unknown kind answers null, unlike an unknown sub-type of a real kind such as "Carp" for
  // rods, which answers an empty list.
  EXPECT_EQ(store->GetGameItemsByItemType(static_cast<ItemType>(15), "All"), nullptr);
  EXPECT_EQ(store->GetGameItemsByItemType(static_cast<ItemType>(-1)), nullptr);
}

TEST_F(CatalogTest, SubTypeNamesPerKind) {
  EXPECT_EQ(StoreManager::GetGameItemTypes(ItemType::Rod), (std::vector<std::string>{"Float", "Spinning", "Feeder"}));
  EXPECT_EQ(StoreManager::GetGameItemTypes(ItemType::FishNet), (std::vector<std::string>{"Rounded"}));
  EXPECT_EQ(StoreManager::GetGameItemTypes(ItemType::Float), (std::vector<std::string>{"Wagller"}));
  EXPECT_TRUE(StoreManager::GetGameItemTypes(static_cast<ItemType>(15)).empty());
  EXPECT_EQ(StoreManager::GetAccessoriesItemTypes(),
            (std::vector<ItemType>{ItemType::FishNet, ItemType::RodSupport, ItemType::Signalizer, ItemType::Groundbait,
                                   ItemType::Slingshot, ItemType::FishFinder}));
  GameItem stray;
  stray.itemType = static_cast<ItemType>(42);
  EXPECT_EQ(stray.GetItemDetailTypeName(), "Type not found");
}

TEST_F(CatalogTest, LookupByIdStaysWithinItsKind) {
  auto lure = store->GameLures.front();
  EXPECT_EQ(store->GetGameItemByUniqueId(ItemType::Lure, lure->uniqueItemId), lure);
  // The id exists, but under Lure. Asking for it as Bait must count as a miss and give the
  // nameless item, not the lure.
  auto asBait = store->GetGameItemByUniqueId(ItemType::Bait, lure->uniqueItemId);
  ASSERT_NE(asBait, nullptr);
  EXPECT_NE(asBait, lure);
  EXPECT_TRUE(asBait->name.empty());
  auto outside = store->GetGameItemByUniqueId(static_cast<ItemType>(20), lure->uniqueItemId);
  ASSERT_NE(outside, nullptr);
  EXPECT_TRUE(outside->name.empty());
}

// A missing id gives a fresh empty item of its own, never nothing and never one of the catalog's items,
// so a caller that changes it changes nothing else.
TEST_F(CatalogTest, AMissingIdGivesAFreshEmptyItem) {
  auto empty = store->GetGameItemByUniqueId(ItemType::Rod, "no-such-rod");
  ASSERT_NE(empty, nullptr);
  EXPECT_TRUE(empty->name.empty());
  EXPECT_TRUE(empty->uniqueItemId.empty());
  EXPECT_EQ(empty->amount, 1);
  empty->name = "changed";
  // The same miss asked again has no name, although the first answer was renamed above. A shared
  // empty item would answer "changed" here.
  EXPECT_TRUE(store->GetGameItemByUniqueId(ItemType::Rod, "no-such-rod")->name.empty());
  for (auto& rod : store->GameRods) EXPECT_NE(rod, empty);
}

TEST_F(CatalogTest, TranslatedKindUsesTheKindNameInCapitals) {
  EXPECT_EQ(StoreManager::GetTranslatedItemType(ItemType::FishFinder), "Fish finders");
  EXPECT_EQ(StoreManager::GetTranslatedItemType(ItemType::RodSupport), "Rod supports");
  // A kind outside the enumeration has no key of its own; the table answers the bare prefix.
  EXPECT_EQ(StoreManager::GetTranslatedItemType(static_cast<ItemType>(15)), "CATEGORY_");
}

TEST_F(CatalogTest, GroundbaitAndBaitAcceptanceAreByIdentity) {
  auto groundbait = store->GameGroundbaits.front();
  EXPECT_EQ(store->GetFishAcceptGroundBait(groundbait.get()), groundbait);
  GameItem copy = *groundbait;  // equal contents, another object
  EXPECT_EQ(store->GetFishAcceptGroundBait(&copy), nullptr);
  // A catalog item of another kind is no groundbait, so it is refused like the copy.
  EXPECT_EQ(store->GetFishAcceptGroundBait(store->GameBaits.front().get()), nullptr);

  auto roach = GameContent::Get().FindSpecies("Roach");
  ASSERT_NE(roach, nullptr);
  auto maggot = Item(ItemType::Bait, "bait_maggot");
  EXPECT_TRUE(roach->CheckBaitOrLureAccept(maggot.get()));
  // Equal contents are not enough for a species either: code that copies a catalog item by value
  // and passes the copy on gets a refusal.
  GameItem maggotCopy = *maggot;
  EXPECT_FALSE(roach->CheckBaitOrLureAccept(&maggotCopy));
  EXPECT_FALSE(roach->CheckBaitOrLureAccept(Item(ItemType::Bait, "bait_boilie").get()));

  // A species built by hand lists no baits or lures, and an empty list accepts nothing rather than
  // everything.
  Fish picky;
  EXPECT_FALSE(picky.CheckBaitOrLureAccept(maggot.get()));
  EXPECT_FALSE(picky.CheckBaitOrLureAccept(store->GameLures.front().get()));
}

TEST_F(CatalogTest, SortByLevelSortsTheGivenList) {
  // Sorting works in place and returns its argument, so the test sorts a copy of the list and
  // leaves the store's own order alone for the catalog.
  StoreManager::ItemList rods = store->GameRods;
  auto& sorted = StoreManager::GameItemSortByLevel(rods);
  EXPECT_EQ(&sorted, &rods);
  // Items of equal level may stand in either order; only a drop in level fails.
  EXPECT_TRUE(std::is_sorted(rods.begin(), rods.end(), [](auto& a, auto& b) { return a->level < b->level; }));
  EXPECT_EQ(rods.size(), store->GameRods.size());
}

TEST_F(CatalogTest, SecondStoreRemovesItself) {
  engine::GameObject* second = GameCoreEngine::Make("Managers/StoreManager");
  ASSERT_NE(second, nullptr);
  // The newcomer must not take over the instance, neither right after it is made nor after the
  // step in which it removes itself.
  EXPECT_EQ(StoreManager::instance(), store);
  env.Step();
  EXPECT_EQ(StoreManager::instance(), store);
  EXPECT_EQ(engine::World::current().FindObjectsOfType<StoreManager>().size(), 1u);
}

}  // namespace
}  // namespace gamecoretest
