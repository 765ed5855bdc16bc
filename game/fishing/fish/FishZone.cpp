/*
 * Tells whether a point lies in a circular area of water and ties authored entries to the hub's
 * shared species. The circle rule and ResolveSpecies are static, so other classes apply them to
 * their own transforms and lists.
 */
#include "game/fishing/fish/FishZone.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/core/Fish.h"
#include "game/core/GameManager.h"

void FishZone::Visit(engine::FieldVisitor& v) { engine::Field(v, "fishOnZone", fishOnZone); }

void FishZone::Awake() { ResolveSpecies(fishOnZone, gameObject()->path()); }

// All three components count: a scale of [3, 4, 0] reaches 5, and [1, 1, 1] about 1.73.
float FishZone::RadiusOf(const engine::Transform* t) { return t->localScale().Magnitude(); }

bool FishZone::CircleContains(const engine::Transform* t, engine::Vector3 point) {
  engine::Vector3 centre = t->position();
  float dx = centre.x - point.x, dz = centre.z - point.z;
  return std::sqrt(dx * dx + dz * dz) < RadiusOf(t);
}

float FishZone::radius() const { return RadiusOf(transform()); }

bool FishZone::Contains(engine::Vector3 point) const { return CircleContains(transform(), point); }

// Without a hub the entries stay as they were. Otherwise the survivors keep their order, and an
// entry with no species at all is dropped without a log line.
void FishZone::ResolveSpecies(std::vector<FishInWater>& entries, std::string_view owner) {
  GameManager* hub = GameManager::Instance();
  if (!hub) return;
  std::vector<FishInWater> known;
  for (FishInWater& entry : entries) {
    if (!entry.fish) continue;
    auto species = std::find_if(hub->GameFish.begin(), hub->GameFish.end(), [&](const std::shared_ptr<Fish>& f) {
      return f && (f == entry.fish || f->assetName == entry.fish->assetName);
    });
    if (species == hub->GameFish.end()) {
      engine::Log::Error("{}: no species \"{}\"; the entry is left out", owner, entry.fish->assetName);
      continue;
    }
    entry.fish = *species;
    known.push_back(std::move(entry));
  }
  entries = std::move(known);
}
