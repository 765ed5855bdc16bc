/*
 * Decides when a fish bites, which one and how heavy, and puts it into the scene. Update drives
 * CheckBiteAndCreateFish, which hands the registered rods to ExamineRod when biteTimer runs out;
 * that builds an offer, has DecideBite judge it and calls SpawnFish for a bite. Fixed zones are
 * gathered once in Start, while groundbait zones join and leave during play. The rod's currentFish
 * closes the loop, since a rod that holds a fish is passed over.
 */
#include "game/fishing/fish/FishManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/EngineAccess.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "game/core/Fish.h"
#include "game/core/GameItem.h"
#include "game/core/GameManager.h"
#include "game/core/HubLinks.h"
#include "game/core/PlayerData.h"
#include "game/fishing/Bait.h"
#include "game/fishing/Hook.h"
#include "game/fishing/Lure.h"
#include "game/fishing/Rod.h"
#include "game/fishing/fish/FishController.h"
#include "game/fishing/fish/FishZone.h"
#include "game/fishing/fish/FishZoneGroundbait.h"

using engine::Field;
using engine::Random;
using engine::Vector3;

namespace {

float HorizontalDistance(Vector3 a, Vector3 b) {
  float dx = a.x - b.x, dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}

// Ignores null and anything already listed, so a rod registered twice is still examined once per
// pass.
template <class T>
void AddOnce(std::vector<engine::Ref<T>>& list, T* item) {
  if (!item) return;
  if (std::find(list.begin(), list.end(), engine::Ref<T>(item)) == list.end()) list.emplace_back(item);
}

// An item that is not in the list changes nothing, which lets a groundbait zone take itself out
// both when its time ends and when it is destroyed.
template <class T>
void RemoveFrom(std::vector<engine::Ref<T>>& list, T* item) {
  if (!item) return;
  list.erase(std::remove(list.begin(), list.end(), engine::Ref<T>(item)), list.end());
}

void AppendEntries(std::vector<FishInWater>& to, const std::vector<FishInWater>& from) {
  to.insert(to.end(), from.begin(), from.end());
}

}  // namespace

void FishManager::Visit(engine::FieldVisitor& v) {
  Field(v, "biteTimer", biteTimer);
  Field(v, "isDebugFish", isDebugFish);
  Field(v, "fishDebug", fishDebug);
  Field(v, "fishOnMapWater", fishOnMapWater);
}

FishManager* FishManager::Find() { return engine::FindObjectOfType<FishManager>(); }

void FishManager::Start() {
  // The world's list has to be in place before ResolveSpecies runs, because that call ties the
  // entries to the hub's species and drops the unknown ones.
  if (fishOnMapWater.empty()) FillWaterFromWorld();
  FishZone::ResolveSpecies(fishOnMapWater, "the fish manager's water");
  // ResolveSpecies works on lists, so the single debug entry travels in a list of one. If its
  // species is unset or unknown the list comes back empty and fishDebug becomes a blank entry,
  // which GetRandomFishFromZones passes over.
  std::vector<FishInWater> debug{fishDebug};
  FishZone::ResolveSpecies(debug, "the fish manager's debug fish");
  fishDebug = debug.empty() ? FishInWater{} : debug.front();
  CollectFishZonesList();
}

void FishManager::Update() { CheckBiteAndCreateFish(); }

void FishManager::FillWaterFromWorld() {
  GameManager* hub = GameManager::Instance();
  engine::Scene* scene = gameObject()->scene();
  if (!hub || !scene) return;
  const GameManager::FishingCountry* country = hub->GetFishingCountryBySceneName(scene->name());
  if (!country) return;
  const GameManager::FishingCountry::Location* location =
      country->LocationAt(country->GetLocationIndexBySceneName(scene->name()));
  if (location) fishOnMapWater = location->fishOnMapWater;
}

void FishManager::AddGroundbaitZone(FishZoneGroundbait* zone) { AddOnce(fishZonesGroundbiat, zone); }
void FishManager::RemoveGroundbaitZone(FishZoneGroundbait* zone) { RemoveFrom(fishZonesGroundbiat, zone); }

// Appends without looking for duplicates. A second call would list each zone twice and so double
// the odds of its species.
void FishManager::CollectFishZonesList() {
  for (FishZone* zone : engine::FindObjectsOfType<FishZone>()) fishZones.emplace_back(zone);
}

bool FishManager::TutorialRuns() {
  GameManager* hub = GameManager::Instance();
  return hub && hub->tutorialManager.get();
}

int FishManager::TutorialLessonIndex() {
  GameManager* hub = GameManager::Instance();
  const TutorialLink* tutorial = hub ? hub->GetTutorial() : nullptr;
  return tutorial ? tutorial->currentLessonIndex() : -1;
}

// The draw is even over entries, not over species. With 5 entries in the water and 3 in a zone
// around the hook, each entry has 1 chance in 8, and a species named in both lists has 2 in 8. A
// debug fish with a species bypasses the lists altogether.
std::optional<FishInWater> FishManager::GetRandomFishFromZones(Vector3 hookPosition) const {
  if (isDebugFish && fishDebug.fish) return fishDebug;
  std::vector<FishInWater> candidates = fishOnMapWater;
  for (const auto& zone : fishZones)
    if (const FishZone* z = zone.get(); z && z->Contains(hookPosition)) AppendEntries(candidates, z->fishOnZone);
  for (const auto& zone : fishZonesGroundbiat)
    if (const FishZoneGroundbait* z = zone.get(); z && z->Contains(hookPosition))
      AppendEntries(candidates, z->fishOnZone);
  if (candidates.empty()) return std::nullopt;
  engine::Log::Dev("Fish available: {}", candidates.size());
  return candidates[static_cast<size_t>(Random::Range(0, static_cast<int>(candidates.size())))];
}

// The ray starts at the surface, y = 0, and looks down 20 units for terrain alone. Between 0.2 and
// 1 deep the cap is 1.5 times the depth: at 0.6 it is 0.9, so a weight of 0.5 stays and a weight
// of 2 is redrawn between 0.1 and 0.9.
float FishManager::GetFishMaxWeightToHookDeep(float weight, Vector3 hookPosition) const {
  engine::RaycastHit hit;
  bool found = engine::Physics::Raycast({hookPosition.x, 0, hookPosition.z}, Vector3::down(), &hit, 20,
                                        engine::LayerMask::GetMask({"Terrain"}));
  if (!found || hit.distance < 0.2f) return Random::Range(0.1f, 0.3f);
  if (hit.distance > 1) return weight;
  float cap = hit.distance * 1.5f;
  return weight <= cap ? weight : Random::Range(0.1f, cap);
}

// Checks that need no draw come first, then the entry, its weight, the species' acceptance and the
// final rolls. A refusal made after the draw still carries the entry in result.fish, so callers
// have to test bite and not the fish.
FishManager::BiteResult FishManager::DecideBite(const BiteOffer& offer) const {
  BiteResult result;
  auto refuse = [&result](std::string_view line) {
    engine::Log::Dev("{}", line);
    result.refusal = line;
    return result;
  };
  const bool lure = offer.isLure;
  if (!offer.offer) return refuse("No bait or lure");
  if (offer.position.y > 0) return refuse("Bait out of water");
  if (HorizontalDistance(offer.position, offer.rodTip) < 2)
    return refuse(lure ? "Lure is too near of rod" : "Bait is too near of rod");
  std::optional<FishInWater> candidate = GetRandomFishFromZones(offer.position);
  // An entry without a species (a zone authored with an unknown one) gives no fish either.
  if (!candidate || !candidate->fish) return refuse("Fish not found in water");
  result.fish = *candidate;

  float maxWeight = candidate->maxWeight;
  float w = Random::Range(0.1f, maxWeight);
  if (!candidate->fish->CheckBaitOrLureAccept(offer.offer))
    return refuse(lure ? "Fish not accept lure" : "Fish not accept bait");
  // A weight already in the range is kept. One outside it is redrawn across the whole range, not
  // moved to the nearer end: 6 kg against a range of 0.5 to 2 becomes a new draw from 0.5 to 2.
  auto fitInto = [&w](engine::Vector2 range) {
    if (w < range.x || w > range.y) w = Random::Range(range.x, range.y);
  };
  if (lure) {
    fitInto(offer.offer->lureItemDetail.fishWeightRange);
  } else {
    fitInto(offer.offer->baitItemDetail.fishWeightRange);
    // Fitted after the bait, so where the two ranges do not overlap the hook's decides. The clamp
    // below can still bring the weight down to the entry's own maximum.
    if (offer.hook) fitInto(offer.hook->hookItemDetail.fishWeightRange);
  }
  // An entry lighter than the smallest fish keeps the smallest fish: the clamp never turns round.
  w = std::clamp(w, 0.1f, std::max(0.1f, maxWeight));

  // A running lesson skips both rolls, so chance cannot spoil a bite that has passed the checks
  // above.
  if (!TutorialRuns()) {
    GameManager* hub = GameManager::Instance();
    bool vip = hub && hub->playerData && hub->playerData->isVipAccount;
    // The roll is 0 to 99 and an equal value passes, so a biteChance of 40 succeeds on 41 rolls in
    // 100. A VIP account is excused from this roll but not from the efficacy one.
    int roll = Random::Range(0, 100);
    if (candidate->biteChance < static_cast<float>(roll) && !vip) return refuse("Fish bite chance too low");
    float efficacy = lure ? offer.offer->lureItemDetail.fishEfficacy : offer.offer->baitItemDetail.fishEfficacy;
    // A fresh roll, independent of the first. With biteChance 40 and efficacy 70 an ordinary
    // player gets 0.41 x 0.71, about 29 bites in 100 offers.
    roll = Random::Range(0, 100);
    if (efficacy < static_cast<float>(roll)) return refuse(lure ? "Lure efficacy too low" : "Bait efficacy too low");
  } else if (w > 0.5f) {
    // The lessons show a small fish that any tackle lands.
    w = lure ? 0.25f : 0.2f;
  }
  result.bite = true;
  result.weight = w;
  return result;
}

void FishManager::CheckBiteAndCreateFish() {
  // Leaving here also holds biteTimer still, so lessons without bites use up none of the wait.
  if (TutorialRuns() && !IsBiteLesson(TutorialLessonIndex())) return;
  // A rod that went without saying so no longer counts as registered.
  assignedRods.erase(std::remove_if(assignedRods.begin(), assignedRods.end(),
                                    [](const engine::Ref<Rod>& rod) { return !rod.get(); }),
                     assignedRods.end());
  // The timer stands still without rods as well; the next rod to register waits out whatever was
  // left of it.
  if (assignedRods.empty()) return;
  biteTimer = engine::Mathf::MoveTowards(biteTimer, 0, engine::Time::deltaTime());
  if (biteTimer > 0) return;
  // A rod made or dropped while the pass runs is seen at the next one.
  std::vector<engine::Ref<Rod>> rods = assignedRods;
  for (const auto& rod : rods)
    if (Rod* r = rod.get()) ExamineRod(r);
  // One timer serves all rods and restarts whatever the outcome, so a refused rod waits as long as
  // one that got a fish.
  biteTimer = 6;
}

void FishManager::AddRodToList(Rod* rod) { AddOnce(assignedRods, rod); }
void FishManager::SubRodToList(Rod* rod) { RemoveFrom(assignedRods, rod); }

// Needs a live rod, which the caller has checked. A bait takes precedence over a lure if both are
// assigned, and a bait without a hook is still offered, only without the hook's weight range.
void FishManager::ExamineRod(Rod* rod) {
  if (rod->currentFish.get()) return;
  BiteOffer offer;
  engine::Component* piece = nullptr;
  if (Bait* bait = rod->assignBait.get()) {
    piece = bait;
    offer.offer = bait->gameItem.get();
    const Hook* hook = rod->assignHook.get();
    offer.hook = hook ? hook->gameItem.get() : nullptr;
  } else if (Lure* lure = rod->assignLure.get()) {
    piece = lure;
    offer.isLure = true;
    offer.offer = lure->gameItem.get();
  } else {
    return;
  }
  // A piece without its catalog item (one made outside a set) offers nothing.
  if (!offer.offer) return;
  offer.position = piece->transform()->position();
  offer.rodTip = rod->GetStartLinePointPosition();
  BiteResult result = DecideBite(offer);
  if (!result.bite) return;
  if (!offer.isLure) engine::Log::Dev("Generate fish assignedRods[i].currentFish:");
  SpawnFish(rod, result, offer.position);
}

// Call it only for a result whose bite is set, because the species pointer is used without a test.
FishController* FishManager::SpawnFish(Rod* rod, const BiteResult& result, Vector3 position) const {
  const engine::Template* t = result.fish.fish->fishTemplate.Get();
  if (!t) {
    engine::Log::Error("species \"{}\" has no swimming template; no fish comes", result.fish.fish->assetName);
    return nullptr;
  }
  engine::GameObject* g = engine::Instantiate(*t, nullptr, position, engine::Quaternion::identity());
  FishController* fish = g ? g->GetComponent<FishController>() : nullptr;
  if (!fish) {
    engine::Log::Error("the swimming template \"{}\" carries no FishController; no fish comes", t->name());
    // The copy is already in the scene by now, so it has to be removed or it would stay there
    // without a controller.
    if (g) engine::Destroy(g);
    return nullptr;
  }
  // From here on the next passes skip this rod.
  rod->currentFish = fish;
  fish->FishStartSetup(result.fish.fish, rod, result.weight);
  return fish;
}
