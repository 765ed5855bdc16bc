/*
 * Shows one item's repair price and carries out the payment. Setup or SetupInventoryItem fills the
 * dialog and stores both costs; a coin button leads to Pay, which finds the item again through the
 * records, checks that it can still be repaired, compares cost and balance, takes the coins and
 * calls Repair. Repair restores the condition and refreshes the panel. The flags closing_ and
 * fixed_ stop further payments once the dialog is on its way out. Removal goes through an
 * animation where the animator has the matching parameter, and is immediate otherwise.
 */
#include "game/panel/repair/ItemDamageMessage.h"

#include <algorithm>
#include <cmath>

#include "engine/core/EngineAccess.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/SpriteRegistry.h"
#include "game/core/GameItem.h"
#include "game/core/PlayerData.h"
#include "game/panel/GamePanel.h"
#include "game/panel/SoundsManagerUI.h"
#include "game/panel/equipment/AccessoryItemSelect.h"
#include "game/panel/equipment/EquipmentItemDetail.h"
#include "game/panel/equipment/EquipmentItemSelect.h"

using engine::Field;
using ItemType = StoreManager::ItemType;

void ItemDamageMessage::Visit(engine::FieldVisitor& v) {
  Field(v, "animator", animator);
  Field(v, "labelText", labelText);
  Field(v, "itemNameText", itemNameText);
  Field(v, "itemImage", itemImage);
  Field(v, "silverCoinsCostText", silverCoinsCostText);
  Field(v, "goldCoinsCostText", goldCoinsCostText);
}

void ItemDamageMessage::Awake() {
  RegisterHandler("FixForSilverCoins", [this] { FixForSilverCoins(); });
  RegisterHandler("FixForGoldCoins", [this] { FixForGoldCoins(); });
  RegisterHandler("Close", [this] { Close(); });
  // Close and Repair leave the object alive when they start an animation; this message then
  // removes it.
  RegisterHandler("Destroy", [this] { engine::Destroy(gameObject()); });
  // A reference that was already filled in wins; the object's own animator is only the fallback.
  if (!animator) animator = gameObject()->GetComponent<engine::anim::Animator>();
}

void ItemDamageMessage::Start() {
  gamePanel = engine::FindObjectOfType<GamePanel>();
  soundsManagerUI = engine::FindObjectOfType<SoundsManagerUI>();
}

// A price of 1000 at condition 0.25 gives 1000 * 0.75 * 0.8 = 600 silver and 6 gold. A price of 50
// at 0.5 gives 20 silver; its hundredth rounds to 0, so the floor makes it 1 gold.
ItemDamageMessage::Costs ItemDamageMessage::RepairCosts(float priceSilver, float condition) {
  Costs c;
  float cents = priceSilver * (1 - condition) * 0.8f * 100;
  c.silver = std::nearbyint(cents) / 100;  // the default rounding mode: halves to the even neighbour
  c.gold = std::max(1.0f, std::nearbyint(c.silver * 0.01f));
  return c;
}

void ItemDamageMessage::ShowItem(const PlayerDataManager::PlayerItem& item, const std::string& name) {
  auto catalog = item.GetGameItem();
  if (engine::ui::Image* icon = itemImage.get()) {
    auto* sprites = engine::ui::SpriteRegistry::current();
    // The item's own icon is used only if the sprite registry has it; otherwise the picture of its
    // kind under "Items/" stands in.
    bool own = catalog && !catalog->icon.empty() && sprites && sprites->Has(catalog->icon);
    icon->SetSprite(own ? catalog->icon : "Items/" + std::string(StoreManager::ItemTypeName(item.itemType)));
  }
  if (engine::ui::Text* text = itemNameText.get()) text->SetText(name);
  Costs costs = RepairCosts(catalog ? catalog->priceSilver : 0, item.condition);
  // Pay charges these stored values, so the player pays the price that was shown even if the
  // condition changes while the dialog is open.
  silverCost = costs.silver;
  goldCost = costs.gold;
  if (engine::ui::Text* text = silverCoinsCostText.get()) text->SetText(GameManager::FormatNumber(silverCost, "F2"));
  if (engine::ui::Text* text = goldCoinsCostText.get()) text->SetText(GameManager::FormatNumber(goldCost, "F2"));
}

void ItemDamageMessage::Setup(const std::shared_ptr<PlayerDataManager::PlayerItem>& item) {
  if (!item) return;
  currentItem = item;
  if (engine::ui::Text* label = labelText.get()) {
    // Only a condition of exactly 0 counts as broken. A broken item that is neither reel nor rod
    // leaves the label's text untouched.
    if (item->condition != 0) label->SetText(GameManager::GetTranslateText("FIX"));
    else if (item->itemType == ItemType::Reel) label->SetText(GameManager::GetTranslateText("REEL_DAMAGE"));
    else if (item->itemType == ItemType::Rod) label->SetText(GameManager::GetTranslateText("ROD_DAMAGE"));
  }
  ShowItem(*item, item->name);
}

// Unlike Setup, this does not fill currentItem: ItemToFix takes an inventory item straight from
// the records. The catalogue name is preferred, with the item's own name as fallback.
void ItemDamageMessage::SetupInventoryItem(const std::shared_ptr<PlayerDataManager::PlayerItem>& inventorySlot) {
  if (!inventorySlot) return;
  if (engine::ui::Text* label = labelText.get()) label->SetText(GameManager::GetTranslateText("FIX"));
  auto catalog = inventorySlot->GetGameItem();
  ShowItem(*inventorySlot, catalog ? catalog->name : inventorySlot->name);
}

std::shared_ptr<PlayerDataManager::PlayerItem> ItemDamageMessage::ItemToFix() const {
  PlayerDataManager* records = PlayerDataManager::instance();
  if (!records) return nullptr;
  return records->fixType == FixType::OnSelectedInventoryItem ? records->inventoryItemToFix : currentItem;
}

// Ownership is judged by identity, not by equal contents: the very same object must be in the
// inventory or in a set. A fully repaired item, at condition 1, is refused before any search.
bool ItemDamageMessage::CanBeFixed(const PlayerDataManager& records,
                                   const std::shared_ptr<PlayerDataManager::PlayerItem>& item) {
  if (!item || item->IsNull() || !(item->condition < 1)) return false;
  for (auto& owned : records.playerItems)
    if (owned == item) return true;
  for (auto& set : records.playerSets)
    if (set)
      for (ItemType kind : {ItemType::Rod, ItemType::Reel, ItemType::Line, ItemType::Float, ItemType::Feeder,
                            ItemType::Weight, ItemType::Hook, ItemType::Bait, ItemType::Lure, ItemType::Groundbait})
        if (set->GetPlayerItemInSetByType(kind) == item) return true;
  return false;
}

void ItemDamageMessage::FixForSilverCoins() { Pay(GameManager::CoinsType::Silver); }
void ItemDamageMessage::FixForGoldCoins() { Pay(GameManager::CoinsType::Gold); }

// The checks run before any coins move. Both buttons end here, and the item is looked up at the
// press, because it may have changed since the dialog opened.
void ItemDamageMessage::Pay(GameManager::CoinsType coins) {
  PlayerDataManager* records = PlayerDataManager::instance();
  GameManager* hub = GameManager::Instance();
  auto profile = records ? records->GetPlayerData() : nullptr;
  if (!records || !hub || !profile || closing_ || fixed_) return;
  auto item = ItemToFix();
  // Sold, deleted, thrown away with a broken line or already repaired meanwhile: there is nothing left to
  // pay for.
  if (!CanBeFixed(*records, item)) {
    engine::Log::Info("the item of this repair is no longer owned or no longer worn; nothing is paid");
    Close();
    return;
  }
  const bool silver = coins == GameManager::CoinsType::Silver;
  const float cost = silver ? silverCost : goldCost;
  const float balance = silver ? profile->playerSilverCoins : profile->playerGoldCoins;
  // A balance equal to the cost is enough. With too little, the offer popup appears and the dialog
  // stays open, so the player can press again afterwards.
  if (cost > balance) {
    if (silver) {
      hub->ShowOfferCoinsSilverPopup();
      engine::Log::Dev("Za mało silver coinsów");
    } else {
      hub->ShowOfferCoinsGoldPopup();
      engine::Log::Dev("Za mało gold coinsów");
    }
    return;
  }
  engine::ui::Text* price = silver ? silverCoinsCostText.get() : goldCoinsCostText.get();
  // The search up through the parents can end at the dialog's own animator, which is excluded:
  // "Buy" is meant for a button's animator only.
  if (auto* buttonAnimator = price ? price->gameObject()->GetComponentInParent<engine::anim::Animator>() : nullptr;
      buttonAnimator && buttonAnimator != animator.get() && buttonAnimator->HasParameter("Buy"))
    buttonAnimator->SetTrigger("Buy");
  // The cost is passed as a negative amount, which makes this a withdrawal.
  profile->AddSubPlayerCoins(coins, -cost);
  Repair(item);
}

void ItemDamageMessage::Repair(const std::shared_ptr<PlayerDataManager::PlayerItem>& item) {
  PlayerDataManager* records = PlayerDataManager::instance();
  // Set before anything else, so that a second press during the closing animation is turned away
  // by Pay.
  fixed_ = true;
  // The item is shared with the records, so this write repairs the player's actual item, not a
  // copy held by the dialog.
  item->condition = 1;
  // An item that broke in the set needs only the set's condition bars redrawn; one chosen from a
  // window also needs the open lists and cards updated.
  if (records && records->fixType == FixType::OnDamagedInSet) {
    if (GamePanel* panel = gamePanel.get()) panel->RefreshSetItemsConditionProgress();
  } else {
    if (GamePanel* panel = gamePanel.get()) panel->RefreshSetItemsConditionProgress();
    RefreshWindows(item);
  }
  // Without a "Fixed" animation nothing would send the later removal, so the dialog is destroyed
  // directly.
  if (engine::anim::Animator* a = animator.get(); a && a->HasParameter("Fixed")) a->SetTrigger("Fixed");
  else engine::Destroy(gameObject());
  if (SoundsManagerUI* sounds = soundsManagerUI.get()) sounds->PlayOneShot(GameSounds::Clips::ItemFixed, 0.2f);
}

void ItemDamageMessage::RefreshWindows(const std::shared_ptr<PlayerDataManager::PlayerItem>& item) {
  GamePanel* panel = gamePanel.get();
  if (!panel) return;
  panel->RefreshEquipmentSelectItems();
  // An open card shows the item again; a card of another item keeps what it had.
  auto refresh = [&](EquipmentItemDetail* detail) {
    // The card is matched by object identity, so another item of the same kind does not count.
    if (detail && detail->itemSlot == item) detail->SetupItem();
  };
  if (engine::GameObject* g = panel->currentEquipmentItemSelect.get())
    if (auto* window = g->GetComponent<EquipmentItemSelect>()) refresh(window->currentItemDetailWindow.get());
  if (engine::GameObject* g = panel->currentAccessoryItemSelect.get())
    if (auto* window = g->GetComponent<AccessoryItemSelect>()) refresh(window->currentItemDetailWindow.get());
}

// Further calls return at once, so the animation is triggered only once. The flag also blocks Pay
// while the dialog is still visible.
void ItemDamageMessage::Close() {
  if (closing_) return;
  closing_ = true;
  if (engine::anim::Animator* a = animator.get(); a && a->HasParameter("Close")) {
    a->SetTrigger("Close");
    return;
  }
  engine::Destroy(gameObject());
}
