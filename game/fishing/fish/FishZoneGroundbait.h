#pragma once
// The fish that groundbait draws where it lands: its species, each up to a weight drawn once when the zone
// is made, biting as often as the groundbait is effective. The zone works for 600 s of game time.
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/FishInWater.h"

class FishManager;
class GameItem;

class FishZoneGroundbait : public engine::Component {
 public:
  ENGINE_TYPE_NAME("FishZoneGroundbait")
  void Visit(engine::FieldVisitor& v) override;
  void Update() override;
  void OnDestroy() override;

  std::vector<FishInWater> fishOnZone;
  float timeToDestroy = 600;
  engine::Ref<FishManager> fishManager;

  std::vector<FishInWater> GetFishOnZone() const { return fishOnZone; }
  // Same circle rule as the fish zones, from this object's position and scale.
  bool Contains(engine::Vector3 point) const;

  void Setup(const GameItem* groundbaitObject);
};
