// Dragging tiles out of the equipment window onto the rod's drop targets: what goes into the set and what
// stays, the pull that takes a tile, taps, and drags that end without a drop.
#include "engine/core/EngineAccess.h"
#include "tests/game/panel/equipment/EquipmentFixture.h"

namespace equipmenttest {
namespace {

// Plays finger gestures on the hook and lure windows and checks what the player set, the owned
// stack, the tile list and the drop sound show afterwards. The fixture's Pull, DragOnto, Release
// and Tap move a scripted mouse and run frames between steps, so the tile's drag component and the
// rod's ghost react to pointer input and not to direct calls. HookDragTest shares one starting
// state, a float set lacking its hook with the hook window open, and notes the stack's amount
// there for ExpectNothingMoved to compare with. Gestures that pass release as false leave the
// finger down, so a test can look at the drag midway.
TEST_F(EquipmentTest, AHookDraggedOntoTheFloatRodsHookTargetGoesIntoTheSet) {
  FillFloatSetWithoutHook(0);
  gamePanel->SelectPlayerSet(0);
  ASSERT_NE(RiggedRod(), nullptr);
  EquipmentItemSelect* window = OpenWindow(Kind::Hook);
  ASSERT_NE(window, nullptr);
  EquipmentDropItemTarget* ghost = Ghost();
  ASSERT_NE(ghost, nullptr);
  ASSERT_EQ(ghost->itemType, Kind::Hook);
  ItemPtr stack = Owned("hook_18");
  ASSERT_NE(stack, nullptr);
  // The amount is copied now because stack points at the live inventory item, whose amount changes
  // in place when the hook goes over.
  const float before = stack->amount;
  EquipmentItem* tile = TileOf(window->itemsContainer.get(), "hook_18");
  ASSERT_NE(tile, nullptr);

  DragOnto(tile, ghost->transform());

  auto set = records->GetPlayerSetByIndex(0);
  EXPECT_EQ(set->setHook->gameItemUniqueId, "hook_18") << "the set holds the hook";
  EXPECT_FLOAT_EQ(stack->amount, before - 1) << "the inventory's stack is one less";
  EXPECT_EQ(Played(GameSounds::Clips::DropItemToSet), 1);
  EXPECT_TRUE(Slot(Kind::Hook)->UnEquipButton->activeSelf()) << "the hook slot shows its unequip button";
  // The last argument asks for the tile marked as the set's own; the remaining stack has the same
  // catalogue id and would match without it.
  EXPECT_NE(TileOf(window->itemsContainer.get(), "hook_18", true), nullptr) << "the list shows the set's new hook first";
}

class HookDragTest : public EquipmentTest {
 protected:
  // A failed ASSERT in here keeps gtest from running the test body, so the tests use window,
  // ghost, stack and tile without checking them again.
  void SetUp() override {
    EquipmentTest::SetUp();
    FillFloatSetWithoutHook(0);
    gamePanel->SelectPlayerSet(0);
    ASSERT_NE(RiggedRod(), nullptr);
    window = OpenWindow(Kind::Hook);
    ASSERT_NE(window, nullptr);
    ghost = Ghost();
    ASSERT_NE(ghost, nullptr);
    stack = Owned("hook_18");
    ASSERT_NE(stack, nullptr);
    before = stack->amount;
    tile = TileOf(window->itemsContainer.get(), "hook_18");
    ASSERT_NE(tile, nullptr);
    drag = tile->gameObject()->GetComponent<EquipmentItemDragAndDrop>();
  }
  // Looks at both ends of the move, the set and the stack, and at the sound. It fits tests in
  // which no drop has succeeded yet: one hook in the set fails it.
  void ExpectNothingMoved() {
    auto set = records->GetPlayerSetByIndex(0);
    EXPECT_TRUE(set->setHook->IsNull()) << "the set gets no hook";
    EXPECT_FLOAT_EQ(stack->amount, before) << "the stack keeps its hooks";
    EXPECT_EQ(Played(GameSounds::Clips::DropItemToSet), 0);
  }
  EquipmentItemSelect* window = nullptr;
  EquipmentDropItemTarget* ghost = nullptr;
  ItemPtr stack;
  float before = 0;
  EquipmentItem* tile = nullptr;
  EquipmentItemDragAndDrop* drag = nullptr;
};

TEST_F(HookDragTest, ADropWithoutItsTargetChangesNothingAndTheTileGoesBack) {
  // A reel's drop target where the hook's should be, and open sky.
  engine::GameObject* reelGhost = engine::Instantiate("Fishing/Ghosts/Reel");
  ASSERT_NE(reelGhost, nullptr);
  // The fixture's camera stands at z -4.6 and looks at the origin at height 1, so this point lies
  // in front of it, about 16 degrees off its line of sight, and gives the finger a screen position
  // to go to.
  reelGhost->transform()->SetPosition({-0.6f, 1.3f, -1.5f});
  Frames(2);
  engine::Transform* list = tile->transform()->parent();
  // The parent alone would not tell a tile that came back to a different place in the list.
  int place = tile->transform()->GetSiblingIndex();
  DragOnto(tile, reelGhost->transform());
  ExpectNothingMoved();
  EXPECT_EQ(tile->transform()->parent(), list) << "the tile is back in its list";
  EXPECT_EQ(tile->transform()->GetSiblingIndex(), place);
  EXPECT_FALSE(drag->isDragActive);
  EXPECT_EQ(ghost->modeHighlight, EquipmentDropItemTarget::ModeHighlight::None);

  // 300 pixels up is enough to take the tile, so this drag does start and ends over nothing. The
  // pull is about 323 pixels long, which Pull walks in 32 steps.
  Pull(ScreenOf(tile->transform()), ScreenOf(tile->transform()) + engine::Vector2{120, 300});
  ExpectNothingMoved();
  EXPECT_EQ(tile->transform()->parent(), list);
}

TEST_F(HookDragTest, OnlyAPullOfMoreThanAHundredPixelsAboveTheTileTakesIt) {
  struct Case {
    engine::Vector2 by;
    bool takes;
  };
  // The canvas is scaled to the screen: pixels here are screen pixels, as the pointer's.
  const Case cases[] = {{{0, 99}, false}, {{0, 101}, true}, {{300, 40}, false}, {{0, -200}, false}, {{60, 160}, true}};
  // 99 up is too little and 101 is enough. 300 sideways with 40 up is a longer way than either and
  // still takes nothing, so the height counts and not the distance; 200 down does not count as a
  // pull of 200.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "pulled by " << c.by.x << ", " << c.by.y);
    // The tile and its drag component are looked up anew each round, so the loop does not rely on
    // a tile outliving the release before it.
    EquipmentItem* t = TileOf(window->itemsContainer.get(), "hook_18");
    ASSERT_NE(t, nullptr);
    auto* d = t->gameObject()->GetComponent<EquipmentItemDragAndDrop>();
    // The finger stays down because isDragActive tells the cases apart only during the pull; after
    // the release it is false for all of them.
    Pull(ScreenOf(t->transform()), ScreenOf(t->transform()) + c.by, false);
    EXPECT_EQ(d->isDragActive, c.takes);
    Release();
    ExpectNothingMoved();
    EXPECT_FALSE(d->isDragActive);
  }
}

TEST_F(HookDragTest, ATapOpensTheDetailAndMovesNothingAndASecondTapClosesIt) {
  Tap(ScreenOf(tile->transform()));
  ExpectNothingMoved();
  ASSERT_NE(window->currentItemDetailWindow.get(), nullptr) << "a tap opens the item's detail";
  // Compares the pointers: the detail shows the very stack from the inventory, not another item
  // with the same id.
  EXPECT_EQ(window->currentItemDetailWindow->itemSlot, stack);
  Tap(ScreenOf(tile->transform()));
  EXPECT_EQ(window->currentItemDetailWindow.get(), nullptr) << "a second tap on the same tile closes it";
  ExpectNothingMoved();
}

TEST_F(HookDragTest, ADragWhoseWindowClosesUnderItMovesNoItem) {
  // The finger holds the tile over the hook's target while the window goes (the set slot tapped again, a
  // set chosen, the panel closing it).
  DragOnto(tile, ghost->transform(), false);
  // Without a live drag at this point, closing the window would prove nothing.
  ASSERT_TRUE(drag->isDragActive);
  gamePanel->CloseEquipmentSelectWindow();
  // The window gets two frames to go while the finger is still down, so the release comes after
  // the tile's end.
  Frames(2);
  Release();
  ExpectNothingMoved();
  // The tile pointer is not followed here, since its object may be gone; the search of the scene
  // for any remaining tile answers instead.
  EXPECT_TRUE(tile == nullptr || !engine::FindObjectOfType<EquipmentItem>()) << "the tile went with its window";
}

TEST_F(HookDragTest, TheSetsOwnTileOpensItsDetailButNeverDrags) {
  // A completed drop comes first, since the set starts without a hook and would have no tile of
  // its own.
  DragOnto(tile, ghost->transform());
  EquipmentItem* own = TileOf(window->itemsContainer.get(), "hook_18", true);
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(Tiles(window->itemsContainer.get()).front(), own) << "the set's own hook is first";
  auto* ownDrag = own->gameObject()->GetComponent<EquipmentItemDragAndDrop>();
  // The same 300 pixels up take an owned tile, so a drag that stays inactive here is down to the
  // tile being the set's.
  Pull(ScreenOf(own->transform()), ScreenOf(own->transform()) + engine::Vector2{0, 300}, false);
  EXPECT_FALSE(ownDrag->isDragActive);
  Release();
  EXPECT_EQ(window->currentItemDetailWindow.get(), nullptr) << "a pull is no tap";
  Tap(ScreenOf(own->transform()));
  ASSERT_NE(window->currentItemDetailWindow.get(), nullptr);
  EXPECT_TRUE(window->currentItemDetailWindow->isEquipedItem);
}

// The lure's target sits on the line's end in the angler's hand, which the arm's aim moves every frame.
TEST_F(EquipmentTest, ALureGoesOntoTheLineEndInTheHandOfASpinningRod) {
  FillSet(1, {{Kind::Rod, "rod_spin_light_210"}, {Kind::Reel, "reel_std_1000"}, {Kind::Line, "line_mono_012"}});
  AddOwned(Kind::Lure, "lure_spinner_small");
  gamePanel->SelectPlayerSet(1);
  ASSERT_NE(RiggedRod(), nullptr);
  EquipmentItemSelect* window = OpenWindow(Kind::Lure);
  ASSERT_NE(window, nullptr);
  EquipmentDropItemTarget* ghost = Ghost();
  ASSERT_NE(ghost, nullptr);
  EquipmentItem* tile = TileOf(window->itemsContainer.get(), "lure_spinner_small");
  ASSERT_NE(tile, nullptr);
  DragOnto(tile, ghost->transform());
  EXPECT_EQ(records->GetPlayerSetByIndex(1)->setLure->gameItemUniqueId, "lure_spinner_small");
  // AddOwned gave an amount of 1, so the drop uses the stack up and its entry goes, where the
  // larger hook stack only shrank by one.
  EXPECT_EQ(Owned("lure_spinner_small"), nullptr) << "the only lure left the inventory";
  // The set's data is changed at once by the drop; the angler's rod gets a few frames to follow
  // it.
  Frames(3);
  EXPECT_NE(angler->assignRod->assignLure.get(), nullptr) << "the rod rigs the lure";
}

}  // namespace
}  // namespace equipmenttest
