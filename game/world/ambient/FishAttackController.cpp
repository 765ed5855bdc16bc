/*
 * Stages fish attacks in three stages. The controller counts down, draws a point near the camera,
 * measures the depth there with a ray and creates the attack from its template. FishAttackFx then
 * picks a look and a heading, starts the animation and books a timed removal. From there the
 * animation drives FishAttackAnimEvent, whose handlers add the splashes and remove the attack.
 */
#include "game/world/ambient/FishAttackController.h"

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/core/GameManager.h"

using engine::Field;
using engine::Vector3;

void FishAttackController::Visit(engine::FieldVisitor& v) {
  Field(v, "fishAttackTemplate", fishAttackTemplate);
  Field(v, "timer", timer);
}

void FishAttackController::Update() {
  // Without a main camera the countdown stands still.
  if (!engine::render::Camera::main()) return;
  timer = engine::Mathf::MoveTowards(timer, 0, engine::Time::deltaTime());
  if (timer > 0) return;
  // The integer range leaves out its upper end, so this gives 1 or 2. The timer is set before the
  // try, so a try that finds no suitable water also waits for the next turn.
  timer = static_cast<float>(engine::Random::Range(1, 3));
  GenerateFishAttack();
}

int FishAttackController::AttackTypeFor(Vector3 point, Vector3 camera, int drawn) {
  return Vector3::Distance(point, camera) < kNearDistance ? 2 : drawn;
}

FishAttackFx* FishAttackController::GenerateFishAttack() {
  engine::render::Camera* camera = engine::render::Camera::main();
  if (!camera) return nullptr;
  Vector3 c = camera->transform()->position();
  // Only the horizontal parts of the direction are used, so a steep one brings the point nearer:
  // (0.6, 0.8, 0) with r = 20 lands 12 m away.
  Vector3 u = engine::Random::onUnitSphere();
  float r = engine::Random::Range(10.0f, 30.0f);
  return GenerateFishAttackAt({c.x + u.x * r, 0, c.z + u.z * r}, c);
}

FishAttackFx* FishAttackController::GenerateFishAttackAt(Vector3 point, Vector3 camera) {
  engine::RaycastHit hit;
  static const int terrain = engine::LayerMask::GetMask({"Terrain"});
  // The ray starts at the surface and meets terrain only, so the hit distance is the water's
  // depth. This comes before Instantiate so that a rejected point creates nothing.
  if (!engine::Physics::Raycast(point, Vector3::down(), &hit, engine::Physics::kUnlimited, terrain)) return nullptr;
  if (hit.distance <= kMinDepth) return nullptr;
  const engine::Template* attackTemplate = fishAttackTemplate.Get();
  if (!attackTemplate) return nullptr;
  engine::GameObject* made = engine::Instantiate(*attackTemplate, nullptr, point, engine::Quaternion::identity());
  FishAttackFx* fx = made ? made->GetComponent<FishAttackFx>() : nullptr;
  if (!fx) return nullptr;
  // Draws 1, 2 or 3; a point 12 m away gets 2 whatever was drawn.
  int type = AttackTypeFor(point, camera, engine::Random::Range(1, 4));
  fx->StartFishAttack(type);
  engine::Log::Dev("Start Attack type: {}", type);
  return fx;
}

void FishAttackFx::Visit(engine::FieldVisitor& v) {
  Field(v, "animator", animator);
  Field(v, "fishAttackSpecies", fishAttackSpecies);
  Field(v, "lifetime", lifetime);
}

void FishAttackFx::StartFishAttack(int attackTypeIndex) {
  attackType_ = attackTypeIndex;
  if (!fishAttackSpecies.empty()) {
    auto& look = fishAttackSpecies[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(fishAttackSpecies.size())))];
    // The other looks are not switched off here, so the template must carry them inactive.
    if (engine::GameObject* g = look.get()) g->SetActive(true);
  }
  transform()->Rotate({0, static_cast<float>(engine::Random::Range(0, 360)), 0}, true);
  if (engine::anim::Animator* a = animator.get()) a->SetInteger("AttackType", attackTypeIndex);
  engine::Destroy(gameObject(), lifetime);
}

void FishAttackAnimEvent::Visit(engine::FieldVisitor& v) {
  Field(v, "bigFishTransform", bigFishTransform);
  Field(v, "smallFishTransform", smallFishTransform);
}

void FishAttackAnimEvent::Awake() {
  // The names must match those of the animation's events exactly.
  RegisterHandler("AddSplashBigFish", [this] { AddSplashBigFish(); });
  RegisterHandler("AddSplashSmallFish_1", [this] { AddSplashSmallFish_1(); });
  RegisterHandler("AddSplashSmallFish_2", [this] { AddSplashSmallFish_2(); });
  RegisterHandler("AddSplashSmallFish_3", [this] { AddSplashSmallFish_3(); });
  RegisterHandler("DestroyFishAttack", [this] { DestroyFishAttack(); });
}

void FishAttackAnimEvent::AddSplashBigFish() {
  GameManager* hub = GameManager::Instance();
  engine::Transform* fish = bigFishTransform.get();
  if (hub && fish) hub->AddSplashOnWater(0, fish->position(), engine::Random::Range(0.2f, 0.5f));
}

void FishAttackAnimEvent::AddSplashSmallFish(size_t index) {
  GameManager* hub = GameManager::Instance();
  // A list shorter than the index gives no splash instead of reading past its end.
  engine::Transform* fish = index < smallFishTransform.size() ? smallFishTransform[index].get() : nullptr;
  if (hub && fish) hub->AddSplashOnWater(0, fish->position(), engine::Random::Range(0.02f, 0.15f));
}

void FishAttackAnimEvent::DestroyFishAttack() {
  // Removing just this model would leave its parent behind; a model without a parent removes
  // itself.
  engine::Transform* attack = transform()->parent();
  engine::Destroy(attack ? attack->gameObject() : gameObject());
}
