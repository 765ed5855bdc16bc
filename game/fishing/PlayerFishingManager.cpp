#include "game/fishing/PlayerFishingManager.h"

#include "game/fishing/Landnet.h"
#include "game/fishing/PlayerCameraManager.h"
#include "game/fishing/PlayerManager.h"

namespace Ostrel::player {

using engine::Field;

void PlayerFishingManager::Visit(engine::FieldVisitor& v) {
  Field(v, "fishingMode", fishingMode);
  Field(v, "playerManager", playerManager);
  Field(v, "playerCameraManager", playerCameraManager);
  Field(v, "castingPointDistance", castingPointDistance);
  Field(v, "castingDstPoint", castingDstPoint);
  Field(v, "isCasting", isCasting);
  Field(v, "currentLandNet", currentLandNet);
  Field(v, "catchRodReady", catchRodReady);
  Field(v, "creatingLandnet", creatingLandnet);
  Field(v, "fishNetTransform", fishNetTransform);
}

}  // namespace Ostrel::player
