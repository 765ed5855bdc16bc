/*
 * Builds a filtered list of tiles for one item kind and rebuilds it whenever a tab is tapped or
 * the panel asks for a refresh. Setup must come before Start, which makes the tabs and then the
 * first list from the kind it was given. CreateItems is the centre: it stores the chosen index,
 * which RefreshItems reuses and the tabs read to colour themselves. Tiles get a reference back to
 * this window, through which details are opened and a drag checks that the window is still there.
 */
#include "game/panel/equipment/EquipmentItemSelect.h"

#include "engine/core/EngineAccess.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/ScrollRect.h"
#include "game/core/GameItem.h"
#include "game/core/GameManager.h"
#include "game/fishing/PlayerManager.h"
#include "game/panel/GamePanel.h"
#include "game/panel/equipment/EquipmentItem.h"
#include "game/panel/equipment/EquipmentItemDetail.h"
#include "game/panel/equipment/EquipmentItemTab.h"
#include "game/panel/equipment/ItemKeys.h"

using engine::Field;
using ItemType = StoreManager::ItemType;

// The panel and the angler are not among these fields; Setup supplies them.
void EquipmentItemSelect::Visit(engine::FieldVisitor& v) {
  Field(v, "equipmentItemDetailTemplate", equipmentItemDetailTemplate);
  Field(v, "equipmentItemTemplate", equipmentItemTemplate);
  Field(v, "equipmentItemTabTemplate", equipmentItemTabTemplate);
  Field(v, "tabsContainer", tabsContainer);
  Field(v, "itemsContainer", itemsContainer);
  Field(v, "closeButtonTransform", closeButtonTransform);
  Field(v, "itemsScroll", itemsScroll);
  Field(v, "itemType", itemType);
}

void EquipmentItemSelect::Awake() { RegisterHandler("CloseButton", [this] { CloseButton(); }); }

// Only stores its arguments. Nothing is built until Start, so the kind must be set by then.
void EquipmentItemSelect::Setup(GamePanel* gamePanel, Ostrel::player::PlayerManager* angler, ItemType kind) {
  currentGamePanel = gamePanel;
  playerManager = angler;
  itemType = kind;
}

// The tabs must exist first, because CreateItems ends by recolouring them.
void EquipmentItemSelect::Start() {
  CreateTabs();
  CreateItems(-1);
}

void EquipmentItemSelect::CreateTabs() {
  const engine::Template* t = equipmentItemTabTemplate.Get();
  engine::Transform* container = tabsContainer.get();
  if (!t || !container) return;
  // An instance without a tab component is destroyed again rather than left as a dead entry in the
  // row.
  auto add = [&](int index, const std::string& text) {
    engine::GameObject* g = engine::Instantiate(*t, container);
    auto* tab = g ? g->GetComponentInChildren<EquipmentItemTab>(true) : nullptr;
    if (!tab) {
      if (g) engine::Destroy(g);
      return;
    }
    tab->Setup(this, index, text);
  };
  add(-1, "All");
  // A lesson shows everything at once: its pointer aims at tiles whatever their sub-type.
  if (GamePanel::TutorialRuns()) return;
  // Tabs are numbered by position and PassesTab compares that number with SubTypeValue, so the
  // type names must come in the order of their values: the first name filters for 0, the second
  // for 1.
  int index = 0;
  for (const std::string& subType : StoreManager::GetGameItemTypes(itemType))
    add(index++, GameManager::GetTranslateText(SubTypeKey(itemType, subType)));
}

int EquipmentItemSelect::SelectedSetIndex() const {
  auto* angler = playerManager.get();
  return angler ? static_cast<int>(angler->currentSelectedSet) - 1 : -1;
}

// An item without a catalog entry shows only under "All".
bool EquipmentItemSelect::PassesTab(const PlayerDataManager::PlayerItem& item, int index) {
  if (index == -1) return true;
  auto catalog = item.GetGameItem();
  return catalog && catalog->SubTypeValue() == index;
}

void EquipmentItemSelect::CreateItems(int index) {
  // Stored before anything can fail, so the tabs and a later RefreshItems agree with the last
  // choice even if no tiles could be made.
  itemObjectTypeIndex = index;
  engine::Transform* container = itemsContainer.get();
  GameManager::ClearContent(container);
  PlayerDataManager* records = PlayerDataManager::instance();
  const engine::Template* t = equipmentItemTemplate.Get();
  if (records && container && t) {
    auto owned = records->GetAllPlayerItemsInEquipmentByType(itemType);
    engine::Log::Dev("items: {} itemType: {}", owned.size(), StoreManager::ItemTypeName(itemType));
    int setIndex = SelectedSetIndex();
    engine::Log::Dev("currentSetIndex: {}", setIndex);
    auto set = records->GetPlayerSetByIndex(setIndex);
    auto equipped = set ? set->GetPlayerItemInSetByType(itemType) : nullptr;
    // The set may be missing or its slot empty; either way the list starts with the owned items.
    // The equipped item obeys the tab filter like the rest.
    if (equipped && !equipped->IsNull() && PassesTab(*equipped, index))
      if (EquipmentItem* tile = EquipmentItem::Create(*t, container, equipped, true, currentGamePanel.get()))
        tile->equipmentItemSelect = this;
    for (auto& item : owned)
      if (item && PassesTab(*item, index))
        if (EquipmentItem* tile = EquipmentItem::Create(*t, container, item, false, currentGamePanel.get()))
          tile->equipmentItemSelect = this;
  }
  if (itemsScroll) StartCoroutine(GameManager::HorizontalScrollSetToZero(itemsScroll));
  RefreshTabs();
}

void EquipmentItemSelect::RefreshTabs() {
  engine::Transform* container = tabsContainer.get();
  if (!container) return;
  for (engine::Transform* child : container->children())
    if (auto* tab = child->gameObject()->GetComponentInChildren<EquipmentItemTab>(true)) tab->RefreshTab();
}

// Rebuilds with the stored index, so the player stays on the same tab.
void EquipmentItemSelect::RefreshItems() { CreateItems(itemObjectTypeIndex); }

void EquipmentItemSelect::ShowItemDetails(const std::shared_ptr<PlayerDataManager::PlayerItem>& itemSlot,
                                          bool isEquipedItem) {
  // The reference itself is passed, so Toggle can close the old card and put the new one in its
  // place.
  EquipmentItemDetail::Toggle(currentItemDetailWindow, equipmentItemDetailTemplate.Get(), currentGamePanel.get(),
                              itemSlot, isEquipedItem);
}

// The card closes with an animation; dropping the reference at once lets the next tap open a new
// card without waiting for it.
void EquipmentItemSelect::CloseItemDetails() {
  if (EquipmentItemDetail* detail = currentItemDetailWindow.get()) detail->Close();
  currentItemDetailWindow.reset();
}

// The card hangs under the game panel, not under this window, so it has to be closed separately.
void EquipmentItemSelect::CloseButton() {
  CloseItemDetails();
  if (GamePanel* panel = currentGamePanel.get()) panel->CloseEquipmentSelectWindow();
}
