#pragma once
// The slingshot's controls while the accessory window shows groundbait or slingshots: two turn buttons
// (held, they turn the angler), the shoot button (held, the power swings between 0 and 0.5 and back every
// two seconds, aiming as it goes; let go above 0.1 it shoots) and the put-away button.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/RefField.h"
#include "engine/ui/RectTransform.h"

class Slingshot;
namespace Ostrel::player {
class PlayerManager;
}

class SlingshotPanelUi : public engine::Component {
 public:
  ENGINE_TYPE_NAME("SlingshotPanelUi")
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // The buttons' rectangles (the tutorial points at them).
  std::vector<engine::Ref<engine::ui::RectTransform>> actionButtons;
  engine::Ref<Slingshot> currentSlingshot;
  // The shoot button is held.
  bool isShoot = false;
  float shotPower = 0;
  float shotPingPongTime = 0;

  // Released at or below this power, nothing is shot.
  static constexpr float kLeastShotPower = 0.1f;
  // The power at a ping-pong time (half the seconds held): a triangle wave of its fractional part, 0 at
  // whole numbers and 0.5 halfway.
  static float PowerAt(float pingPongTime);

  void RotateButton(float speed);
  void ReleaseRotate();
  void ShootButton();
  void ShootRelease();
  void UnequipButton();

 private:
  Ostrel::player::PlayerManager* Angler();
  // The angler it turns; kept, so that letting go still stops him once the slingshot is gone.
  engine::Ref<Ostrel::player::PlayerManager> angler_;
};
