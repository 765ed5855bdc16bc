/*
 * Moves a thrown ball through guided flight, physical fall and landing. Update steers it straight
 * to its destination, then StartFalling hands it to the physics body, and Update goes on watching
 * its height until it reaches the water surface at 0. MakeZone then runs once, and the next update
 * removes the ball.
 */
#include "game/fishing/accessories/Groundbait.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/core/GameItem.h"
#include "game/core/GameManager.h"
#include "game/core/StoreManager.h"
#include "game/fishing/fish/FishZoneGroundbait.h"

using engine::Field;
using engine::Vector3;

void Groundbait::Visit(engine::FieldVisitor& v) {
  Field(v, "dstPosition", dstPosition);
  Field(v, "stage", stage);
  Field(v, "radius", radius);
}

// From 20 m away the speed is 15, from 10 m it is 10 and from 3 m it is 8, so the ball slows as it
// nears but does not creep at the end.
float Groundbait::FlightSpeed(float remaining) {
  return engine::Mathf::Clamp(remaining, kMinFlightSpeed, kMaxFlightSpeed);
}

void Groundbait::Update() {
  if (stage != Stage::Throw) return;
  if (landed_) {
    // It splashed and made its zone last frame.
    engine::Destroy(gameObject());
    return;
  }
  // It leaves the hand or pouch with its world position kept, so the holder's movement no longer
  // carries it.
  if (transform()->parent()) transform()->SetParent(nullptr, true);
  Vector3 at = transform()->position();
  if (!falling_) {
    float remaining = Vector3::Distance(at, dstPosition);
    transform()->SetPosition(Vector3::MoveTowards(at, dstPosition, FlightSpeed(remaining) * engine::Time::deltaTime()));
    // The limit is on the squared distance, so it stands for 0.00001 m. MoveTowards does not
    // overshoot, so the ball does arrive.
    if ((transform()->position() - dstPosition).SqrMagnitude() < 1e-10f) StartFalling();
  }
  // Tested during the guided flight too: a destination at or below 0 gives a zone without any
  // fall.
  if (transform()->position().y <= 0) MakeZone();
}

void Groundbait::StartFalling() {
  falling_ = true;
  // Only now does it touch anything: in the hand or the pouch it would push the angler.
  auto* collider = gameObject()->AddComponent<engine::SphereCollider>();
  collider->SetRadius(radius);
  gameObject()->AddComponent<engine::Rigidbody>();
}

void Groundbait::OnCollisionEnter(const engine::Collision&) {
  // A contact at or below the surface is left to Update, which makes the zone there.
  if (onLand_ || landed_ || transform()->position().y <= 0) return;
  // Come down on the bank: no fish come to it there.
  onLand_ = true;
  engine::Destroy(gameObject(), kOnLandSeconds);
}

const GameItem* Groundbait::CatalogGroundbait() const {
  StoreManager* store = StoreManager::instance();
  auto item = playerItem ? playerItem->GetGameItem() : nullptr;
  auto entry = store && item ? store->GetFishAcceptGroundBait(item.get()) : nullptr;
  return entry.get();
}

void Groundbait::MakeZone() {
  // Set before the early returns, so a ball that gets no zone is still removed on the next update
  // and does not try again.
  landed_ = true;
  GameManager* hub = GameManager::Instance();
  if (!hub) return;
  Vector3 at = transform()->position();
  hub->AddSplashOnWater(0, at, 0.25f);
  const engine::Template* t = hub->groundbaitZoneTemplate.Get();
  if (!t) {
    engine::Log::DevOnce("groundbait-zone-template", "the hub has no groundbait zone template; the ball makes no zone");
    return;
  }
  // The zone starts one unit above the point where the ball came down.
  engine::GameObject* g = engine::Instantiate(*t, nullptr, at + Vector3::up(), engine::Quaternion::identity());
  auto* zone = g ? g->GetComponentInChildren<FishZoneGroundbait>() : nullptr;
  if (!zone) {
    engine::Log::Error("the groundbait zone template \"{}\" carries no FishZoneGroundbait", t->name());
    if (g) engine::Destroy(g);
    return;
  }
  newZone = zone;
  zone->Setup(CatalogGroundbait());
}
