/*
 * Ties the shared accessory widget to a placed bite alarm. Outside a tutorial the remove button
 * takes the alarm off first and refreshes the item list after it.
 */
#include "game/panel/overlays/SignalizerInfoUI.h"

#include "engine/core/GameObject.h"
#include "game/fishing/accessories/Signalizer.h"
#include "game/panel/GamePanel.h"

engine::Transform* SignalizerInfoUI::Target() const {
  Signalizer* alarm = currentSignalizer.get();
  return alarm ? alarm->transform() : nullptr;
}

void SignalizerInfoUI::UnUse() {
  if (GamePanel::TutorialRuns()) return;
  PlayRemoveSound();
  if (Signalizer* alarm = currentSignalizer.get()) alarm->DestroySignalizer();
  // The list shows the alarm as free at once.
  if (GamePanel* panel = gamePanel.get()) panel->RefreshEquipmentSelectItems();
}
