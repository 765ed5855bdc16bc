#pragma once
// Where the player casts: the point picked on the water and the cast cursor shown there. This holds its
// state for the angler, which reads whether a cursor is up; picking the point and the cursor come with the
// cast's own work.
#include "engine/core/Component.h"
#include "engine/core/RefField.h"
#include "engine/core/Template.h"
#include "engine/math/Vector.h"

namespace Ostrel::player {

class PlayerManager;

class PlayerCastManager : public engine::Component {
 public:
  ENGINE_TYPE_NAME("PlayerCastManager")
  void Visit(engine::FieldVisitor& v) override;

  engine::Ref<PlayerManager> playerManager;
  // The chosen cast point; the origin means none.
  engine::Vector3 castWaterPosition;
  engine::Ref<engine::Transform> uiCanvas;
  engine::TemplateRef castCursorTemplate;
  // The cast cursor on screen (a CastCursorUI), or none.
  engine::Ref<engine::Component> currentCastCursor;
  engine::Vector2 screenPosition;
  bool isInputTouch = false;

  engine::Vector3 GetCastWaterPosition() const { return castWaterPosition; }
};

}  // namespace Ostrel::player
