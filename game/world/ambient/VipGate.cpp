/*
 * Copies the profile's VIP mark to the gate's animator every physics step, so a change takes
 * effect while the location runs; without a profile the gate is closed.
 */
#include "game/world/ambient/VipGate.h"

#include "engine/core/GameObject.h"
#include "game/core/PlayerData.h"
#include "game/core/PlayerDataManager.h"

void VipGate::Start() { animator = gameObject()->GetComponent<engine::anim::Animator>(); }

void VipGate::FixedUpdate() {
  engine::anim::Animator* a = animator.get();
  if (!a) return;
  PlayerDataManager* records = PlayerDataManager::instance();
  PlayerData* profile = records ? records->GetPlayerData().get() : nullptr;
  a->SetBool("isOpen", profile && profile->isVipAccount);
}
