/*
 * Turns button messages into slingshot aiming, shooting and turning of the angler. Pressing shoot
 * only sets a flag; Update then swings the power and passes it to the slingshot each frame, and
 * the release decides whether to shoot. Turning goes through the angler's move value, which stays
 * set until ReleaseRotate clears it.
 */
#include "game/panel/overlays/SlingshotPanelUi.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "game/fishing/PlayerManager.h"
#include "game/fishing/accessories/Slingshot.h"
#include "game/fishing/accessories/SlingshotDragBone.h"
#include "game/panel/GamePanel.h"

using engine::Field;

void SlingshotPanelUi::Visit(engine::FieldVisitor& v) { Field(v, "actionButtons", actionButtons); }

void SlingshotPanelUi::Awake() {
  RegisterHandler("RotateButton", [this](const engine::MessageArg& arg) { RotateButton(arg.floatParameter); });
  RegisterHandler("ReleaseRotate", [this] { ReleaseRotate(); });
  RegisterHandler("ShootButton", [this] { ShootButton(); });
  RegisterHandler("ShootRelease", [this] { ShootRelease(); });
  RegisterHandler("UnequipButton", [this] { UnequipButton(); });
}

// The angler is looked up from the slingshot's parents on first use and kept from then on. The
// lookup needs a live slingshot; once cached, it does not.
Ostrel::player::PlayerManager* SlingshotPanelUi::Angler() {
  if (!angler_.get())
    if (Slingshot* slingshot = currentSlingshot.get())
      angler_ = slingshot->gameObject()->GetComponentInParent<Ostrel::player::PlayerManager>();
  return angler_.get();
}

// The distance of the fraction from 0.5 is taken off 0.5. For example, 0.25 gives 0.25, 0.5 gives
// 0.5 and 1.75 gives 0.25 again.
float SlingshotPanelUi::PowerAt(float pingPongTime) {
  float f = pingPongTime - std::floor(pingPongTime);
  return 0.5f - std::fabs(engine::Mathf::Clamp01(f) - 0.5f);
}

void SlingshotPanelUi::RotateButton(float speed) {
  // The move stick's left direction turns the angler on the spot.
  if (Ostrel::player::PlayerManager* angler = Angler()) angler->SetMoveValue({-speed, 0});
}

void SlingshotPanelUi::ReleaseRotate() {
  if (Ostrel::player::PlayerManager* angler = Angler()) angler->SetMoveValue({0, 0});
}

void SlingshotPanelUi::ShootButton() { isShoot = true; }

void SlingshotPanelUi::Update() {
  if (!isShoot) return;
  // Time runs at half speed, so one second of holding reaches 0.5, the full power, and two seconds
  // complete the swing.
  shotPingPongTime += 0.5f * engine::Time::deltaTime();
  shotPower = PowerAt(shotPingPongTime);
  Slingshot* slingshot = currentSlingshot.get();
  if (!slingshot) return;
  slingshot->PrepareToShot(shotPower);
  if (SlingshotDragBone* band = slingshot->slingshotDragBone.get()) {
    engine::Vector3 at = band->transform()->localPosition();
    // The band is drawn back along its local x by the power itself; y and z keep their values.
    band->transform()->SetLocalPosition({-shotPower, at.y, at.z});
  }
}

void SlingshotPanelUi::ShootRelease() {
  isShoot = false;
  if (shotPower > kLeastShotPower)
    if (Slingshot* slingshot = currentSlingshot.get()) slingshot->Shot();
  // The next hold starts its swing from zero power.
  shotPingPongTime = 0;
}

void SlingshotPanelUi::UnequipButton() {
  if (GamePanel::TutorialRuns()) return;
  if (Ostrel::player::PlayerManager* angler = Angler()) angler->DestroySlingshot();
  engine::Destroy(gameObject());
}

// If the panel goes while a turn button is held, no release message may follow, so the angler is
// stopped here.
void SlingshotPanelUi::OnDestroy() { ReleaseRotate(); }
