#pragma once
// A species entry of a water, a fish zone or a groundbait: which fish, how big at most, how likely to bite.
// The fish simulation owns the zones; the type lives here because authored groundbait already lists them.
#include <memory>
#include <string>

#include "engine/core/Fields.h"

class Fish;

struct FishInWater {
  std::string fishName;
  std::shared_ptr<Fish> fish;  // the authored species, the one object every holder shares
  float maxWeight = 0;         // kilograms
  float biteChance = 100;      // percent

  void Visit(engine::FieldVisitor& v);
};
