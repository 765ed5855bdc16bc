// Owned items and fishing sets: buying, stacking, giving back, equipping with the rod-type cascade,
// unequipping with dependants, wear and removal.
#include <regex>

#include "game/core/Fish.h"
#include "game/core/GameContent.h"
#include "game/core/GameItem.h"
#include "tests/game/core/GameCoreFixture.h"

using ItemType = StoreManager::ItemType;
using PlayerItem = PlayerDataManager::PlayerItem;

namespace gamecoretest {
namespace {

// Checks how player records move tackle between the inventory list and the slots of fishing set 0.
// A test buys pieces, passes entries to AddItemToSet, takes them back with UnequipItemFromSet, and
// then reads both sides. Entries are shared pointers, so one kept from a purchase shows later
// merges and splits in its own amount. List order matters too: a returned piece that joins no
// stack goes to the end, so InventoryIds reveals the order of giving back.
class InventoryTest : public GameCoreTest {
 protected:
  void SetUp() override {
    GameCoreTest::SetUp();
    // Emptied so that size checks and indexes such as playerItems[0] count just what the test
    // itself adds.
    records->ClearPlayerItems();
  }
  // Buys an item and answers the inventory entry that holds it.
  std::shared_ptr<PlayerItem> Buy(ItemType kind, std::string_view id) {
    auto item = Item(kind, id);
    records->AddGameItemToInventory(*item);
    // Searched from the back because a purchase that joins no stack is appended. With a worn rod
    // at 0.7 already listed, a forward search would answer that one instead of the fresh rod.
    for (auto it = records->playerItems.rbegin(); it != records->playerItems.rend(); ++it)
      if ((*it)->gameItemUniqueId == id) return *it;
    return nullptr;
  }
  std::vector<std::string> InventoryIds() const {
    std::vector<std::string> ids;
    for (auto& e : records->playerItems) ids.push_back(e->gameItemUniqueId);
    return ids;
  }
  PlayerDataManager::PlayerSet& Set(int i = 0) { return *records->GetPlayerSetByIndex(i); }
  // Rigs set 0 as a float outfit and answers what it put in.
  void RigFloatSet() {
    // Equipping takes one piece from each purchase, and whatever else a pack holds stays in the
    // inventory. Tests that compare the whole list afterwards must clear it first.
    for (auto [kind, id] : std::vector<std::pair<ItemType, const char*>>{
             {ItemType::Rod, "rod_float_starter_360"}, {ItemType::Reel, "reel_std_1000"}, {ItemType::Line, "line_mono_012"},
             {ItemType::Float, "float_waggler_1g"}, {ItemType::Weight, "weight_ball_1g"}, {ItemType::Hook, "hook_18"},
             {ItemType::Bait, "bait_maggot"}}) {
      records->AddItemToSet(Buy(kind, id), 0);
    }
  }
};

TEST_F(InventoryTest, BuyingStacksTackleButNotAccessoriesOrGroundbait) {
  auto rod = Buy(ItemType::Rod, "rod_float_starter_360");
  Buy(ItemType::Rod, "rod_float_starter_360");
  ASSERT_EQ(records->playerItems.size(), 1u);
  EXPECT_EQ(rod->amount, 2);
  // The own id is 36 characters of lowercase hex in groups of 8-4-4-4-12. It names the entry,
  // while gameItemUniqueId names the catalog item.
  EXPECT_TRUE(std::regex_match(rod->playerItemUniqueId, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}")));

  auto net1 = Buy(ItemType::FishNet, "keepnet_10");
  auto net2 = Buy(ItemType::FishNet, "keepnet_10");
  // These compare pointers, so they prove two separate entries and not merely two different ids.
  EXPECT_NE(net1, net2);
  EXPECT_NE(net1->playerItemUniqueId, net2->playerItemUniqueId);
  Buy(ItemType::Groundbait, "groundbait_roach");
  Buy(ItemType::Groundbait, "groundbait_roach");
  EXPECT_EQ(records->GetAllPlayerItemsInEquipmentByType(ItemType::Groundbait).size(), 2u);

  // A worn copy is not a stack of new ones.
  rod->condition = 0.7f;
  // The stack has condition 0.7 and the new rod 1, so they may not merge: merging would either
  // renew the worn rods or wear the new one.
  auto fresh = Buy(ItemType::Rod, "rod_float_starter_360");
  EXPECT_NE(fresh, rod);
  EXPECT_EQ(fresh->condition, 1);
  EXPECT_EQ(fresh->amount, 1);
  EXPECT_EQ(rod->amount, 2);

  auto hooks = Buy(ItemType::Hook, "hook_18");
  // A purchase adds the catalog's pack amount, which need not be one piece.
  EXPECT_EQ(hooks->amount, static_cast<float>(Item(ItemType::Hook, "hook_18")->amount));
  auto line = Buy(ItemType::Line, "line_mono_012");
  EXPECT_EQ(line->lenght, Item(ItemType::Line, "line_mono_012")->lineItemDetail.lenght);
}

TEST_F(InventoryTest, CountItemsCutsEachEntryToWholePieces) {
  auto gb = Item(ItemType::Groundbait, "groundbait_roach");
  // Groundbait does not stack, so two calls give two entries whose amounts can be set apart.
  records->AddGameItemToInventory(*gb);
  records->AddGameItemToInventory(*gb);
  records->playerItems[0]->amount = 1.6f;
  records->playerItems[1]->amount = 0.9f;
  // Each entry is cut before adding: 1.6 gives 1 and 0.9 gives 0, so the count is 1. Adding first
  // would give 2.5 and a count of 2.
  EXPECT_EQ(records->CountItems(*gb), 1);
  EXPECT_EQ(records->CountItems(*Item(ItemType::Rod, "rod_float_starter_360")), 0);
}

TEST_F(InventoryTest, GivingBackMergesByOwnIdThenByCatalogIdAtTheSameCondition) {
  auto reels = Buy(ItemType::Reel, "reel_std_1000");
  reels->amount = 2;
  struct Case {
    const char* what;
    std::string ownId;
    float condition;
    bool mergesIntoStack;
  };
  // The cases share one stack and run in order. It grows from 2 to 3 by own id, then to 4 by
  // catalog id, and the worn reel is refused although its own id matches, since condition must
  // agree in both kinds of match.
  const Case cases[] = {
      {"same own id, same condition", reels->playerItemUniqueId, 1.0f, true},
      {"other own id, same catalog id and condition", "00000000-0000-4000-8000-000000000001", 1.0f, true},
      {"same own id, worn", reels->playerItemUniqueId, 0.5f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    size_t before = records->playerItems.size();
    // Read anew for each case, because the case before may have raised the amount.
    float stack = reels->amount;
    PlayerItem back(ItemType::Reel, "Reel 1000", "reel_std_1000", c.ownId, c.condition, 1, 0);
    records->AddPlayerItemToInventory(back);
    if (c.mergesIntoStack) {
      EXPECT_EQ(records->playerItems.size(), before);
      EXPECT_EQ(reels->amount, stack + 1);
    } else {
      ASSERT_EQ(records->playerItems.size(), before + 1);
      auto& added = records->playerItems.back();
      // The inventory must store a copy: `back` is a local that dies at the end of this pass, so
      // keeping its address would leave a dangling entry.
      EXPECT_NE(added.get(), &back);
      EXPECT_EQ(added->playerItemUniqueId, c.ownId);
      EXPECT_EQ(added->condition, c.condition);
      EXPECT_FALSE(added->isOut);
    }
  }
}

TEST_F(InventoryTest, ShortenedLineCountsAsAFullSpoolInItsStack) {
  auto spools = Buy(ItemType::Line, "line_mono_012");
  float full = spools->lenght;
  // The cut line has 12.5 left but the same condition as the stack, and length plays no part in
  // matching. The stack goes from 1 to 2 and keeps its full length, so the shortening is
  // forgotten.
  PlayerItem cut(ItemType::Line, spools->name, spools->gameItemUniqueId, "00000000-0000-4000-8000-0000000000aa", 1, 1, 12.5f);
  records->AddPlayerItemToInventory(cut);
  EXPECT_EQ(spools->amount, 2);
  EXPECT_EQ(spools->lenght, full);
}

TEST_F(InventoryTest, EquippingTakesOnePieceAndTheLastPieceLeavesTheInventory) {
  auto reels = Buy(ItemType::Reel, "reel_std_1000");
  reels->amount = 3;
  records->AddItemToSet(reels, 0);
  EXPECT_EQ(reels->amount, 2);
  // The slot gets a separate object with amount 1 that carries the stack's own id. That shared id
  // is what lets the piece find its stack again when it is given back.
  EXPECT_EQ(Set().setReel->playerItemUniqueId, reels->playerItemUniqueId);
  EXPECT_EQ(Set().setReel->amount, 1);
  EXPECT_NE(Set().setReel, reels);

  auto hook = Buy(ItemType::Hook, "hook_18");
  // Cut to one piece whatever the pack held, so that equipping uses up the entry. It must then
  // vanish from the list, not stay behind with amount 0.
  hook->amount = 1;
  std::string ownId = hook->playerItemUniqueId;
  records->AddItemToSet(hook, 0);
  EXPECT_TRUE(records->GetAllPlayerItemsInEquipmentByType(ItemType::Hook).empty());
  records->UnequipItemFromSet(ItemType::Hook, 0);
  auto back = records->GetAllPlayerItemsInEquipmentByType(ItemType::Hook);
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0]->playerItemUniqueId, ownId);
  // An emptied slot still holds an item object that reports IsNull, so callers may dereference it
  // without a pointer check.
  EXPECT_TRUE(Set().setHook->IsNull());

  auto line = Buy(ItemType::Line, "line_mono_012");
  // Unlike a merge into a stack, equipping carries the remaining length over to the slot.
  line->lenght = 80;
  records->AddItemToSet(line, 0);
  EXPECT_EQ(Set().setLine->lenght, 80);
  EXPECT_EQ(Set().setLine->amount, 1);

  // Accessories have no slot.
  auto net = Buy(ItemType::FishNet, "keepnet_10");
  records->AddItemToSet(net, 0);
  EXPECT_EQ(net->amount, 1);
}

TEST_F(InventoryTest, ReplacingAReelGivesTheOldOneBackToItsStackFirst) {
  auto first = Buy(ItemType::Reel, "reel_std_1000");
  first->amount = 2;
  records->AddItemToSet(first, 0);
  auto other = Buy(ItemType::Reel, "reel_std_2500");
  records->AddItemToSet(other, 0);
  // Had the old reel been dropped or listed as a new entry, this would stay at 1. The 2500 was a
  // last piece, so its own entry is gone and one id remains below.
  EXPECT_EQ(first->amount, 2);  // 2 - 1 + the returned one
  EXPECT_EQ(Set().setReel->gameItemUniqueId, "reel_std_2500");
  EXPECT_EQ(InventoryIds(), (std::vector<std::string>{"reel_std_1000"}));
}

TEST_F(InventoryTest, RodOfAnotherTypeUnequipsTheRigInOrderThenTheOldRod) {
  RigFloatSet();
  // Adding a lure does not push out the bait, so both are in the set and both must come back.
  records->AddItemToSet(Buy(ItemType::Lure, "lure_spinner"), 0);
  // Cleared so that each returned piece finds no stack to join and is appended, which makes the
  // list show the order of return.
  records->ClearPlayerItems();
  auto spinning = Buy(ItemType::Rod, "rod_spin_light_210");
  records->AddItemToSet(spinning, 0);
  // Order of giving back: weight, float, feeder, hook, bait, lure, groundbait, then the rod itself.
  EXPECT_EQ(InventoryIds(), (std::vector<std::string>{"weight_ball_1g", "float_waggler_1g", "hook_18", "bait_maggot",
                                                        "lure_spinner", "rod_float_starter_360"}));
  EXPECT_EQ(Set().setRod->gameItemUniqueId, "rod_spin_light_210");
  // The reel and line fit any of these rods and stay equipped; the rod change gives back just the
  // end tackle. The feeder and groundbait slots were empty and add nothing to the list.
  EXPECT_EQ(Set().setReel->gameItemUniqueId, "reel_std_1000");
  EXPECT_EQ(Set().setLine->gameItemUniqueId, "line_mono_012");
  for (auto kind : {ItemType::Float, ItemType::Weight, ItemType::Hook, ItemType::Bait, ItemType::Lure})
    EXPECT_TRUE(Set().GetPlayerItemInSetByType(kind)->IsNull());
}

TEST_F(InventoryTest, RodOfTheSameTypeKeepsTheRig) {
  RigFloatSet();
  records->AddItemToSet(Buy(ItemType::Rod, "rod_float_match_420"), 0);
  EXPECT_EQ(Set().setRod->gameItemUniqueId, "rod_float_match_420");
  EXPECT_EQ(Set().setHook->gameItemUniqueId, "hook_18");
  EXPECT_EQ(Set().setBait->gameItemUniqueId, "bait_maggot");
  // The one rod listed is the old starter rod; the match rod left the inventory when it was
  // equipped.
  EXPECT_EQ(records->GetAllPlayerItemsInEquipmentByType(ItemType::Rod).size(), 1u);
}

TEST_F(InventoryTest, GroundbaitFillsTheFeedersCapacityWhateverTheStackHeld) {
  records->AddItemToSet(Buy(ItemType::Rod, "rod_feeder_light_330"), 0);
  auto feeder = Item(ItemType::Feeder, "feeder_basket_40");
  // The feeder has to go in before the groundbait, because without one the groundbait is not
  // accepted.
  records->AddItemToSet(Buy(ItemType::Feeder, "feeder_basket_40"), 0);
  auto bag = Buy(ItemType::Groundbait, "groundbait_bream");
  bag->amount = 0.03f;  // less than the feeder's 40 g
  records->AddItemToSet(bag, 0);
  // The slot is filled to the feeder's capacity even though the bag held less, and the bag is used
  // up instead of going negative.
  EXPECT_FLOAT_EQ(Set().setGroundbait->amount, feeder->feederItemDetail.weight);
  EXPECT_TRUE(records->GetAllPlayerItemsInEquipmentByType(ItemType::Groundbait).empty());

  auto fullBag = Buy(ItemType::Groundbait, "groundbait_roach");
  records->AddItemToSet(fullBag, 0);
  // A bag of 1 loses one filling: with a 40 g feeder, 1 - 0.04 leaves 0.96.
  EXPECT_FLOAT_EQ(fullBag->amount, 1.0f - feeder->feederItemDetail.weight);
  // The bream groundbait went back as its own entry.
  EXPECT_EQ(records->GetAllPlayerItemsInEquipmentByType(ItemType::Groundbait).size(), 2u);
}

TEST_F(InventoryTest, GroundbaitWithoutAFeederIsNotEquipped) {
  auto bag = Buy(ItemType::Groundbait, "groundbait_roach");
  records->AddItemToSet(bag, 0);
  EXPECT_TRUE(Set().setGroundbait->IsNull());
  EXPECT_EQ(bag->amount, 1);
}

TEST_F(InventoryTest, UnequippingTakesTheDependantsAlong) {
  struct Case {
    ItemType asked;
    std::vector<std::string> givenBack;
  };
  // The piece asked for comes back first and its dependants follow. Asking for the rod thus lists
  // it at the head, whereas swapping in a rod of another type gives the old rod back last.
  const Case cases[] = {
      {ItemType::Hook, {"hook_18", "bait_maggot"}},
      {ItemType::Bait, {"bait_maggot"}},
      {ItemType::Feeder, {"feeder_basket_20", "groundbait_roach"}},
      {ItemType::Line, {"line_mono_012", "weight_ball_1g", "float_waggler_1g", "feeder_basket_20", "hook_18",
                        "bait_maggot", "groundbait_roach"}},
      {ItemType::Rod, {"rod_float_starter_360", "reel_std_1000", "line_mono_012", "weight_ball_1g", "float_waggler_1g",
                       "feeder_basket_20", "hook_18", "bait_maggot", "groundbait_roach"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(StoreManager::ItemTypeName(c.asked)));
    // The set is reset before the list is cleared, so nothing left from the case before can reach
    // the expected ids.
    Set().ResetSetItems();
    records->ClearPlayerItems();
    RigFloatSet();
    // The feeder joins a float rig here so that one set covers every dependant in the table;
    // equipping it does not push out the float or weight.
    records->AddItemToSet(Buy(ItemType::Feeder, "feeder_basket_20"), 0);
    records->AddItemToSet(Buy(ItemType::Groundbait, "groundbait_roach"), 0);
    records->ClearPlayerItems();
    records->UnequipItemFromSet(c.asked, 0);
    EXPECT_EQ(InventoryIds(), c.givenBack);
  }
}

TEST_F(InventoryTest, SetRecordsAnswerTheirSlots) {
  auto& set = Set();
  records->AddItemToSet(Buy(ItemType::Rod, "rod_feeder_light_330"), 0);
  records->AddItemToSet(Buy(ItemType::Feeder, "feeder_basket_20"), 0);
  records->AddItemToSet(Buy(ItemType::Groundbait, "groundbait_roach"), 0);
  // Resetting a slot's item directly skips the cascade of UnequipItemFromSet, so the groundbait
  // stays in the set.
  set.setRod->ResetItem();
  set.setFeeder->ResetItem();
  auto nine = set.GetSetItems();
  // All nine are empty although the groundbait was not reset, so this list leaves the groundbait
  // slot out. It has to be asked for by type, as below.
  ASSERT_EQ(nine.size(), 9u);
  for (auto& slot : nine) EXPECT_TRUE(slot->IsNull());
  EXPECT_EQ(set.GetPlayerItemInSetByType(ItemType::Groundbait), set.setGroundbait);
  // A kind without a slot answers a null pointer, not an empty item, so this result needs a check
  // before use.
  EXPECT_EQ(set.GetPlayerItemInSetByType(ItemType::FishNet), nullptr);

  // Wear of a set piece: the slot empties at 0.
  RigFloatSet();
  // The answer tells whether this wear used the piece up: 1 - 0.4 leaves 0.6 and false, then 0.6 -
  // 0.6 reaches 0 and true. Wearing an empty slot answers false again.
  EXPECT_FALSE(set.SubConditionByItemType(ItemType::Bait, 0.4f));
  EXPECT_FLOAT_EQ(set.setBait->condition, 0.6f);
  EXPECT_TRUE(set.SubConditionByItemType(ItemType::Bait, 0.6f));
  EXPECT_TRUE(set.setBait->IsNull());
  EXPECT_FALSE(set.SubConditionByItemType(ItemType::Bait, 0.1f));

  EXPECT_EQ(records->GetCurrentBaitOrLureTag(0), "");
  records->AddItemToSet(Buy(ItemType::Lure, "lure_spinner"), 0);
  EXPECT_EQ(records->GetCurrentBaitOrLureTag(0), "lure_spinner");
  // With both slots filled the bait's id wins over the lure's.
  records->AddItemToSet(Buy(ItemType::Bait, "bait_worm"), 0);
  EXPECT_EQ(records->GetCurrentBaitOrLureTag(0), "bait_worm");

  set.isOut = true;
  records->ResetSetsIsOut();
  EXPECT_FALSE(set.GetSetIsOut());
}

TEST_F(InventoryTest, CopiesShareFishButNotThePlacedMark) {
  auto net = Buy(ItemType::FishNet, "keepnet_10");
  auto roach = GameContent::Get().FindSpecies("Roach");
  auto fish = std::make_shared<PlayerDataManager::CatchFish>(*roach, 0.3f, 26, "Poland", "Lake", "bait_maggot", 100.0);
  net->AddCatchFish(fish);
  net->AddCatchFish(std::make_shared<PlayerDataManager::CatchFish>(*roach, 0.5f, 30, "Poland", "Lake", "", 100.0));
  net->isOut = true;
  PlayerItem copy(*net);
  EXPECT_FALSE(copy.isOut);
  ASSERT_EQ(copy.CatchFishList.size(), 2u);
  // The copy has a list of its own but points to the same fish, so a change to a fish shows in
  // both nets.
  EXPECT_EQ(copy.CatchFishList[0], fish);
  EXPECT_NE(&copy.CatchFishList, &net->CatchFishList);
  EXPECT_FLOAT_EQ(net->GetAllFishWeight(), 0.8f);

  EXPECT_EQ(fish->fishName, "Roach");
  EXPECT_EQ(fish->gameFishIndex, 0);
  EXPECT_EQ(fish->GetGameFish(), roach);
  EXPECT_TRUE(fish->isNew);
  Fish stranger;
  stranger.assetName = "Stranger";
  // A species missing from the game content gets index -1 and no game fish. The date of -1 is
  // replaced by the current time, checked with 5 seconds of leeway.
  PlayerDataManager::CatchFish unlisted(stranger, 1, 10, "", "", "", -1);
  EXPECT_EQ(unlisted.gameFishIndex, -1);
  EXPECT_EQ(unlisted.GetGameFish(), nullptr);
  EXPECT_NEAR(unlisted.catchDate, static_cast<double>(GameManager::CurrentTimestamp()), 5.0);
}

// An unequipped worn hook is appended beside its stack with the stack's own id; equipping it again must
// take that very entry, not the stack.
TEST_F(InventoryTest, EquippingAWornPieceBesideItsStackKeepsTheStack) {
  auto hooks = Buy(ItemType::Hook, "hook_18");
  hooks->amount = 3;
  records->AddItemToSet(hooks, 0);
  // Worn in the slot, the hook no longer matches the stack's condition, so unequipping lists it
  // separately: the stack keeps 2 and the worn hook follows at index 1.
  Set().setHook->condition = 0.6f;
  records->UnequipItemFromSet(ItemType::Hook, 0);
  auto entries = records->GetAllPlayerItemsInEquipmentByType(ItemType::Hook);
  ASSERT_EQ(entries.size(), 2u);
  auto worn = entries[1];
  EXPECT_EQ(worn->playerItemUniqueId, hooks->playerItemUniqueId);
  records->AddItemToSet(worn, 0);
  entries = records->GetAllPlayerItemsInEquipmentByType(ItemType::Hook);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0], hooks);
  EXPECT_EQ(hooks->amount, 2);
  EXPECT_FLOAT_EQ(Set().setHook->condition, 0.6f);
}

TEST_F(InventoryTest, WearRemovesTheVeryAccessoryThatWore) {
  auto first = Buy(ItemType::RodSupport, "rodholder_single");
  auto second = Buy(ItemType::RodSupport, "rodholder_single");
  second->playerItemUniqueId = first->playerItemUniqueId;  // two entries carrying one id
  // The entry is found by identity before its id is tried; by id the wear would land on `first`.
  // Two halves bring the condition from 1 to 0.5 and then 0, where the entry is removed.
  EXPECT_FALSE(records->SubConditionAndDestroyInventoryItem(*second, 0.5f));
  EXPECT_TRUE(records->SubConditionAndDestroyInventoryItem(*second, 0.5f));
  ASSERT_EQ(records->playerItems.size(), 1u);
  EXPECT_EQ(records->playerItems[0], first);

  // A record that is not itself in the inventory falls back to the first entry with its id.
  PlayerItem placed(*first);
  // The amount falls from 1 to 0, which removes the entry, and the caller's own record is brought
  // to 0 as well.
  EXPECT_TRUE(records->AddSubPlayerItemAmountFromInventory(placed, -1));
  EXPECT_TRUE(records->playerItems.empty());
  EXPECT_EQ(placed.amount, 0);
}

TEST_F(InventoryTest, DeleteRemovesOnlyThatEntry) {
  auto a = Buy(ItemType::FishNet, "keepnet_10");
  auto b = Buy(ItemType::FishNet, "keepnet_10");
  // The copy carries the same ids as its source, yet deletion goes by identity and must leave both
  // nets.
  PlayerItem lookalike(*a);
  records->DeleteItemEquipment(lookalike);
  EXPECT_EQ(records->playerItems.size(), 2u);
  records->DeleteItemEquipment(*a);
  ASSERT_EQ(records->playerItems.size(), 1u);
  EXPECT_EQ(records->playerItems[0], b);
}

TEST_F(InventoryTest, SlotsAndFishSurviveAJsonRoundTrip) {
  RigFloatSet();
  auto text = engine::ToJson(Set());
  ASSERT_TRUE(text);
  auto copy = std::make_shared<PlayerDataManager::PlayerSet>();
  ASSERT_TRUE(engine::FromJsonOverwrite(*text, *copy));
  EXPECT_EQ(copy->setHook->playerItemUniqueId, Set().setHook->playerItemUniqueId);
  EXPECT_TRUE(copy->setFeeder->IsNull());
  // The placed mark of a set is not stored.
  Set().isOut = true;
  auto marked = engine::ToJson(Set());
  // The whole text is compared, so a stored isOut would show up as a difference.
  EXPECT_EQ(*marked, *text);
}

}  // namespace
}  // namespace gamecoretest
