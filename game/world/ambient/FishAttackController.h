#pragma once
// Predators striking at the surface around the camera: every 1 or 2 s of game time an attack is staged on
// open water 10 to 30 m from the camera where the water is deeper than 1 m. The attack's animation throws up
// a big splash and three small ones as the small fish flee, then removes the attack; an attack whose
// animation never gets there is removed after its lifetime.
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/RefField.h"
#include "engine/core/Template.h"
#include "engine/math/Vector.h"

class FishAttackFx;

class FishAttackController : public engine::Component {
 public:
  static constexpr float kMinDepth = 1.0f;
  static constexpr float kNearDistance = 15.0f;  // closer attacks are always of type 2

  ENGINE_TYPE_NAME("FishAttackController")
  void Visit(engine::FieldVisitor& v) override;
  void Update() override;

  engine::TemplateRef fishAttackTemplate;
  float timer = 0;

  // One try at an attack around the main camera; the attack made, or nothing.
  FishAttackFx* GenerateFishAttack();
  // The attack at a point of the surface (y = 0) seen from `camera`: nothing over land or water of 1 m or
  // less.
  FishAttackFx* GenerateFishAttackAt(engine::Vector3 point, engine::Vector3 camera);
  // The attack type for a point: 1 to 3 drawn, 2 within 15 m of the camera.
  static int AttackTypeFor(engine::Vector3 point, engine::Vector3 camera, int drawn);
};

// On the attack template: the predator looks (one is shown) and the animator that plays the attack.
class FishAttackFx : public engine::Component {
 public:
  ENGINE_TYPE_NAME("FishAttackFx")
  void Visit(engine::FieldVisitor& v) override;

  engine::Ref<engine::anim::Animator> animator;
  std::vector<engine::Ref<engine::GameObject>> fishAttackSpecies;
  // Seconds of game time after which the attack is removed whatever its animation did.
  float lifetime = 6;

  void StartFishAttack(int attackTypeIndex);
  int attackType() const { return attackType_; }

 private:
  int attackType_ = 0;
};

// On the animated model inside the attack: the animation's events.
class FishAttackAnimEvent : public engine::Component {
 public:
  ENGINE_TYPE_NAME("FishAttackAnimEvent")
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;

  engine::Ref<engine::Transform> bigFishTransform;
  std::vector<engine::Ref<engine::Transform>> smallFishTransform;  // three

  void AddSplashBigFish();
  void AddSplashSmallFish_1() { AddSplashSmallFish(0); }
  void AddSplashSmallFish_2() { AddSplashSmallFish(1); }
  void AddSplashSmallFish_3() { AddSplashSmallFish(2); }
  // Removes the whole attack (the model's parent).
  void DestroyFishAttack();

 private:
  void AddSplashSmallFish(size_t index);
};
