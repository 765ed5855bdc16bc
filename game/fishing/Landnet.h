#pragma once
// The landing net that the angler dips during a landing. Its authored hide animation fires `HideEvent`:
// the fishing controller puts the fish in the hand, the net leaves the hand, falls and is gone 5 s later.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/RefField.h"
#include "engine/physics/Rigidbody.h"

namespace Ostrel::player {
class PlayerFishingManager;
}

class Landnet : public engine::Component {
 public:
  ENGINE_TYPE_NAME("Landnet")
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

  engine::Ref<engine::anim::Animator> animator;
  engine::Ref<engine::Transform> landNetFishContainer;
  engine::Ref<Ostrel::player::PlayerFishingManager> fishingManager;
  engine::Ref<engine::Rigidbody> rigidbody;

  void HideEvent();
  void Destroy();

  static constexpr float kLifetimeAfterHide = 5.0f;
};
