// The panel's windows (a slot's tap toggles its equipment window, one window at a time), the accessory
// button's colours and the cut-line button.
#include "game/fishing/PlayerInventory.h"
#include "game/fishing/Rod.h"
#include "game/panel/AccessoryButton.h"
#include "game/panel/CutLineButton.h"
#include "tests/game/panel/PanelLocationFixture.h"

namespace paneltest {
namespace {

class ControlsTest : public PanelLocationTest {
 protected:
  void SetUp() override {
    PanelLocationTest::SetUp();
    // The equipment and accessory windows come later; any template shows where the panel puts them.
    angler->playerInventory->equipmentSelectPanel.name = "UI/Panel/PopupMessage";
    angler->playerInventory->accessorySelectPanel.name = "UI/Panel/PopupMessage";
    FillFloatSet(0);
    gamePanel->SelectPlayerSet(0);
    ASSERT_NE(RiggedRod(), nullptr);
  }
  // The world's Find serves as a visibility test: it returns null while the touch input is
  // inactive, which is the state an open window puts it in.
  static bool TouchInputShown() { return engine::Engine::Get().world().Find("Angler/TouchInput") != nullptr; }
};

TEST_F(ControlsTest, ASlotsTapTogglesItsEquipmentWindowAndOnlyOneWindowIsOpen) {
  Slot(Kind::Rod)->SelectItem();
  // A Ref turns null when its object is destroyed, so the old window can be seen to go after the
  // switch; a raw pointer would be left dangling.
  engine::Ref<engine::GameObject> rodWindow = gamePanel->GetCurrentEquipItemSelect();
  ASSERT_TRUE(rodWindow.get());
  EXPECT_EQ(rodWindow->transform()->parent(), gamePanel->transform());
  EXPECT_EQ(gamePanel->GetCurrentEquipmentItemSelectType(), Kind::Rod);
  EXPECT_TRUE(Slot(Kind::Rod)->UnEquipButton->activeSelf());
  EXPECT_FALSE(Slot(Kind::Reel)->UnEquipButton->activeSelf());
  EXPECT_FALSE(TouchInputShown());

  Slot(Kind::Reel)->SelectItem();
  Frames(1);
  EXPECT_EQ(rodWindow.get(), nullptr) << "another kind switches windows";
  EXPECT_EQ(gamePanel->GetCurrentEquipmentItemSelectType(), Kind::Reel);
  EXPECT_TRUE(Slot(Kind::Reel)->UnEquipButton->activeSelf());
  EXPECT_FALSE(Slot(Kind::Rod)->UnEquipButton->activeSelf());

  Slot(Kind::Reel)->SelectItem();
  EXPECT_EQ(gamePanel->GetCurrentEquipItemSelect(), nullptr) << "the same kind again closes it";
  EXPECT_FALSE(gamePanel->GetCurrentEquipmentItemSelectType().has_value());
  EXPECT_TRUE(TouchInputShown());

  // Equipment and accessory windows exclude each other too: the accessory button closes the hook's
  // window as it opens its own.
  Slot(Kind::Hook)->SelectItem();
  gamePanel->OpenAccessoryWindow();
  EXPECT_EQ(gamePanel->GetCurrentEquipItemSelect(), nullptr);
  EXPECT_NE(gamePanel->GetCurrentAccessoryItemSelect(), nullptr);
  gamePanel->OpenAccessoryWindow();
  EXPECT_EQ(gamePanel->GetCurrentAccessoryItemSelect(), nullptr) << "the accessory button toggles its window";

  // Both kinds are tried with everything closed, so a window found afterwards could only come from
  // these two calls.
  Controller()->fishingMode = FishingMode::Fishing;
  Slot(Kind::Rod)->SelectItem();
  gamePanel->OpenAccessoryWindow();
  EXPECT_EQ(gamePanel->GetCurrentEquipItemSelect(), nullptr) << "no window while fishing";
  EXPECT_EQ(gamePanel->GetCurrentAccessoryItemSelect(), nullptr);
}

TEST_F(ControlsTest, TheUnequipButtonEmptiesTheSlotAndWhatHangsOnIt) {
  Slot(Kind::Hook)->SelectItem();
  Slot(Kind::Hook)->Unequip();
  auto set = records->GetPlayerSetByIndex(0);
  EXPECT_TRUE(set->setHook->IsNull());
  EXPECT_TRUE(set->setBait->IsNull()) << "the bait goes with its hook";
  EXPECT_FALSE(Slot(Kind::Bait)->gameObject()->activeSelf());
  EXPECT_FALSE(Slot(Kind::Hook)->UnEquipButton->activeSelf());
  // Hook and bait leave together, yet the clip plays once: the sound belongs to the press, not to
  // each item removed.
  EXPECT_EQ(Played(GameSounds::Clips::DropItemToEquipment), 1);
}

TEST_F(ControlsTest, TheAccessoryButtonsIconTellsThePanelsState) {
  auto* button = engine::Engine::Get().world().FindObjectOfType<AccessoryButton>();
  ASSERT_NE(button, nullptr);
  Frames(1);
  EXPECT_EQ(button->iconButton->color(), button->iconStateColor[0]);
  gamePanel->OpenAccessoryWindow();
  Frames(1);
  EXPECT_EQ(button->iconButton->color(), button->iconStateColor[1]);
  // The window is closed first, so the third colour comes from the fishing mode alone and not from
  // a mix of both states.
  gamePanel->CloseAccessorySelectWindow();
  Controller()->fishingMode = FishingMode::Fishing;
  Frames(2);  // the angler's mode follows the fishing mode in its own step
  EXPECT_EQ(button->iconButton->color(), button->iconStateColor[2]);
}

TEST_F(ControlsTest, CuttingBreaksTheLineOfAHookedFishAndOnlyReelsInForABitingOne) {
  auto* cut = engine::Engine::Get().world().FindObjectOfType<CutLineButton>();
  ASSERT_NE(cut, nullptr);
  Rod* rod = angler->assignRod.get();
  Controller()->fishingMode = FishingMode::Fishing;
  Frames(2);
  EXPECT_TRUE(cut->cutLineContent->activeSelf());
  // The fish's stage decides what a cut costs. At Bite the fish isn't on the hook yet, so the line
  // is only reeled in and the set stays whole; at IsCatch, tried below, the hook goes with the
  // fish.
  FishController* biting = StillFish(0.3f, {0, -1, 20});
  biting->fishStage = Stage::Bite;
  rod->currentFish = biting;
  cut->CutLinePress();
  // Fetched once and used again after the second cut, which works because the set is a shared
  // object that the cut changes in place.
  auto set = records->GetPlayerSetByIndex(0);
  EXPECT_EQ(biting->fishStage, Stage::ToDestroy) << "the biting fish escapes";
  EXPECT_FALSE(set->setHook->IsNull()) << "nothing is lost";
  EXPECT_EQ(Controller()->fishingMode, FishingMode::Idle);
  Frames(2);
  EXPECT_FALSE(cut->cutLineContent->activeSelf()) << "only while fishing";

  // The first cut ended in Idle, so the mode is put back to match a fish on the line.
  Controller()->fishingMode = FishingMode::Fishing;
  FishController* hooked = StillFish(0.3f, {0, -1, 20});
  hooked->fishStage = Stage::IsCatch;
  rod->currentFish = hooked;
  cut->CutLinePress();
  EXPECT_TRUE(set->setHook->IsNull()) << "a hooked fish takes the tackle with it";
  EXPECT_FLOAT_EQ(set->setLine->lenght, 148);

  // Fishing is set again so that the running tutorial is the only reason left for the button to
  // hide.
  Controller()->fishingMode = FishingMode::Fishing;
  StartTutorial(20);
  Frames(2);
  EXPECT_FALSE(cut->cutLineContent->activeSelf()) << "never in the tutorial";
}

}  // namespace
}  // namespace paneltest
