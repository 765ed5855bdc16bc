#pragma once
// The widget over a placed bite alarm while the angler stands at its support and the accessory window
// shows bite alarms: its condition and the button that takes it off.
#include "game/panel/overlays/AccessoryInfoUI.h"

class Signalizer;

class SignalizerInfoUI : public AccessoryInfoUI {
 public:
  ENGINE_TYPE_NAME("SignalizerInfoUI")

  engine::Ref<Signalizer> currentSignalizer;

  void UnUse() override;

 protected:
  engine::Transform* Target() const override;
};
