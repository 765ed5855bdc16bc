#pragma once
// The bites of a location. Every 6 s of game time each registered rod without a fish is offered to the
// water: the species around its bait or lure are the water's own list, the fish zones that reach the offer
// and the groundbait zones that do; one entry is drawn, its weight drawn and fitted to the bait, the hook or
// the lure, and then the species' bite chance and the offer's efficacy are rolled. A fish that comes is made
// next to the offer and swims in by itself.
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "game/core/FishInWater.h"
#include "game/fishing/FishingLinks.h"

class FishController;
class FishZone;
class FishZoneGroundbait;
class GameItem;
class Rod;

class FishManager : public engine::Component, public RodRegistry {
 public:
  using FishInWater = ::FishInWater;

  ENGINE_TYPE_NAME("FishManager")
  void Visit(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;

  std::vector<engine::Ref<Rod>> assignedRods;
  float biteTimer = 3;
  bool isDebugFish = false;
  FishInWater fishDebug;
  // The species of the whole water. A scene that leaves it empty gets its location's list from the world.
  std::vector<FishInWater> fishOnMapWater;
  std::vector<engine::Ref<FishZone>> fishZones;
  std::vector<engine::Ref<FishZoneGroundbait>> fishZonesGroundbiat;

  // The scene's fish manager, or nothing.
  static FishManager* Find();

  void AddRodToList(Rod* rod) override;
  void SubRodToList(Rod* rod) override;
  void AddGroundbaitZone(FishZoneGroundbait* zone);
  void RemoveGroundbaitZone(FishZoneGroundbait* zone);
  void CollectFishZonesList();

  void CheckBiteAndCreateFish();
  // One entry of the species at that point, or nothing where no list reaches it.
  std::optional<FishInWater> GetRandomFishFromZones(engine::Vector3 hookPosition) const;
  // The fish finder's weight, capped by the water's depth under the point.
  float GetFishMaxWeightToHookDeep(float weight, engine::Vector3 hookPosition) const;

  // What a rod offers the water: a bait (on its hook) or a lure.
  struct BiteOffer {
    engine::Vector3 position;  // of the bait or the lure
    engine::Vector3 rodTip;
    const GameItem* offer = nullptr;
    bool isLure = false;
    const GameItem* hook = nullptr;  // read for a bait only
  };
  struct BiteResult {
    bool bite = false;
    FishInWater fish;  // the entry drawn
    float weight = 0;  // kilograms
    // The log line of a refusal; empty for a bite.
    std::string_view refusal;
  };
  // The decision for one offer, with every draw it takes; no fish is made.
  BiteResult DecideBite(const BiteOffer& offer) const;

  // The rolls and the lesson rule read the running tutorial: -1 when none runs.
  static bool TutorialRuns();
  static int TutorialLessonIndex();
  // Bites come in the lessons that teach them and never in the others.
  static bool IsBiteLesson(int lessonIndex) { return lessonIndex == 10 || lessonIndex == 19 || lessonIndex == 37; }

 private:
  // The fish of a bite made next to the offer and handed to the rod; nothing when the species has no
  // swimming template that carries a fish.
  FishController* SpawnFish(Rod* rod, const BiteResult& result, engine::Vector3 position) const;
  void FillWaterFromWorld();
  // Steps 5 to 9 of a check for one rod: its offer, the decision and the fish.
  void ExamineRod(Rod* rod);
};
