/*
 * Fills the accessory window with a tab per accessory kind and a tile per owned item of the kind
 * being shown. Setup has to come before Start, or the first tiles are created without a panel.
 * CreateItems is the one place that changes the kind, and RefreshItems runs it again for the same
 * kind. Taps on tiles come back through ShowItemDetails, so the whole grid shares one detail
 * window.
 */
#include "game/panel/equipment/AccessoryItemSelect.h"

#include "engine/core/GameObject.h"
#include "engine/ui/ScrollRect.h"
#include "game/core/GameManager.h"
#include "game/fishing/PlayerManager.h"
#include "game/panel/GamePanel.h"
#include "game/panel/equipment/AccessoryLinks.h"
#include "game/panel/equipment/EquipmentItem.h"
#include "game/panel/equipment/EquipmentItemDetail.h"
#include "game/panel/equipment/EquipmentItemTab.h"
#include "game/panel/equipment/ItemKeys.h"

using engine::Field;
using ItemType = StoreManager::ItemType;

void AccessoryItemSelect::Visit(engine::FieldVisitor& v) {
  Field(v, "equipmentItemDetailTemplate", equipmentItemDetailTemplate);
  Field(v, "equipmentItemTemplate", equipmentItemTemplate);
  Field(v, "accessoryItemTabTemplate", accessoryItemTabTemplate);
  Field(v, "tabsContainer", tabsContainer);
  Field(v, "itemsContainer", itemsContainer);
  Field(v, "itemsScroll", itemsScroll);
  Field(v, "closeButtonTransform", closeButtonTransform);
}

void AccessoryItemSelect::Awake() { RegisterHandler("CloseButton", [this] { CloseButton(); }); }

void AccessoryItemSelect::Setup(GamePanel* gamePanel, Ostrel::player::PlayerManager* angler) {
  currentGamePanel = gamePanel;
  playerManager = angler;
}

void AccessoryItemSelect::Start() {
  CreateTabs();
  CreateItems(ItemType::FishNet);
}

engine::Ref<engine::Transform>* AccessoryItemSelect::TabFieldOf(ItemType kind) {
  switch (kind) {
    case ItemType::FishNet: return &fishnetCategoryButton;
    case ItemType::RodSupport: return &rodPodCategoryButton;
    case ItemType::Signalizer: return &signalizerCategoryButton;
    case ItemType::Groundbait: return &groundbaitCategoryButton;
    case ItemType::Slingshot: return &slingshotCategoryButton;
    case ItemType::FishFinder: return &fishfinderCategoryButton;
    default: return nullptr;
  }
}

void AccessoryItemSelect::CreateTabs() {
  const engine::Template* t = accessoryItemTabTemplate.Get();
  engine::Transform* container = tabsContainer.get();
  if (!t || !container) return;
  for (ItemType kind : StoreManager::GetAccessoriesItemTypes()) {
    engine::GameObject* g = engine::Instantiate(*t, container);
    auto* tab = g ? g->GetComponentInChildren<AccessoryItemTab>(true) : nullptr;
    if (!tab) {
      // A copy without a tab component would stay in the row as a dead object, so it is destroyed
      // and the next kind is tried.
      if (g) engine::Destroy(g);
      continue;
    }
    tab->Setup(this, kind, GameManager::GetTranslateText("CATEGORY_" + UpperName(StoreManager::ItemTypeName(kind))));
    if (auto* field = TabFieldOf(kind)) *field = g->transform();
  }
}

void AccessoryItemSelect::CreateItems(ItemType kind) {
  itemObjectTypeIndex = static_cast<int>(kind);
  engine::Transform* container = itemsContainer.get();
  // The old tiles go before the records and the template are checked, so when either is absent the
  // grid is empty instead of showing the previous kind.
  GameManager::ClearContent(container);
  PlayerDataManager* records = PlayerDataManager::instance();
  const engine::Template* t = equipmentItemTemplate.Get();
  if (records && container && t)
    for (auto& item : records->GetAllPlayerItemsInEquipmentByType(kind))
      if (EquipmentItem* tile = item ? EquipmentItem::Create(*t, container, item, false, currentGamePanel.get()) : nullptr)
        tile->accessoryItemSelect = this;
  if (itemsScroll) StartCoroutine(GameManager::HorizontalScrollSetToZero(itemsScroll));
  // itemObjectTypeIndex already holds the new kind here, so a tab that asks GetCurrentItemType
  // while refreshing gets the kind just built.
  if (engine::Transform* tabs = tabsContainer.get())
    for (engine::Transform* child : tabs->children())
      if (auto* tab = child->gameObject()->GetComponentInChildren<AccessoryItemTab>(true)) tab->RefreshTab();
}

// Does nothing while the index is still -1, that is, before the first CreateItems.
void AccessoryItemSelect::RefreshItems() {
  if (itemObjectTypeIndex >= 0) CreateItems(static_cast<ItemType>(itemObjectTypeIndex));
}

std::optional<ItemType> AccessoryItemSelect::GetCurrentItemType() const {
  if (itemObjectTypeIndex < 0) return std::nullopt;
  return static_cast<ItemType>(itemObjectTypeIndex);
}

void AccessoryItemSelect::OnPointerEnter(engine::ui::PointerEventData&) {
  auto* angler = playerManager.get();
  auto* placing = angler ? angler->gameObject()->GetComponent<AccessoryDragLink>() : nullptr;
  if (placing) placing->DestroyHeldAccessory();
}

// The window reference is passed so that Toggle can both read and replace it: a second tap on the
// same item closes its details, a tap on another item swaps them.
void AccessoryItemSelect::ShowItemDetails(const std::shared_ptr<PlayerDataManager::PlayerItem>& itemSlot,
                                          bool isEquipedItem) {
  EquipmentItemDetail::Toggle(currentItemDetailWindow, equipmentItemDetailTemplate.Get(), currentGamePanel.get(),
                              itemSlot, isEquipedItem);
}

// The reference is dropped at once even if the window is still playing its closing animation, so
// the next tap opens a new one.
void AccessoryItemSelect::CloseItemDetails() {
  if (EquipmentItemDetail* detail = currentItemDetailWindow.get()) detail->Close();
  currentItemDetailWindow.reset();
}

// A tutorial manager that does not implement the gate blocks nothing. When the gate does block,
// the return comes before any closing, so the details stay open too.
void AccessoryItemSelect::CloseButton() {
  if (GameManager* hub = GameManager::Instance(); hub && hub->tutorialManager.get())
    if (auto* gates = dynamic_cast<AccessoryWindowTutorialGates*>(hub->tutorialManager.get());
        gates && gates->CheckIsBlockedAccessoryCloseButton())
      return;
  // The detail window is created under the panel, not under this window, so it would remain on
  // screen if it were not closed separately.
  CloseItemDetails();
  if (GamePanel* panel = currentGamePanel.get()) panel->CloseAccessorySelectWindow();
}
