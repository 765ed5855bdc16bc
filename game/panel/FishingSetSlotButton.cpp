/*
 * Draws one tackle slot of the selected fishing set and passes its taps on to the panel. ShowItem
 * puts the slot back to its empty look and fetches the item from the angler's selected set into
 * currentSetItem; SetupItem then picks by kind what fills the bar and the amount text. Update
 * redraws when the selected set changes, OnEnable when the slot is switched on. The panel reads
 * currentSetItem to work out rod and reel strain, wears its condition down and calls
 * RefreshConditionProgress to show the loss.
 */
#include "game/panel/FishingSetSlotButton.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Format.h"
#include "engine/ui/SpriteRegistry.h"
#include "game/core/GameItem.h"
#include "game/core/GameManager.h"
#include "game/panel/ConditionBar.h"
#include "game/panel/GamePanel.h"
#include "game/panel/PanelLinks.h"

using engine::Field;
using ItemType = StoreManager::ItemType;
using Ostrel::player::PlayerManager;

namespace {

void SetShown(engine::GameObject* g, bool shown) {
  if (g && g->activeSelf() != shown) g->SetActive(shown);
}

void SetShown(engine::Component* c, bool shown) {
  if (c) SetShown(c->gameObject(), shown);
}

// The item's own picture, or its kind's where the picture table has none for it.
std::string IconOf(const GameItem& item) {
  auto* sprites = engine::ui::SpriteRegistry::current();
  if (!item.icon.empty() && sprites && sprites->Has(item.icon)) return item.icon;
  return "Items/" + std::string(StoreManager::ItemTypeName(item.itemType));
}

}  // namespace

// The animator, currentViewSet and currentSetItem are not listed: Awake fetches the first, and the
// other two follow the angler's selection at run time.
void FishingSetSlotButton::Visit(engine::FieldVisitor& v) {
  Field(v, "itemEmptyImage", itemEmptyImage);
  Field(v, "itemIconImage", itemIconImage);
  Field(v, "progressConditionImage", progressConditionImage);
  Field(v, "progressConditionColors", progressConditionColors);
  Field(v, "amountText", amountText);
  Field(v, "UnEquipButton", UnEquipButton);
  Field(v, "itemType", itemType);
  Field(v, "playerManager", playerManager);
  Field(v, "gamePanel", gamePanel);
}

void FishingSetSlotButton::Awake() {
  RegisterHandler("SelectItem", [this] { SelectItem(); });
  RegisterHandler("Unequip", [this] { Unequip(); });
  // Before the first showing, so that a slot shown for the first time keeps the bar it is shown with.
  animator = gameObject()->GetComponent<engine::anim::Animator>();
  SetShown(UnEquipButton.get(), false);
  SetShown(progressConditionImage.get(), false);
  if (!gamePanel) gamePanel = gameObject()->GetComponentInParent<GamePanel>();
}

void FishingSetSlotButton::OnEnable() { ShowItem(); }

// The panel finds the angler when it starts, after the buttons were made.
PlayerManager* FishingSetSlotButton::Angler() {
  // The result is kept in the field, and SetupItem reads that field directly for groundbait, so
  // ShowItem has to come through here first.
  if (!playerManager && gamePanel) playerManager = gamePanel->playerManager.get();
  return playerManager.get();
}

void FishingSetSlotButton::Update() {
  PlayerManager* angler = Angler();
  // currentViewSet starts as None, so nothing is redrawn until a set is picked; after that, one
  // change of set gives one redraw.
  if (!angler || angler->currentSelectedSet == currentViewSet) return;
  currentViewSet = angler->currentSelectedSet;
  ShowItem();
}

void FishingSetSlotButton::ShowItem() {
  // Everything goes back to the empty look first, so both early returns below leave no icon, bar
  // or amount of the former item behind.
  SetShown(itemEmptyImage.get(), true);
  SetShown(itemIconImage.get(), false);
  SetShown(progressConditionImage.get(), false);
  SetShown(amountText.get(), false);
  PlayerManager* angler = Angler();
  auto set = angler ? angler->GetSelectedSet() : nullptr;
  if (!set) return;
  currentSetItem = set->GetPlayerItemInSetByType(itemType);
  if (!currentSetItem || currentSetItem->IsNull()) {
    SetupItem();
    return;
  }
  if (engine::ui::Image* icon = itemIconImage.get()) {
    auto catalog = currentSetItem->GetGameItem();
    icon->SetSprite(catalog ? IconOf(*catalog) : "Items/" + std::string(StoreManager::ItemTypeName(itemType)));
    SetShown(icon, true);
    SetShown(itemEmptyImage.get(), false);
  }
  SetupItem();
}

void FishingSetSlotButton::ShowAmount(const std::string& text) {
  engine::ui::Text* amount = amountText.get();
  if (!amount) return;
  amount->SetText(text);
  SetShown(amount, true);
}

void FishingSetSlotButton::SetupItem() {
  if (!currentSetItem || currentSetItem->IsNull()) {
    SetShown(UnEquipButton.get(), false);
    return;
  }
  GameManager* hub = GameManager::Instance();
  auto catalog = currentSetItem->GetGameItem();
  if (!hub || !catalog) return;
  switch (itemType) {
    case ItemType::Rod:
      SetCondition(currentSetItem->condition);
      ShowAmount(hub->ConvertWeight(catalog->rodItemDetail.strength, "F1"));
      break;
    case ItemType::Reel:
      SetCondition(currentSetItem->condition);
      ShowAmount(hub->ConvertWeight(catalog->reelItemDetail.strength, "F1"));
      break;
    case ItemType::Line: {
      float spool = catalog->lineItemDetail.lenght;
      // A line's bar shows length, not wear: 75 on the item against 150 in the catalogue gives
      // 0.5. A catalogue length of 0 gives 0 instead of a division by zero.
      SetCondition(spool > 0 ? currentSetItem->lenght / spool : 0);
      ShowAmount(hub->ConvertLenghtWithUnitByMeter(currentSetItem->lenght, "F1"));
      break;
    }
    case ItemType::Float:
      SetCondition(currentSetItem->condition);
      ShowAmount(hub->ConvertWeightToGram(catalog->floatItemDetail.weight, "F0"));
      break;
    case ItemType::Feeder:
      SetCondition(currentSetItem->condition);
      ShowAmount(hub->ConvertWeightToGram(catalog->feederItemDetail.weight, "F1"));
      break;
    case ItemType::Weight:
      SetCondition(currentSetItem->condition);
      ShowAmount(hub->ConvertWeightToGram(catalog->weightItemDetail.weight, "F0"));
      break;
    case ItemType::Hook:
      SetCondition(currentSetItem->condition);
      ShowAmount("#" + engine::Format::General(catalog->hookItemDetail.size));
      break;
    case ItemType::Groundbait: {
      // The bag's share of what the set's feeder takes; without a feeder there is nothing to fill.
      PlayerManager* angler = playerManager.get();
      auto set = angler ? angler->GetSelectedSet() : nullptr;
      auto feeder = set ? set->setFeeder->GetGameItem() : nullptr;
      float takes = feeder ? feeder->feederItemDetail.weight : 0;
      // An amount of 30 with a feeder that takes 60 gives 0.5. The ratio is not capped here, so an
      // amount of 90 passes on 1.5.
      SetCondition(takes > 0 ? currentSetItem->amount / takes : 0);
      ShowAmount(hub->ConvertWeightToGram(currentSetItem->amount, "F0"));
      break;
    }
    case ItemType::Bait:
    case ItemType::Lure:
      // These two kinds have no amount to show; the text stays hidden as ShowItem left it.
      SetCondition(currentSetItem->condition);
      break;
    default: break;
  }
}

void FishingSetSlotButton::SetCondition(float condition) {
  engine::ui::Image* bar = progressConditionImage.get();
  if (!bar) return;
  // ShowItem hides the bar on each redraw, so this brings it back; kinds that set no condition go
  // without one.
  SetShown(bar, true);
  ConditionBar::Show(bar, condition, progressConditionColors);
}

void FishingSetSlotButton::RefreshConditionProgress() {
  if (currentSetItem) SetCondition(currentSetItem->condition);
}

void FishingSetSlotButton::ShowHideUnEquipButton(bool value) {
  // A request to show the button is refused while the slot is empty, as there would be nothing to
  // take off.
  SetShown(UnEquipButton.get(), value && currentSetItem && !currentSetItem->IsNull());
}

void FishingSetSlotButton::SignalizeInValidItemOrNull() {
  if (currentSetItem && animator.get()) animator->SetTrigger("isInValid");
}

void FishingSetSlotButton::SelectItem() {
  if (GamePanel::TutorialRuns())
    if (PanelTutorialGates* gates = GamePanel::TutorialGatesOf(); gates && gates->CheckIsBlockedSelectCategorySetItem(itemType))
      return;
  if (GamePanel* panel = gamePanel.get()) panel->OpenEquipmentSelectWindow(itemType);
}

void FishingSetSlotButton::Unequip() {
  if (GamePanel::TutorialRuns()) return;
  PlayerManager* angler = playerManager.get();
  PlayerDataManager* records = PlayerDataManager::instance();
  GamePanel* panel = gamePanel.get();
  if (!angler || !records || !panel || angler->currentSelectedSet == PlayerManager::PlayerFishingSets::None) return;
  // The records count sets from 0 and PlayerFishingSets from 1, so value 3 here means index 2
  // there.
  records->UnequipItemFromSet(itemType, static_cast<int>(angler->currentSelectedSet) - 1);
  // The record has to change first, because the redraw reads it. -1 matches no kind, so no unequip
  // button comes up. ShowSetItemsButtons then hides the slots that depended on the removed item,
  // such as the reel's once the rod is gone.
  panel->RefreshSetItemsButtons(-1);
  panel->ShowSetItemsButtons();
  panel->RefreshEquipmentSelectItems();
  SetShown(UnEquipButton.get(), false);
  panel->PlayOneShot(GameSounds::Clips::DropItemToEquipment, 0.2f);
}
