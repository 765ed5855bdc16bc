// The two windows: their tabs and what each lists, the accessory window's pointer and close gates, and the
// rod the angler holds while a set is being rigged.
#include "engine/core/EngineAccess.h"
#include "game/panel/equipment/EquipmentItemTab.h"
#include "tests/game/panel/equipment/EquipmentFixture.h"

namespace equipmenttest {
namespace {

// Checks the equipment and accessory windows through what they list, and the rod the angler holds
// while a window is open. TabTexts and TileIds turn a window's containers into plain string lists,
// so one comparison covers content, order and number together. The tests fill the records first,
// then select a set and open a window, because the lists are built from the state found at that
// point. Frames are run after each change before anything is read back.
std::vector<std::string> TabTexts(engine::Transform* tabs) {
  std::vector<std::string> texts;
  for (engine::Transform* child : tabs->children()) {
    // A tab on its way out can still hang under the container and would otherwise be counted
    // beside its replacement.
    if (child->gameObject()->isDestroying()) continue;
    if (auto* tab = child->gameObject()->GetComponent<EquipmentItemTab>()) texts.push_back(tab->tabText->text());
    if (auto* tab = child->gameObject()->GetComponent<AccessoryItemTab>()) texts.push_back(tab->tabText->text());
  }
  return texts;
}

// The set's own tile gets the prefix "set:", so a list tells it from an owned item with the same
// id. Every tile must hold an item here: unlike TileOf, this reads itemSlot unchecked.
std::vector<std::string> TileIds(engine::Transform* list) {
  std::vector<std::string> ids;
  for (EquipmentItem* tile : EquipmentTest::Tiles(list))
    ids.push_back((tile->isEquipedItem ? "set:" : "") + tile->itemSlot->gameItemUniqueId);
  return ids;
}

TEST_F(EquipmentTest, TheRodWindowListsTheSetsRodFirstThenTheOwnedRodsOfTheChosenTab) {
  FillSet(0, {{Kind::Rod, "rod_float_starter_360"}, {Kind::Reel, "reel_std_1000"}, {Kind::Line, "line_mono_012"}});
  // The order of these two calls matters: the owned tiles are expected in the order the rods were
  // added.
  AddOwned(Kind::Rod, "rod_spin_light_210");
  AddOwned(Kind::Rod, "rod_float_match_420");
  gamePanel->SelectPlayerSet(0);
  EquipmentItemSelect* window = OpenWindow(Kind::Rod);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(TabTexts(window->tabsContainer.get()),
            (std::vector<std::string>{"All", GameManager::GetTranslateText("ROD_FLOAT"),
                                      GameManager::GetTranslateText("ROD_SPINNING"),
                                      GameManager::GetTranslateText("ROD_FEEDER")}));
  struct Case {
    int tab;
    std::vector<std::string> tiles;
  };
  // Tab -1 is All, and 0, 1 and 2 are the rod types in the order of the tabs above. The set's rod
  // obeys the tab too: it is a float rod, so it shows under 0 and is missing under 1, and no
  // feeder rod leaves 2 empty.
  const Case cases[] = {
      {-1, {"set:rod_float_starter_360", "rod_spin_light_210", "rod_float_match_420"}},
      {0, {"set:rod_float_starter_360", "rod_float_match_420"}},
      {1, {"rod_spin_light_210"}},
      {2, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tab);
    window->CreateItems(c.tab);
    Frames(2);
    EXPECT_EQ(TileIds(window->itemsContainer.get()), c.tiles);
  }
  // The chosen tab's text takes the selected colour.
  auto* spinning = window->tabsContainer->children()[2]->gameObject()->GetComponent<EquipmentItemTab>();
  // With All as the first child, child 2 is the spinning tab, which CreateItems knows as 1. The
  // loop ended on the empty feeder list, so the one rod found below shows that SelectTab refilled
  // the list itself.
  spinning->SelectTab();
  Frames(1);
  EXPECT_EQ(spinning->tabText->color(), spinning->SelectedTextColor[1]);
  EXPECT_EQ(TileIds(window->itemsContainer.get()), (std::vector<std::string>{"rod_spin_light_210"}));
}

TEST_F(EquipmentTest, InALessonTheEquipmentWindowShowsOnlyTheAllTab) {
  FillFloatSet(0);
  gamePanel->SelectPlayerSet(0);
  // The lesson runs before the window opens, so the tabs are built while it is on.
  StartTutorial(5);
  EquipmentItemSelect* window = OpenWindow(Kind::Hook);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(TabTexts(window->tabsContainer.get()), (std::vector<std::string>{"All"}));
}

TEST_F(EquipmentTest, TilesShowTheirKindsBarAndText) {
  FillSet(0, {{Kind::Rod, "rod_feeder_light_330"}, {Kind::Reel, "reel_std_2500"}, {Kind::Line, "line_mono_018"},
              {Kind::Feeder, "feeder_basket_40"}});
  gamePanel->SelectPlayerSet(0);
  Frames(1);
  auto set = records->GetPlayerSetByIndex(0);
  auto item = [&](Kind kind, const char* id) { return std::make_shared<Item>(*store->FindGameItem(kind, id)); };
  auto line = item(Kind::Line, "line_mono_012");
  // Half of the line's 150 m, hence the bar of 0.5 and the 75.00 m in the text.
  line->lenght = 75;
  auto groundbait = item(Kind::Groundbait, "groundbait_roach");
  groundbait->amount = 0.5f;
  auto hook = item(Kind::Hook, "hook_18");
  hook->condition = 0.4f;
  float feeder = EquipmentItem::SelectedSetFeederWeight(gamePanel);
  // The expected bar divides by this weight, so the test stops here if the selected set yields no
  // feeder.
  ASSERT_GT(feeder, 0);
  struct Case {
    ItemPtr item;
    bool equipped;
    float bar;
    std::string text;
  };
  const float capacity = store->FindGameItem(Kind::Groundbait, "groundbait_roach")->groundbaitItemDetail.capacity;
  // The groundbait stands here twice: as an owned bag it is measured against its capacity and
  // written in kilograms, in the set against the feeder and written in grams. A hook's bar is its
  // condition, while the float and the bait show a full bar.
  const Case cases[] = {
      {line, false, 0.5f, "1.50 kg / 75.00 m"},
      {hook, false, 0.4f, "#18"},
      {groundbait, false, 0.5f / capacity, "0.50 kg"},
      {groundbait, true, 0.5f / feeder, "500 g"},
      {item(Kind::Float, "float_waggler_1g"), false, 1, "1.0 g"},
      {item(Kind::Bait, "bait_maggot"), false, 1, "10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item->gameItemUniqueId + (c.equipped ? " in the set" : ""));
    // FaceOf works the bar and text out from the item alone, so no tile or window is needed.
    auto face = EquipmentItem::FaceOf(*c.item, c.equipped, feeder);
    EXPECT_FLOAT_EQ(face.bar, c.bar);
    EXPECT_EQ(face.text, c.text);
  }
}

TEST_F(EquipmentTest, TheAccessoryWindowHasATabPerKindAndAPointerComingBackTakesThePlacedAccessoryAway) {
  AccessoryItemSelect* window = OpenAccessories();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(TabTexts(window->tabsContainer.get()),
            (std::vector<std::string>{GameManager::GetTranslateText("CATEGORY_FISHNET"),
                                      GameManager::GetTranslateText("CATEGORY_RODSUPPORT"),
                                      GameManager::GetTranslateText("CATEGORY_SIGNALIZER"),
                                      GameManager::GetTranslateText("CATEGORY_GROUNDBAIT"),
                                      GameManager::GetTranslateText("CATEGORY_SLINGSHOT"),
                                      GameManager::GetTranslateText("CATEGORY_FISHFINDER")}));
  // The rod-support tab is the second of the six, and the window keeps it in a field of its own
  // that must point at that same object.
  EXPECT_EQ(window->rodPodCategoryButton.get(), window->tabsContainer->children()[1]);
  EXPECT_EQ(TileIds(window->itemsContainer.get()), (std::vector<std::string>{"keepnet_10"})) << "keep nets first";
  EXPECT_EQ(gamePanel->GetCurrentAccessoryItemSelectType(), Kind::FishNet);

  engine::ui::PointerEventData pointer;
  window->OnPointerEnter(pointer);
  EXPECT_EQ(placing->calls, (std::vector<std::string>{"destroy held"}));
}

// Joins the tutorial that the game manager accepts with the gate that the accessory window's close
// button asks.
class CloseGate : public paneltest::PanelTutorial, public AccessoryWindowTutorialGates {
 public:
  bool CheckIsBlockedAccessoryCloseButton() const override { return blocked; }
  bool blocked = true;
};

TEST_F(EquipmentTest, ALessonCanHoldTheAccessoryWindowOpen) {
  AccessoryItemSelect* window = OpenAccessories();
  ASSERT_NE(window, nullptr);
  auto* gate = engine::GameObject::Create("Tutorial")->AddComponent<CloseGate>();
  GameManager::Instance()->SetTutorialManager(gate);
  window->CloseButton();
  Frames(1);
  EXPECT_NE(gamePanel->currentAccessoryItemSelect.get(), nullptr) << "the lesson holds it open";
  gate->blocked = false;
  // The window pointer is still good for this second press because the first one was refused.
  window->CloseButton();
  Frames(1);
  EXPECT_EQ(gamePanel->currentAccessoryItemSelect.get(), nullptr);
}

TEST_F(EquipmentTest, ARodWithoutReelOrLineIsHeldForRiggingOnlyWhileItsSetsWindowIsOpen) {
  FillSet(1, {{Kind::Rod, "rod_spin_light_210"}});
  gamePanel->SelectPlayerSet(1);
  // A few frames pass first, so that a missing rod means it was refused and not merely still being
  // made.
  Frames(3);
  EXPECT_EQ(angler->assignRod.get(), nullptr) << "a rod without reel and line is not taken up to fish";
  OpenWindow(Kind::Reel);
  // Ghost runs up to ten more frames until the angler shows one, so the checks after it see the
  // rod in hand as well.
  EquipmentDropItemTarget* ghost = Ghost();
  ASSERT_NE(angler->assignRod.get(), nullptr) << "the rod is held for the reel to go on";
  ASSERT_NE(ghost, nullptr);
  EXPECT_EQ(ghost->itemType, Kind::Reel);
  EXPECT_TRUE(ghost->isRendererEnable) << "the reel's place shows on the rod";
  // The reel was never fitted, so the set is as incomplete as before and the open window was all
  // that kept the rod out.
  gamePanel->CloseEquipmentSelectWindow();
  Frames(3);
  EXPECT_EQ(angler->assignRod.get(), nullptr) << "closed unrigged, the rod is put away again";
}

}  // namespace
}  // namespace equipmenttest
