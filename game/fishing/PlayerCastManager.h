#pragma once
// Where the player casts: the pointer on the water picks the cast point, and the cast cursor shown there
// gives the distance from the rod tip and whether the rod and the line left reach it; the cursor's button
// starts the cast. The point holds while the pointer strays over the bank, and the cursor keeps its point
// and its last distance when the finger lifts.
#include "engine/core/Component.h"
#include "engine/core/RefField.h"
#include "engine/core/Template.h"
#include "engine/math/Vector.h"
#include "game/fishing/CastCursorUI.h"

namespace Ostrel::player {

class PlayerManager;

class PlayerCastManager : public engine::Component {
 public:
  // Metres: no cast goes farther.
  static constexpr float kMaxCastDistance = 40.0f;
  // Metres the pointer's ray looks for the water.
  static constexpr float kPickRange = 100.0f;

  // A point that the rod tip cannot reach: past the rod's reach or past the line left.
  static bool IsCastInvalid(float distance, float lineLeft) {
    return distance > kMaxCastDistance || distance > lineLeft;
  }

  ENGINE_TYPE_NAME("PlayerCastManager")
  void Visit(engine::FieldVisitor& v) override;
  void Update() override;

  engine::Ref<PlayerManager> playerManager;
  // The chosen cast point; the origin means none.
  engine::Vector3 castWaterPosition;
  engine::Ref<engine::Transform> uiCanvas;
  engine::TemplateRef castCursorTemplate;
  engine::Ref<CastCursorUI> currentCastCursor;
  engine::Vector2 screenPosition;
  bool isInputTouch = false;

  engine::Vector3 GetCastWaterPosition() const { return castWaterPosition; }

  // Every frame, in this order.
  void ReadPointer();
  void SelectCastPointOnWater();
  void ShowUICastCursor();
  // The cursor's button.
  void StartCast();

 private:
  bool HasCastPoint() const { return castWaterPosition != engine::Vector3::zero(); }
  float DistanceFromTip(engine::Vector3 point) const;
  void DestroyCursor();
};

}  // namespace Ostrel::player
