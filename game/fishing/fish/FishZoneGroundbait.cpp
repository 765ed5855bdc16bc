/*
 * Offers the species a groundbait attracts to the fish manager for a limited time. Setup builds
 * the entries from the item and registers the zone, and Update counts down, then unregisters the
 * zone and destroys the object. OnDestroy unregisters it too, and the second removal finds nothing
 * to do.
 */
#include "game/fishing/fish/FishZoneGroundbait.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "game/core/Fish.h"
#include "game/core/GameItem.h"
#include "game/fishing/fish/FishManager.h"
#include "game/fishing/fish/FishZone.h"

void FishZoneGroundbait::Visit(engine::FieldVisitor& v) { engine::Field(v, "timeToDestroy", timeToDestroy); }

bool FishZoneGroundbait::Contains(engine::Vector3 point) const { return FishZone::CircleContains(transform(), point); }

// Appends to fishOnZone, so it is meant to run once per zone. A null item still registers the
// zone, with no species.
void FishZoneGroundbait::Setup(const GameItem* groundbaitObject) {
  fishManager = FishManager::Find();
  if (groundbaitObject) {
    const auto& detail = groundbaitObject->groundbaitItemDetail;
    for (const FishInWater& accepted : detail.acceptFish) {
      // A groundbait entry whose species the catalog could not find offers nothing.
      if (!accepted.fish) continue;
      FishInWater entry;
      entry.fish = accepted.fish;
      entry.fishName = accepted.fish->fishName;
      entry.biteChance = static_cast<float>(detail.fishEfficacy);
      // This is the ceiling, not the fish's weight: if 3 is drawn from a range of 2 to 5, later
      // bites start from a draw between 0.1 and 3.
      entry.maxWeight = engine::Random::Range(detail.fishWeightRange.x, detail.fishWeightRange.y);
      fishOnZone.push_back(std::move(entry));
    }
  }
  if (FishManager* manager = fishManager.get()) manager->AddGroundbaitZone(this);
}

void FishZoneGroundbait::Update() {
  timeToDestroy = engine::Mathf::MoveTowards(timeToDestroy, 0, engine::Time::deltaTime());
  if (timeToDestroy > 0) return;
  if (FishManager* manager = fishManager.get()) manager->RemoveGroundbaitZone(this);
  engine::Destroy(gameObject());
}

void FishZoneGroundbait::OnDestroy() {
  // A zone that goes with its scene or its object leaves the list too.
  if (FishManager* manager = fishManager.get()) manager->RemoveGroundbaitZone(this);
}
