/*
 * Ties the shared accessory widget to a placed rod support. The remove button does nothing while a
 * tutorial runs; otherwise it sounds and has the support destroy itself.
 */
#include "game/panel/overlays/RodSupportInfoUI.h"

#include "engine/core/GameObject.h"
#include "game/fishing/accessories/RodPod.h"
#include "game/panel/GamePanel.h"

engine::Transform* RodSupportInfoUI::Target() const {
  RodPod* support = currentSupport.get();
  return support ? support->transform() : nullptr;
}

void RodSupportInfoUI::UnUse() {
  if (GamePanel::TutorialRuns()) return;
  PlayRemoveSound();
  if (GamePanel* panel = gamePanel.get()) panel->RefreshEquipmentSelectItems();
  if (RodPod* support = currentSupport.get()) support->DestroyRodSupport();
}
