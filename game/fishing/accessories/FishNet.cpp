/*
 * Decides each frame whether the net stays on the bank, whether the angler has it at hand and
 * whether its widget shows. Update checks ownership first, then reach, and passes the outcome
 * through ShowNetInfo or HideNetInfo, which both end in TellCatchPanel. A fish that swims in
 * arrives through the link methods instead, and its wear can end in RemoveFromBank, the same exit
 * Update takes when the item is lost. The removed_ flag makes that exit run once and stops later
 * updates.
 */
#include "game/fishing/accessories/FishNet.h"

#include "engine/core/EngineAccess.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "game/fishing/PlayerManager.h"
#include "game/fishing/accessories/AccessoryDropItem.h"
#include "game/fishing/accessories/AccessoryObjects.h"
#include "game/fishing/accessories/PlayerAccessoryManager.h"
#include "game/panel/FishInfoPanel.h"
#include "game/panel/FishNetInfoUI.h"
#include "game/panel/GamePanel.h"

using engine::Vector3;
using Mode = Ostrel::player::PlayerManager::PlayerMode;

void FishNet::Start() {
  if (!accessoryDropItem.get()) accessoryDropItem = gameObject()->GetComponent<AccessoryDropItem>();
  if (!gamePanel.get()) gamePanel = engine::FindObjectOfType<GamePanel>();
}

std::shared_ptr<PlayerDataManager::PlayerItem> FishNet::GetPlayerItem() const {
  AccessoryDropItem* marker = accessoryDropItem.get();
  return marker ? marker->playerItem : nullptr;
}

// The direction to the net keeps its height and is not normalised here, unlike the rod support's
// test, which flattens it. With the angler at (0, 1, 0) and the net at (2, 0, 2), the horizontal
// distance is about 2.83, within 3, and the facing test gets (2, -1, 2).
bool FishNet::InReach(bool modeAllows, Vector3 anglerPosition, Vector3 anglerForward, Vector3 netPosition,
                      Vector3 netForward) {
  if (!modeAllows || !AccessoryDropItem::IsWithinHorizontally(anglerPosition, netPosition, kReach)) return false;
  return AccessoryDropItem::IsFacing(anglerForward, netForward, netPosition - anglerPosition);
}

bool FishNet::AnglerInReach() const {
  AccessoryDropItem* marker = accessoryDropItem.get();
  engine::Transform* character = marker ? marker->characterTransform.get() : nullptr;
  auto* angler = character ? character->gameObject()->GetComponent<Ostrel::player::PlayerManager>() : nullptr;
  if (!angler) return false;
  // A net still under the finger is not on the bank yet.
  auto* placement = angler->gameObject()->GetComponent<Ostrel::player::PlayerAccessoryManager>();
  // Both tests are needed: a net on its first drag is not in the placed list, while one picked up
  // again stays in the list and is only told apart by being the held one.
  if (!placement || placement->CheckIsAccessoryInList(marker->playerItem) != marker ||
      placement->currentHeldAccessory.get() == marker)
    return false;
  const Mode mode = angler->playerMode;
  const bool modeAllows = mode == Mode::Idle || mode == Mode::Moving || mode == Mode::FishHeld || mode == Mode::PutFishToNet;
  return InReach(modeAllows, character->position(), character->forward(), transform()->position(), transform()->forward());
}

void FishNet::Update() {
  if (removed_) return;
  // Deleted, sold off or reloaded away, the item no longer takes fish: neither does its net.
  if (!AccessoryDropItem::IsOwned(GetPlayerItem())) {
    RemoveFromBank();
    return;
  }
  if (AnglerInReach()) {
    ShowNetInfo(true);
    return;
  }
  GamePanel* panel = gamePanel.get();
  auto shown = panel ? panel->GetCurrentAccessoryItemSelectType() : std::nullopt;
  // With nets selected in the accessory window the widget shows from any distance, but the catch
  // panel gets no offer, since the angler is not in reach.
  if (shown && *shown == StoreManager::ItemType::FishNet) ShowNetInfo(false);
  else HideNetInfo();
}

void FishNet::TellCatchPanel(bool atHand) {
  GamePanel* panel = gamePanel.get();
  FishInfoPanel* catchPanel = panel ? panel->GetCurrentFishPanel() : nullptr;
  // Recorded before the panel test, so IsAtHand answers even when there is no catch panel to tell.
  atHand_ = atHand;
  if (!catchPanel) return;
  auto item = GetPlayerItem();
  if (atHand) {
    catchPanel->IsFishNet(item, transform());
    return;
  }
  // Another net at hand keeps its offer: only this net's own is withdrawn.
  if (catchPanel->currentFishNet && catchPanel->currentFishNet == item) catchPanel->IsFishNet(nullptr, nullptr);
}

void FishNet::ShowNetInfo(bool atHand) {
  GamePanel* panel = gamePanel.get();
  // This runs every frame in reach, so a widget is made only when none is left from an earlier
  // frame.
  if (!currentFishNetInfoUI.get() && panel) {
    // It places itself over the net every frame.
    if (auto* widget = accessories::MakeUnder<FishNetInfoUI>(panel->fishNetInfoTemplate.Get(), panel->transform())) {
      widget->playerItem = GetPlayerItem();
      widget->currentFishNet = this;
      widget->gamePanel = panel;
      currentFishNetInfoUI = widget;
    }
  }
  TellCatchPanel(atHand);
}

void FishNet::HideNetInfo() {
  accessories::DestroyObjectOf(currentFishNetInfoUI);
  TellCatchPanel(false);
}

void FishNet::RefreshNetInfo() {
  if (FishNetInfoUI* widget = currentFishNetInfoUI.get()) widget->Refresh();
}

void FishNet::SubConditionAndDestroy(float fishWeight) {
  auto item = GetPlayerItem();
  PlayerDataManager* records = PlayerDataManager::instance();
  if (!item || !records) return;
  GamePanel* panel = gamePanel.get();
  // Wear grows with weight: a fish of 10 costs between 0.01 and 0.05 of condition. A true result
  // means the item broke; false means it only wore.
  if (!records->SubConditionAndDestroyInventoryItem(*item, engine::Random::Range(0.001f, 0.005f) * fishWeight)) {
    if (panel) panel->PlayOneShot(GameSounds::Clips::FishPutToNet, 0.5f);
    return;
  }
  // Worn out, the item has left the inventory with the fish it held.
  if (panel) {
    panel->ShowMessageDestroy("FISHNET_DESTROYED");
    panel->PlayOneShot(GameSounds::Clips::DamageAccessory, 1);
  }
  RemoveFromBank();
}

void FishNet::RemoveFromBank() {
  if (removed_) return;
  // Set before anything is torn down, so a second call during the removal returns at once.
  removed_ = true;
  HideNetInfo();
  auto item = GetPlayerItem();
  auto* placement = engine::FindObjectOfType<Ostrel::player::PlayerAccessoryManager>();
  if (placement && item) placement->DestroyAccessoryObject(item);
  // The placement manager has usually destroyed the object already; this covers a net it does not
  // list or a scene without that manager.
  if (!gameObject()->isDestroying()) engine::Destroy(gameObject());
}

// The placement manager can destroy the object without going through RemoveFromBank. The widget
// hangs under the panel, not under the net, so it has to be taken down here.
void FishNet::OnDestroy() { HideNetInfo(); }
