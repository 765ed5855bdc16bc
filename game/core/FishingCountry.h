#pragma once
// The authored world, read once and never changed while the game runs: a country, its locations and their
// tasks. A location's index in its country's `locations` and a task's index in its location's
// `locationTasks` identify them everywhere.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Fields.h"
#include "game/core/FishInWater.h"

class Fish;

struct FishingCountry {
  struct LocationTask {
    enum class TaskType : int32_t {
      None = 0,
      TotalAnyFish = 1,
      TotalWeightAnyFish = 2,
      TotalSpeciesFish = 3,
      TotalWeightSpeciesFish = 4,
      MinWeightSpeciesFish = 5,
    };
    TaskType taskType = TaskType::None;
    float taskValue = 0;  // a count of fish or kilograms
    std::shared_ptr<Fish> targetFishSpecies;
    void Visit(engine::FieldVisitor& v);
    // The kinds that count one species only.
    bool IsSpeciesTask() const;
  };
  struct Location {
    std::string name;
    std::string locationSceneName;
    std::string locationImage;
    std::string descriptionLanguageKey;
    std::vector<std::shared_ptr<Fish>> fishOnLoctaion;
    std::vector<LocationTask> locationTasks;
    // The species of the location's water, each with its heaviest fish and bite chance: what the
    // location scene's fish manager is given.
    std::vector<FishInWater> fishOnMapWater;
    void Visit(engine::FieldVisitor& v);
  };
  std::string name;
  std::string countryImage;
  std::string countryTasksCompletedLicence;
  std::string countryUnlockedThisLicence;
  bool isVip = false;
  float licenceGoldPrize = 0;
  std::vector<Location> locations;
  void Visit(engine::FieldVisitor& v);

  // The index of the first location with that scene name, or -1.
  int GetLocationIndexBySceneName(std::string_view sceneName) const;
  // The index of the first location with that name, or -1.
  int GetLocationIndexByLocationName(std::string_view locationName) const;
  // The location at that index, or nothing for an index outside the list.
  const Location* LocationAt(int locationIndex) const;
  // The name the player reads ("Countries/" + name), or `name` when the texts lack it; `name` itself
  // stays as stored data and the server know it.
  std::string GetTranslateName() const;
};
