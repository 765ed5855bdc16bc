#include "game/fishing/PlayerCastManager.h"

#include "game/fishing/PlayerManager.h"

namespace Ostrel::player {

using engine::Field;

void PlayerCastManager::Visit(engine::FieldVisitor& v) {
  Field(v, "playerManager", playerManager);
  Field(v, "castWaterPosition", castWaterPosition);
  Field(v, "uiCanvas", uiCanvas);
  Field(v, "castCursorTemplate", castCursorTemplate);
  Field(v, "currentCastCursor", currentCastCursor);
  Field(v, "screenPosition", screenPosition);
  Field(v, "isInputTouch", isInputTouch);
}

}  // namespace Ostrel::player
