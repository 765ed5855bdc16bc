#pragma once
// The angler's fishing state machine: the fishing mode that the angler, the panel, the tackle and the
// tutorial read. This holds its state; the strike, the reeling, the landing and the held-fish actions come
// with the fishing controller's own work, and until then the mode stays where it is set.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/RefField.h"
#include "engine/math/Vector.h"

class Landnet;

namespace Ostrel::player {

class PlayerManager;
class PlayerCameraManager;

class PlayerFishingManager : public engine::Component {
 public:
  enum class FishingMode : int32_t {
    Idle = 0,
    CastNear = 1,
    CastMedium = 2,
    CastFar = 3,
    CastFollow = 4,
    Fishing = 5,
    GetFish = 6,
    GetFishLandingNet = 7,
    GetUpFishLandingNet = 8,
    FishHeld = 9,
    FishGoAway = 10,
    PutFishToNet = 11,
  };

  ENGINE_TYPE_NAME("PlayerFishingManager")
  void Visit(engine::FieldVisitor& v) override;

  FishingMode fishingMode = FishingMode::Idle;
  engine::Ref<PlayerManager> playerManager;
  engine::Ref<PlayerCameraManager> playerCameraManager;
  float castingPointDistance = 0;
  engine::Vector3 castingDstPoint;
  bool isCasting = false;
  engine::Ref<Landnet> currentLandNet;
  bool catchRodReady = true;
  bool creatingLandnet = false;
  engine::Ref<engine::Transform> fishNetTransform;

  // Called by the landing net's hide event; the landing comes with the controller's work.
  void OnLandNetHide() {}
};

}  // namespace Ostrel::player
