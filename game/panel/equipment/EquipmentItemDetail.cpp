/*
 * Shows the details of one owned item and carries out its delete and repair buttons. Toggle opens
 * and closes the window through a reference kept by the caller, which holds each caller to one
 * open window. Start hides the rows that depend on the kind, then SetupItem fills the common rows
 * and SetKindRows brings back the ones this kind needs. DeleteItem goes through the world, the
 * records and the panel in that order before it closes, while FixItem leaves its target in the
 * records and loads another scene.
 */
#include "game/panel/equipment/EquipmentItemDetail.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Format.h"
#include "engine/ui/SpriteRegistry.h"
#include "game/core/GameItem.h"
#include "game/core/GameManager.h"
#include "game/fishing/FishFinder.h"
#include "game/fishing/Groundbait.h"
#include "game/fishing/PlayerManager.h"
#include "game/fishing/Slingshot.h"
#include "game/panel/GamePanel.h"
#include "game/panel/equipment/EquipmentItem.h"
#include "game/panel/equipment/ItemKeys.h"

using engine::Field;
using ItemType = StoreManager::ItemType;

void EquipmentItemDetail::Visit(engine::FieldVisitor& v) {
  Field(v, "itemNameText", itemNameText);
  Field(v, "itemIconImage", itemIconImage);
  Field(v, "itemTypeText", itemTypeText);
  Field(v, "itemSizeText", itemSizeText);
  Field(v, "itemAmountText", itemAmountText);
  Field(v, "itemConditionText", itemConditionText);
  Field(v, "itemLenghtText", itemLenghtText);
  Field(v, "itemWeightText", itemWeightText);
  Field(v, "itemStrenghtText", itemStrenghtText);
  Field(v, "itemRodCWText", itemRodCWText);
  Field(v, "itemForFishText", itemForFishText);
  Field(v, "animator", animator);
  Field(v, "fixButton", fixButton);
}

void EquipmentItemDetail::Awake() {
  RegisterHandler("DeleteItem", [this] { DeleteItem(); });
  RegisterHandler("FixItem", [this] { FixItem(); });
  RegisterHandler("Destroy", [this] { engine::Destroy(gameObject()); });
  if (!animator) animator = gameObject()->GetComponent<engine::anim::Animator>();
}

EquipmentItemDetail* EquipmentItemDetail::Toggle(engine::Ref<EquipmentItemDetail>& current,
                                                 const engine::Template* detailTemplate, GamePanel* panel,
                                                 const std::shared_ptr<PlayerDataManager::PlayerItem>& item,
                                                 bool isEquipedItem) {
  // This comes before the closing step, so while a tutorial runs a tap neither opens a window nor
  // closes one.
  if (GamePanel::TutorialRuns()) return nullptr;
  if (EquipmentItemDetail* open = current.get()) {
    // The items are compared by pointer, so two owned items with equal values still count as
    // different. The answer is taken before Close, which may destroy the open window.
    bool same = open->itemSlot == item;
    open->Close();
    current.reset();
    if (same) return nullptr;
  }
  if (!detailTemplate || !panel || !item) return nullptr;
  engine::GameObject* g = engine::Instantiate(*detailTemplate, panel->transform());
  auto* detail = g ? g->GetComponentInChildren<EquipmentItemDetail>(true) : nullptr;
  if (!detail) {
    if (g) engine::Destroy(g);
    return nullptr;
  }
  detail->itemSlot = item;
  detail->isEquipedItem = isEquipedItem;
  detail->currentGamePanel = panel;
  current = detail;
  return detail;
}

void EquipmentItemDetail::Start() {
  // Hiding has to come before SetupItem, because SetRow switches a row on again as it fills it; in
  // the reverse order the filled rows would disappear. Rows that the layout lacks are null, which
  // HideRow accepts.
  for (auto* row : {itemSizeText.get(), itemLenghtText.get(), itemWeightText.get(), itemStrenghtText.get(),
                    itemRodCWText.get(), itemForFishText.get()})
    HideRow(row);
  SetupItem();
}

void EquipmentItemDetail::HideRow(engine::ui::Text* row) {
  if (row && row->gameObject()->activeSelf()) row->gameObject()->SetActive(false);
}

void EquipmentItemDetail::SetRow(engine::ui::Text* row, std::string_view key, const std::string& value) {
  if (!row) return;
  if (!row->gameObject()->activeSelf()) row->gameObject()->SetActive(true);
  row->SetText(GameManager::GetTranslateItemDetailsText(key, value));
}

// The shortfall comes as a red rich-text suffix to a row's value: 87.5 of 100 gives -12.50. At
// exactly full the suffix is empty, so the row shows the value alone.
std::string EquipmentItemDetail::DifferenceText(float current, float full) {
  float d = full - current;
  if (d == 0) return {};
  return " <color=red>-" + GameManager::FormatNumber(d, "F2") + "</color>";
}

// Bait gets no repair button whatever its condition, and other kinds lose it at a condition of 1.
bool EquipmentItemDetail::ShowsFixButton(const PlayerDataManager::PlayerItem& item) {
  return item.condition < 1 && item.itemType != ItemType::Bait;
}

std::shared_ptr<PlayerDataManager::PlayerSet> EquipmentItemDetail::SelectedSet() const {
  GamePanel* panel = currentGamePanel.get();
  auto* angler = panel ? panel->playerManager.get() : nullptr;
  return angler ? angler->GetSelectedSet() : nullptr;
}

void EquipmentItemDetail::SetupItem() {
  const PlayerDataManager::PlayerItem* item = itemSlot.get();
  GameManager* hub = GameManager::Instance();
  if (!item || !hub) return;
  auto catalog = item->GetGameItem();
  if (engine::ui::Text* name = itemNameText.get()) name->SetText(item->name);
  if (engine::ui::Image* icon = itemIconImage.get()) {
    auto* sprites = engine::ui::SpriteRegistry::current();
    bool own = catalog && !catalog->icon.empty() && sprites && sprites->Has(catalog->icon);
    icon->SetSprite(own ? catalog->icon : "Items/" + std::string(StoreManager::ItemTypeName(item->itemType)));
  }
  SetRow(itemAmountText.get(), "AMOUNT", engine::Format::General(item->amount));
  // The condition is a share from 0 to 1 shown in per cent, so 0.875 reads 87.5% followed by a red
  // -12.50.
  SetRow(itemConditionText.get(), "CONDITION",
         GameManager::FormatNumber(item->condition * 100, "F1") + "%" + DifferenceText(item->condition * 100, 100));
  // Without a catalog entry the name, icon, amount and condition still appear, while the rows
  // hidden in Start stay hidden.
  if (catalog) {
    SetKindRows(*item, *catalog);
    SetRow(itemTypeText.get(), "TYPE",
           GameManager::GetTranslateText(SubTypeKey(item->itemType, catalog->GetItemDetailTypeName())));
  }
  if (engine::GameObject* fix = fixButton.get()) fix->SetActive(ShowsFixButton(*item));
}

void EquipmentItemDetail::SetKindRows(const PlayerDataManager::PlayerItem& item, const GameItem& c) {
  GameManager* hub = GameManager::Instance();
  auto weight = [hub](float kg) { return hub->ConvertWeight(kg, "F2"); };
  auto grams = [hub](float kg) { return hub->ConvertWeightToGram(kg, "F2"); };
  auto range = [&](engine::Vector2 r) { return weight(r.x) + " - " + weight(r.y); };
  // Present strength is the catalog strength scaled by the condition: 10 at a condition of 0.8 is
  // shown as 8 with a loss of 2.
  auto strength = [&](float full) {
    float now = full * item.condition;
    SetRow(itemStrenghtText.get(), "STRENGTH", weight(now) + DifferenceText(now, full));
  };
  switch (item.itemType) {
    case ItemType::Rod:
      strength(c.rodItemDetail.strength);
      SetRow(itemLenghtText.get(), "LENGTH", hub->ConvertLenghtWithUnitByCm(c.rodItemDetail.lenght, "F0"));
      SetRow(itemRodCWText.get(), "CASTING_WEIGHT",
             engine::Format::General(c.rodItemDetail.cw.x) + " - " + engine::Format::General(c.rodItemDetail.cw.y));
      break;
    case ItemType::Reel: strength(c.reelItemDetail.strength); break;
    case ItemType::Line:
      // A line is judged by the length left, so its condition row is taken away. SetupItem must
      // have filled that row already, since filling it later would bring it back.
      HideRow(itemConditionText.get());
      SetRow(itemSizeText.get(), "SIZE", engine::Format::General(c.lineItemDetail.size));
      // The catalog strength is shown directly, without the scaling by condition that rods and
      // reels get.
      SetRow(itemStrenghtText.get(), "STRENGTH", weight(c.lineItemDetail.strength));
      SetRow(itemLenghtText.get(), "LENGTH",
             hub->ConvertLenghtWithUnitByMeter(item.lenght, "F1") + DifferenceText(item.lenght, c.lineItemDetail.lenght));
      break;
    case ItemType::Float: SetRow(itemWeightText.get(), "WEIGHT", grams(c.floatItemDetail.weight)); break;
    case ItemType::Feeder: SetRow(itemWeightText.get(), "CAPACITY", grams(c.feederItemDetail.weight)); break;
    case ItemType::Weight: SetRow(itemWeightText.get(), "WEIGHT", grams(c.weightItemDetail.weight)); break;
    case ItemType::Hook:
      SetRow(itemSizeText.get(), "SIZE", engine::Format::General(c.hookItemDetail.size));
      SetRow(itemForFishText.get(), "FOR_FISH_WEIGHT", range(c.hookItemDetail.fishWeightRange));
      break;
    case ItemType::Groundbait: {
      // Groundbait on the set is compared with what the feeder takes, and a pack in the inventory
      // with its capacity: 0.5 left of 2 shows a shortfall of 1.50.
      float full = isEquipedItem ? EquipmentItem::SelectedSetFeederWeight(currentGamePanel.get())
                                 : c.groundbaitItemDetail.capacity;
      SetRow(itemWeightText.get(), "WEIGHT", weight(item.amount) + DifferenceText(item.amount, full));
      SetRow(itemForFishText.get(), "FOR_FISH_WEIGHT", range(c.groundbaitItemDetail.fishWeightRange));
      break;
    }
    case ItemType::FishNet:
      SetRow(itemWeightText.get(), "CAPACITY", weight(c.fishNetItemDetail.weight));
      SetRow(itemLenghtText.get(), "LENGTH", hub->ConvertLenghtWithUnitByCm(c.fishNetItemDetail.lenght, "F0"));
      break;
    case ItemType::Slingshot:
      SetRow(itemStrenghtText.get(), "SHOT_RANGE", hub->ConvertDistanceWithUnit(c.slingshotItemDetail.power, "F2"));
      break;
    case ItemType::FishFinder:
      SetRow(itemForFishText.get(), "FOR_FISH_WEIGHT", range(c.fishFinderItemDetail.fishWeightRange));
      break;
    default: break;
  }
}

// The flag lets the closing start only once and also makes DeleteItem refuse a press during the
// animation. With a "Close" parameter the object outlives this call and goes through the "Destroy"
// handler; without one it is destroyed here.
void EquipmentItemDetail::Close() {
  if (closing_) return;
  closing_ = true;
  engine::anim::Animator* a = animator.get();
  if (a && a->HasParameter("Close")) {
    a->SetTrigger("Close");
    return;
  }
  engine::Destroy(gameObject());
}

void EquipmentItemDetail::DeleteItem() {
  // This copy keeps the item alive through the steps below, whatever other holders let go of it.
  auto item = itemSlot;
  GamePanel* panel = currentGamePanel.get();
  PlayerDataManager* records = PlayerDataManager::instance();
  if (!item || !records || closing_) return;
  auto* angler = panel ? panel->playerManager.get() : nullptr;
  // An open accessory window decides two things: whether the world is searched for the item, and
  // which of the panel's lists are rebuilt at the end.
  bool accessoryWindow = panel && panel->currentAccessoryItemSelect.get();
  // The world lets go of the item first, each object through its own removal, so nothing is left
  // holding an item that is no longer owned.
  if (accessoryWindow && angler) {
    if (auto* placed = angler->gameObject()->GetComponent<AccessoryPlacementLink>()) placed->DestroyAccessoryObject(item);
    // Matching by pointer means that another fish finder, slingshot or groundbait in use stays
    // untouched when a similar one is deleted.
    if (angler->assignFishFinder.get() && angler->assignFishFinder->playerItem == item) angler->DestroyFishFinder();
    if (angler->assignSlingshot.get() && angler->assignSlingshot->playerItem == item) angler->DestroySlingshot();
    if (angler->assignGroundbait.get() && angler->assignGroundbait->playerItem == item) angler->DestroyGroundbait();
  }
  // An item on the set is cleared by resetting its slot, which stays part of the set; an inventory
  // item is deleted from the records. If the set or the slot is not found, nothing is reset.
  if (isEquipedItem) {
    auto set = SelectedSet();
    if (auto slot = set ? set->GetPlayerItemInSetByType(item->itemType) : nullptr) slot->ResetItem();
  } else {
    records->DeleteItemEquipment(*item);
  }
  // The refresh follows the removal, because lists rebuilt earlier would still contain the item.
  if (panel) {
    if (accessoryWindow) {
      panel->RefreshAccessorySelectItems();
    } else {
      panel->RefreshSetItemsButtons(-1);
      panel->ShowSetItemsButtons();
      panel->RefreshEquipmentSelectItems();
    }
  }
  Close();
}

// Nothing is repaired here: the method only notes what is to be repaired, and fixType tells which
// of the two target fields holds it.
void EquipmentItemDetail::FixItem() {
  PlayerDataManager* records = PlayerDataManager::instance();
  GameManager* hub = GameManager::Instance();
  if (!itemSlot || !records || !hub) return;
  // A signalizer never goes through the set, even when marked as equipped. It takes the inventory
  // branch, as does an equipped item whose set or slot cannot be found.
  auto set = isEquipedItem && itemSlot->itemType != ItemType::Signalizer ? SelectedSet() : nullptr;
  if (auto slot = set ? set->GetPlayerItemInSetByType(itemSlot->itemType) : nullptr) {
    records->fixType = FixType::OnSelectedSetItem;
    records->setItemToFix = slot;
  } else {
    records->fixType = FixType::OnSelectedInventoryItem;
    records->inventoryItemToFix = itemSlot;
  }
  // The target is stored before the load so that it is already in the records when the new scene
  // starts.
  hub->LoadScene("Fix");
}
