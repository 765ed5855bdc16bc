#include "game/fishing/PlayerCameraManager.h"

namespace Ostrel::player {

using engine::Field;

void PlayerCameraManager::Visit(engine::FieldVisitor& v) {
  Field(v, "playerCamera", playerCamera);
  Field(v, "addectiveTarget", addectiveTarget);
}

void PlayerCameraManager::SetAddectiveTarget(engine::Transform* target) {
  if (target) {
    if (!addectiveTarget.get()) addectiveTarget = target;
    return;
  }
  addectiveTarget.reset();
}

}  // namespace Ostrel::player
