/*
 * Plays the leap of a hooked fish by hanging the fish under an animated carrier and letting it go
 * afterwards. Setup parents the fish to the container, the animation calls AddSplash by name, and
 * Release detaches the fish before the effect object is destroyed. All three share currentFish,
 * and while it is empty a splash call does nothing.
 */
#include "game/fishing/fish/FishFightJumpController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/core/GameManager.h"
#include "game/fishing/fish/FishController.h"

void FishFightJumpController::Visit(engine::FieldVisitor& v) { engine::Field(v, "container", container); }

void FishFightJumpController::Awake() {
  RegisterHandler("AddSplash", [this] { AddSplash(); });
}

void FishFightJumpController::Start() {
  animator = gameObject()->GetComponent<engine::anim::Animator>();
  // The upper bound is left out of the draw, so Index is 0, 1, 2 or 3.
  if (engine::anim::Animator* anim = animator.get()) anim->SetInteger("Index", engine::Random::Range(0, 4));
  engine::Vector3 euler = transform()->localEulerAngles();
  euler.y = static_cast<float>(engine::Random::Range(0, 350));
  transform()->SetLocalEulerAngles(euler);
}

void FishFightJumpController::Setup(FishController* fish) {
  engine::Log::Dev("Add fish fight jump effect");
  currentFish = fish;
  engine::Transform* carrier = container.get();
  if (!fish || !carrier) return;
  fish->transform()->SetParent(carrier, false);
  fish->transform()->SetLocalPosition({});
  fish->transform()->SetLocalRotation(engine::Quaternion::identity());
}

void FishFightJumpController::Release() {
  engine::Log::Dev("Release fish fight jump effect");
  // The fish leaves the carrier before this object is destroyed, so that it is not torn down with
  // the effect.
  if (FishController* fish = currentFish.get()) fish->transform()->SetParent(nullptr, true);
  currentFish.reset();
  engine::Destroy(gameObject());
}

// A 1 kg fish draws between 0.02 and 0.2. At 3 kg the range reaches 0.6, and draws above 0.3 come
// out as 0.3.
float FishFightJumpController::SplashScale(float fishWeight) {
  float high = fishWeight * 0.2f;
  // A light fish's range is upside down; the draw then lands below 0.02 and the clamp lifts it.
  float drawn = high >= 0.02f ? engine::Random::Range(0.02f, high) : engine::Random::Range(high, 0.02f);
  return std::clamp(drawn, 0.02f, 0.3f);
}

void FishFightJumpController::AddSplash() {
  GameManager* hub = GameManager::Instance();
  FishController* fish = currentFish.get();
  engine::Transform* carrier = container.get();
  if (!hub || !fish || !carrier) return;
  engine::Vector3 at = carrier->position();
  // The carrier gives only x and z. The height is fixed at 0, so the splash stays on the surface
  // however high the fish is.
  hub->AddSplashOnWater(0, {at.x, 0, at.z}, SplashScale(fish->weight));
}
