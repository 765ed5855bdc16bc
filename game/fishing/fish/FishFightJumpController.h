#pragma once
// The leap of a fighting fish: an effect object whose animation (one of four) carries the fish out of the
// water and back by its `container` point, with splashes where the animation calls for them.
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/RefField.h"

class FishController;

class FishFightJumpController : public engine::Component {
 public:
  ENGINE_TYPE_NAME("FishFightJumpController")
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

  engine::Ref<engine::anim::Animator> animator;
  engine::Ref<engine::Transform> container;
  engine::Ref<FishController> currentFish;

  void Setup(FishController* fish);
  void Release();
  // Called by the jump animation.
  void AddSplash();
  // The splash's size for a fish of that weight: a draw in [0.02, weight x 0.2], kept within [0.02, 0.3].
  static float SplashScale(float fishWeight);
};
