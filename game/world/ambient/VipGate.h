#pragma once
// A gate that stands open for VIP accounts: every physics step its animator's "isOpen" follows the
// profile's VIP mark, and the gate's animation opens or closes the way.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/RefField.h"

class VipGate : public engine::Component {
 public:
  ENGINE_TYPE_NAME("VipGate")
  void Start() override;
  void FixedUpdate() override;

  engine::Ref<engine::anim::Animator> animator;
};
