// The item detail: its rows by kind in the player's units, the repair button, deleting (from the set, from
// the inventory, and an accessory placed in the world) and the hand-over to the repair screen.
#include "engine/core/EngineAccess.h"
#include "game/core/PlayerData.h"
#include "game/fishing/FishFinder.h"
#include "tests/game/panel/equipment/EquipmentFixture.h"

namespace equipmenttest {
namespace {

// Opens detail cards directly from their template, without tapping a tile, and checks their rows,
// their repair button and what deleting or repairing does to the records. Card passes an equipped
// flag along with the item, and that flag decides much of what follows: which full amount a weight
// is measured against, whether a deletion empties a set slot or the inventory, and which field the
// repair screen reads. New makes loose items that belong to no inventory, for tests that only read
// text; the deletion and repair tests take their items from the records instead.
class ItemDetailTest : public EquipmentTest {
 protected:
  // A card for the item as a window opens it, set up.
  EquipmentItemDetail* Card(const ItemPtr& item, bool equipped) {
    // Starts empty on each call, so Toggle is not told of a card opened earlier in the test and
    // opens a new one.
    engine::Ref<EquipmentItemDetail> current;
    engine::TemplateRef detail{"UI/Equipment/EquipmentItemDetail"};
    EquipmentItemDetail* card = EquipmentItemDetail::Toggle(current, detail.Get(), gamePanel, item, equipped);
    EXPECT_NE(card, nullptr);
    Frames(1);
    return card;
  }
  // Expected texts go through the same translation call as the card's, so the tests pin down the
  // value and not the wording of the label.
  static std::string Row(std::string_view key, const std::string& value) {
    return GameManager::GetTranslateItemDetailsText(key, value);
  }
  static bool Shown(const engine::Ref<engine::ui::Text>& row) { return row->gameObject()->activeSelf(); }
  // Builds a separate item from the catalogue entry, so a test can wear it down without touching
  // the store. The id must exist in the catalogue, because the result is dereferenced unchecked.
  ItemPtr New(Kind kind, const char* id) { return std::make_shared<Item>(*store->FindGameItem(kind, id)); }
};

TEST_F(ItemDetailTest, RowsShowWhatIsLeftAgainstWhatIsFullInRed) {
  // The feeder in this set is what the groundbait row further down is measured against.
  FillSet(0, {{Kind::Rod, "rod_feeder_light_330"}, {Kind::Reel, "reel_std_2500"}, {Kind::Line, "line_mono_018"},
              {Kind::Feeder, "feeder_basket_40"}});
  gamePanel->SelectPlayerSet(0);
  Frames(1);
  auto worn = New(Kind::Rod, "rod_float_starter_360");  // 3 kg
  worn->condition = 0.75f;
  EquipmentItemDetail* card = Card(worn, false);
  // The condition scales the strength: 3 kg at 0.75 leaves 2.25, and the missing 0.75 is what
  // shows in red.
  EXPECT_EQ(card->itemStrenghtText->text(), Row("STRENGTH", "2.25 kg <color=red>-0.75</color>"));
  EXPECT_EQ(card->itemConditionText->text(), Row("CONDITION", "75.0% <color=red>-25.00</color>"));
  EXPECT_EQ(card->itemLenghtText->text(), Row("LENGTH", "360 cm"));
  EXPECT_EQ(card->itemRodCWText->text(), Row("CASTING_WEIGHT", "2 - 8"));
  EXPECT_EQ(card->itemTypeText->text(), Row("TYPE", GameManager::GetTranslateText("ROD_FLOAT")));
  EXPECT_FALSE(Shown(card->itemForFishText));
  EXPECT_TRUE(card->fixButton->activeSelf());

  EquipmentItemDetail* whole = Card(New(Kind::Rod, "rod_float_starter_360"), false);
  EXPECT_EQ(whole->itemStrenghtText->text(), Row("STRENGTH", "3.00 kg")) << "nothing missing, no difference";
  EXPECT_FALSE(whole->fixButton->activeSelf());

  auto line = New(Kind::Line, "line_mono_012");
  // 120 left of 150 gives the red -30.00.
  line->lenght = 120;  // of 150 m
  EquipmentItemDetail* lineCard = Card(line, false);
  EXPECT_EQ(lineCard->itemLenghtText->text(), Row("LENGTH", "120.0 m <color=red>-30.00</color>"));
  EXPECT_FALSE(Shown(lineCard->itemConditionText)) << "a line shows its length, not a condition";

  // The set's groundbait against its feeder's 40 g; the same bag as an owned stack against its capacity.
  auto groundbait = New(Kind::Groundbait, "groundbait_roach");
  // 0.03 kg against the feeder's 0.04 kg leaves -0.01. The second card below differs only in its
  // equipped flag.
  groundbait->amount = 0.03f;
  EquipmentItemDetail* inSet = Card(groundbait, true);
  EXPECT_EQ(inSet->itemWeightText->text(), Row("WEIGHT", "0.03 kg <color=red>-0.01</color>"));
  // Read from the catalogue, so the expected text follows the item's data; DifferenceText then
  // adds the red part just as the card does.
  float capacity = store->FindGameItem(Kind::Groundbait, "groundbait_roach")->groundbaitItemDetail.capacity;
  EquipmentItemDetail* owned = Card(groundbait, false);
  EXPECT_EQ(owned->itemWeightText->text(),
            Row("WEIGHT", "0.03 kg" + EquipmentItemDetail::DifferenceText(0.03f, capacity)));

  // Pounds for a player who weighs in pounds.
  profile->unitWeight = static_cast<PlayerData::UnitWeight>(1);
  // A new card is opened after the unit changes. Only the unit's name is looked for, so no
  // converted figure is fixed here.
  EquipmentItemDetail* inPounds = Card(worn, false);
  EXPECT_EQ(inPounds->itemStrenghtText->text().find("lb") != std::string::npos, true) << inPounds->itemStrenghtText->text();
}

TEST_F(ItemDetailTest, TheRepairButtonShowsForAWornItemOfAnyKindButBait) {
  struct Case {
    Kind kind;
    const char* id;
    float condition;
    bool shows;
  };
  // Bait at 0.2 shows no button however worn it is, a hook at 0.99 already does, and a reel at
  // exactly 1 does not, so the limit is any loss at all.
  const Case cases[] = {{Kind::Bait, "bait_maggot", 0.2f, false}, {Kind::Hook, "hook_18", 0.99f, true},
                        {Kind::Reel, "reel_std_1000", 1, false}, {Kind::FishNet, "keepnet_10", 0.5f, true}};
  for (const Case& c : cases) {
    auto item = New(c.kind, c.id);
    item->condition = c.condition;
    EXPECT_EQ(EquipmentItemDetail::ShowsFixButton(*item), c.shows) << c.id << " at " << c.condition;
  }
}

TEST_F(ItemDetailTest, DeletingTheSetsRodEmptiesOnlyTheRodSlotAndAnOwnedItemLeavesTheInventory) {
  FillFloatSet(0);
  gamePanel->SelectPlayerSet(0);
  EquipmentItemSelect* window = OpenWindow(Kind::Rod);
  ASSERT_NE(window, nullptr);
  auto set = records->GetPlayerSetByIndex(0);
  // The equipped flag sends the deletion to the set. The slot's item object stays and becomes null
  // in the sense of IsNull, which is why setRod can still be read below.
  Card(set->setRod, true)->DeleteItem();
  Frames(2);
  EXPECT_TRUE(set->setRod->IsNull());
  EXPECT_FALSE(set->setReel->IsNull()) << "the reel stays in the set's data";
  EXPECT_FALSE(set->setLine->IsNull());
  Frames(1);
  EXPECT_EQ(ShownSlots(), (std::vector<Kind>{Kind::Rod})) << "the slots below the rod hide until a rod is back";

  ItemPtr hooks = Owned("hook_18");
  ASSERT_NE(hooks, nullptr);
  // The same call with the flag off takes the stack from the inventory: Owned must find no entry
  // at all, not just a smaller amount.
  Card(hooks, false)->DeleteItem();
  EXPECT_EQ(Owned("hook_18"), nullptr);
}

// Deleting an item whose object is in the world removes it through that object's own removal first.
TEST_F(ItemDetailTest, DeletingAnAccessoryInUseRemovesItsObjectFromTheWorldFirst) {
  ItemPtr net = Owned("keepnet_10");
  ASSERT_NE(net, nullptr);
  ASSERT_NE(OpenAccessories(), nullptr);
  Card(net, false)->DeleteItem();
  // Comparing the whole list also shows that the removal was asked for once and that nothing else
  // was called.
  EXPECT_EQ(placing->calls, (std::vector<std::string>{"remove " + net->name}));
  EXPECT_TRUE(placing->stillOwnedAtRemoval) << "the object's removal sees its item still owned";
  EXPECT_EQ(Owned("keepnet_10"), nullptr);

  // A fish finder in the hand is put away with its item.
  ItemPtr finder = AddOwned(Kind::FishFinder, "fishfinder_basic");
  ASSERT_NE(finder, nullptr);
  auto* held = engine::GameObject::Create("FishFinder")->AddComponent<FishFinder>();
  // The finder in the hand carries the same shared item as the inventory, which ties the held
  // object to the item being deleted.
  held->playerItem = finder;
  held->transform()->SetParent(angler->GetLeftHandContiner(), false);
  angler->assignFishFinder = held;
  ASSERT_NE(angler->assignFishFinder.get(), nullptr);
  Card(finder, false)->DeleteItem();
  Frames(2);
  EXPECT_EQ(angler->assignFishFinder.get(), nullptr) << "no finder is left in the hand for an item that is gone";
}

TEST_F(ItemDetailTest, TheRepairButtonHandsTheItemOverAndOpensTheRepairScreen) {
  FillFloatSet(0);
  gamePanel->SelectPlayerSet(0);
  auto set = records->GetPlayerSetByIndex(0);
  set->setHook->condition = 0.5f;
  Card(set->setHook, true)->FixItem();
  EXPECT_EQ(records->fixType, FixType::OnSelectedSetItem);
  EXPECT_EQ(records->setItemToFix, set->setHook);
  // The screen may need several frames to open. The loop stops as soon as it is open and gives up
  // after 30, when the name check below fails.
  for (int i = 0; i < 30 && !GameManager::Instance()->IsScreenOpen(); ++i) Frames(1);
  EXPECT_EQ(GameManager::Instance()->addectiveScene.name(), "Fix");

  ItemPtr hooks = Owned("hook_18");
  // With the flag off the item goes into the inventory's field and fixType changes with it, so the
  // reader of these records knows which of the two fields to use.
  Card(hooks, false)->FixItem();
  EXPECT_EQ(records->fixType, FixType::OnSelectedInventoryItem);
  EXPECT_EQ(records->inventoryItemToFix, hooks);
}

}  // namespace
}  // namespace equipmenttest
