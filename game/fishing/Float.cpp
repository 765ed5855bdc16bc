/*
 * Update derives two things from the sinker's and the float's weights in the rod's set: the scale
 * of `container`, in ScallingControler, and its tilt and water displacement speed, in
 * DisplacementAffect. SetGrams supplies the weights to both, and the static functions hold the
 * rules as plain arithmetic. FixedUpdate separately switches terrain collisions for the colliders
 * that Start gathered. Without a rod the float is neither scaled nor tilted.
 */
#include "game/fishing/Float.h"

#include <algorithm>
#include <cmath>

#include "engine/core/EngineAccess.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/TerrainCollider.h"
#include "game/core/GameItem.h"
#include "game/core/PlayerData.h"
#include "game/fishing/EquipmentDropItemTarget.h"
#include "game/fishing/FishingLinks.h"
#include "game/fishing/FishingState.h"
#include "game/fishing/PlayerManager.h"
#include "game/fishing/Reel.h"
#include "game/fishing/Rod.h"
#include "game/fishing/WaterDisplacement.h"

using engine::Field;
using engine::Vector3;

namespace {

// A scale moving straight toward its target by at most `rate` per second.
Vector3 ScaleToward(Vector3 current, Vector3 target, float rate) {
  return Vector3::MoveTowards(current, target, rate * engine::Time::deltaTime());
}

}  // namespace

void Float::Visit(engine::FieldVisitor& v) {
  TacklePiece::Visit(v);
  Field(v, "container", container);
  Field(v, "floatTip", floatTip);
  Field(v, "waterDisplacement", waterDisplacement);
  Field(v, "currentRod", currentRod);
}

void Float::Start() {
  TacklePiece::Start();
  colliders.clear();
  // The parent's collider is taken only if the float already hangs on its parent when Start runs.
  if (engine::Transform* parent = transform()->parent())
    if (auto* c = parent->gameObject()->GetComponent<engine::Collider>()) colliders.emplace_back(c);
  for (auto* c : gameObject()->GetComponentsInChildren<engine::Collider>()) colliders.emplace_back(c);
  acctiveTerrainCollider = engine::FindObjectOfType<engine::TerrainCollider>();
}

void Float::Update() {
  CheckItemHighlight();
  ScallingControler();
  DisplacementAffect();
}

void Float::FixedUpdate() { IgnoreCollisionWithTerrain(); }

float Float::ScaleForDistance(float distance, float floatScale) {
  // With a scale of 4 the size is 1 up to a distance of 5, 2 at 10, and 4 from 20 onward.
  return std::min(std::max(0.05f * distance * floatScale, 1.0f), floatScale);
}

float Float::ScaleForWeight(float floatGrams) {
  // Written as a negation so that NaN also ends here, as well as zero and negative weights.
  if (!(floatGrams > 0)) return 1.0f;
  // The limits are reached at 0.125 g and 15.625 g.
  return std::clamp(std::cbrt(floatGrams), 0.5f, 2.5f);
}

void Float::SetGrams(float& sinkerGrams, float& floatGrams) const {
  // Zeroed first, so a missing rod or set leaves both weights at 0 rather than unset.
  sinkerGrams = floatGrams = 0;
  Rod* rod = currentRod.get();
  auto set = rod ? rod->GetPlayerSet() : nullptr;
  if (!set) return;
  if (auto item = set->setWeight->GetGameItem()) sinkerGrams = item->weightItemDetail.weight * 1000.0f;
  if (auto item = set->setFloat->GetGameItem()) floatGrams = item->floatItemDetail.weight * 1000.0f;
}

bool Float::LiesFlat(float sinkerGrams, float floatGrams, bool hasFish, float height) {
  // Equal weights count as balanced, and the float stands upright.
  return sinkerGrams - floatGrams < 0 && !hasFish && height < 0.1f;
}

float Float::DisplacementSpeedFor(float sinkerGrams, float floatGrams) {
  return sinkerGrams - floatGrams > 0 ? 10.0f : 15.0f;
}

void Float::ScallingControler() {
  engine::Transform* body = container.get();
  Rod* rod = currentRod.get();
  const PlayerData* profile = game::fishing::CurrentPlayerData();
  if (!body || !rod || !profile) return;
  const float s = profile->scallingFloatObject;
  float sinkerGrams, floatGrams;
  SetGrams(sinkerGrams, floatGrams);
  // Its own size: where the distance asks for none, the float is as big as its weight.
  const float w = ScaleForWeight(floatGrams);
  const Vector3 own{w, w, w};
  Ostrel::player::PlayerManager* angler = rod->playerManager.get();
  const bool fishing =
      angler && angler->GetFishingMode() == Ostrel::player::PlayerFishingManager::FishingMode::Fishing;
  // With no distance scale and no fishing under way, the size is set at once instead of eased, and
  // only when it differs.
  if (s == 0 && !fishing) {
    if (body->localScale() != own) body->SetLocalScale(own);
    return;
  }
  FishOnLine* fish = rod->GetFishOnLine();
  // A hooked fish comes before reeling: the float shrinks to its own size at the slower rate,
  // whatever its distance.
  if (fish && FishOnLine::IsHookedOrLater(fish->GetFishStageOnLine())) {
    body->SetLocalScale(ScaleToward(body->localScale(), own, 5.0f));
    return;
  }
  Reel* reel = rod->assignReel.get();
  if (reel && reel->currentReelingSpeed > 0 && rod->currentLineTension > 0) {
    body->SetLocalScale(ScaleToward(body->localScale(), own, 20.0f));
    return;
  }
  float d = Vector3::Distance(rod->transform()->position(), transform()->position());
  // The distance factor multiplies the weight's size: a factor of 2 on an 8 g float, itself 2,
  // gives 4.
  float t = ScaleForDistance(d, s) * w;
  body->SetLocalScale(ScaleToward(body->localScale(), {t, t, t}, 20.0f));
}

void Float::DisplacementAffect() {
  Rod* rod = currentRod.get();
  if (!rod) return;
  float a, b;
  SetGrams(a, b);
  // Set before the container check, so the displacement gets its speed even when there is no body
  // to tilt.
  if (WaterDisplacement* wd = waterDisplacement.get()) wd->GetSetDisplacement(DisplacementSpeedFor(a, b));
  engine::Transform* body = container.get();
  if (!body) return;
  // Here any current fish keeps the float upright, while the scaling waits for the hooked stage.
  const bool flat = LiesFlat(a, b, rod->currentFish.get() != nullptr, transform()->position().y);
  body->SetLocalEulerAngles(flat ? Vector3{-180, 0, 0} : Vector3{-90, 0, 0});
}

void Float::IgnoreCollisionWithTerrain() {
  engine::Collider* terrain = acctiveTerrainCollider.get();
  engine::Transform* parent = transform()->parent();
  if (!terrain || !parent) return;
  const bool under = parent->position().y < 0;
  // The collision pairs are touched only when the line end crosses height 0; `ignoringTerrain_`
  // remembers the side last applied.
  if (under == ignoringTerrain_) return;
  ignoringTerrain_ = under;
  for (auto& c : colliders)
    if (engine::Collider* collider = c.get()) engine::Physics::IgnoreCollision(collider, terrain, under);
}
