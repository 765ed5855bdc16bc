#pragma once
// The cast cursor: the mark on the water where the next cast goes, with the distance from the rod tip and a
// valid or invalid look; its button starts the cast.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/RefField.h"
#include "engine/ui/Text.h"

namespace Ostrel::player {

class PlayerCastManager;

class CastCursorUI : public engine::Component {
 public:
  ENGINE_TYPE_NAME("CastCursorUI")
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;

  engine::Ref<engine::ui::Text> distanceText;
  engine::Ref<engine::anim::Animator> animator;
  engine::Ref<PlayerCastManager> playerCastManager;

  // The distance in metres, shown in the player's unit.
  void SetDistanceText(float distance);
  // Too far for the rod or for the line left: the animator's "inValid".
  void SetCastInvalid(bool value);
  // The cursor's button.
  void CastButton();
};

}  // namespace Ostrel::player
