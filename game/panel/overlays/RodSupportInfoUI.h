#pragma once
// The widget over a placed rod support while the accessory window shows rod supports: its condition and
// the button that takes it up, with its rods and alarms.
#include "game/panel/overlays/AccessoryInfoUI.h"

class RodPod;

class RodSupportInfoUI : public AccessoryInfoUI {
 public:
  ENGINE_TYPE_NAME("RodSupportInfoUI")

  engine::Ref<RodPod> currentSupport;

  void UnUse() override;

 protected:
  engine::Transform* Target() const override;
};
