#pragma once
// An area of the water with species of its own, added to the water's list for an offer inside it. The area
// is a circle on the water about the object's position (x, z) whose radius is the length of the object's
// local scale vector: a zone authored with the scale [r, 0, 0] reaches r metres.
//
//   {"name": "DeepHole", "position": [10, 0, -4], "scale": [14, 0, 0],
//    "components": [{"type": "FishZone", "fishOnZone": [{"fishName": "Pike", "fish": "Pike", "maxWeight": 9,
//                                                          "biteChance": 40}]}]}
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "game/core/FishInWater.h"

class FishZone : public engine::Component {
 public:
  ENGINE_TYPE_NAME("FishZone")
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;

  std::vector<FishInWater> fishOnZone;

  std::vector<FishInWater> GetFishOnZone() const { return fishOnZone; }
  float radius() const;
  // Horizontally inside the circle (on its rim counts as outside).
  bool Contains(engine::Vector3 point) const;

  // The circle rule shared with the groundbait zones.
  static float RadiusOf(const engine::Transform* t);
  static bool CircleContains(const engine::Transform* t, engine::Vector3 point);
  // Authored entries name their species; each is swapped for the hub's species of that name, and an entry
  // whose species the game does not know is left out with a log line.
  static void ResolveSpecies(std::vector<FishInWater>& entries, std::string_view owner);
};
