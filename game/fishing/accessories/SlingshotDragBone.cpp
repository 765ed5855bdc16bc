/*
 * Lets a pointer pull the slingshot's band and fires when the band is back at rest. LateUpdate
 * reads the pointer: a press on the band sets held_, each held frame moves the band and passes the
 * pull to the slingshot, and the release sets isShot. Update then moves the band home and calls
 * Shot on arrival. New presses are refused while isShot is set, so one pull ends before the next
 * begins.
 */
#include "game/fishing/accessories/SlingshotDragBone.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "game/fishing/accessories/Slingshot.h"

using engine::Field;
using engine::Vector2;
using engine::Vector3;

void SlingshotDragBone::Visit(engine::FieldVisitor& v) {
  Field(v, "currentSlingshot", currentSlingshot);
  Field(v, "elastic", elastic);
  Field(v, "elasticEnds", elasticEnds);
}

void SlingshotDragBone::Start() {
  // The band has to be at rest when this runs: both the pull's strength and the way back are
  // measured from this position.
  restLocalPosition_ = transform()->localPosition();
  if (!currentSlingshot.get()) currentSlingshot = gameObject()->GetComponentInParent<Slingshot>();
}

void SlingshotDragBone::Update() {
  if (isShot) SpringBack();
}

void SlingshotDragBone::LateUpdate() {
  // The hand holding the slingshot is posed only now (its arm's solver puts it back at rest for the
  // frame's updates): the finger meets the band where it shows.
  ReadPointer();
  engine::render::LineRenderer* line = elastic.get();
  if (!line || elasticEnds.size() < 2 || !elasticEnds[0].get() || !elasticEnds[1].get()) return;
  line->SetPositions({elasticEnds[0]->position(), transform()->position(), elasticEnds[1]->position()});
}

// The ray reaches 20 units and includes triggers. Only a collider on this very object counts, not
// one on a child.
bool SlingshotDragBone::PointerOnBand(Vector2 pointer) const {
  engine::render::Camera* camera = engine::render::Camera::main();
  if (!camera) return false;
  engine::Ray ray = camera->ScreenPointToRay(pointer);
  // The hand and the fork may stand in front of it: any hit on the band takes it.
  for (const engine::RaycastHit& hit : engine::Physics::RaycastAll(ray.origin, ray.direction, 20, engine::LayerMask::Everything,
                                                                   engine::QueryTriggers::Collide))
    if (hit.collider && hit.collider->gameObject() == gameObject()) return true;
  return false;
}

void SlingshotDragBone::ReadPointer() {
  engine::input::Input* in = engine::input::Input::Get();
  if (!in) return;
  using Phase = engine::input::TouchPhase;
  // A touch that has ended can still be counted in its last frame, so its phase is checked too;
  // otherwise the release would be seen late.
  const bool touching = in->touchCount() > 0 && in->GetTouch(0).phase != Phase::Ended && in->GetTouch(0).phase != Phase::Canceled;
  const bool held = in->GetMouseButton(0) || touching;
  const Vector2 pointer = in->touchCount() > 0 ? in->GetTouch(0).position : in->mousePosition();
  if (held_) {
    if (held) OnDrag(pointer);
    else OnEndDrag();
    return;
  }
  const bool pressed = in->GetMouseButtonDown(0) || (in->touchCount() > 0 && in->GetTouch(0).phase == Phase::Began);
  // A press during the spring back is dropped, not kept for later: the pointer must be pressed
  // again.
  if (!pressed || isShot) return;
  // A press on the interface is the interface's.
  if (engine::ui::EventSystem* events = engine::ui::EventSystem::current(); events && events->IsPointerOverGameObject())
    return;
  if (PointerOnBand(pointer)) OnBeginDrag(pointer);
}

void SlingshotDragBone::OnBeginDrag(Vector2 pointer) {
  engine::render::Camera* camera = engine::render::Camera::main();
  if (!camera) return;
  engine::Log::Info("OnBeginDrag");
  // Set only once a camera is found, since the grab point and the offset below need one.
  held_ = true;
  screenPoint_ = camera->WorldToScreenPoint(transform()->position());
  // The gap between the band and the pointer, so the band does not jump sideways to the finger.
  // Grabbed at world x 1.9 with the band at 2.0, the offset is 0.1; moving the pointer to 1.5 puts
  // the band at 1.6.
  offset_ = transform()->position() - camera->ScreenToWorldPoint({pointer.x, pointer.y, screenPoint_.z});
}

void SlingshotDragBone::OnDrag(Vector2 pointer) {
  engine::render::Camera* camera = engine::render::Camera::main();
  if (!camera || !held_) return;
  // Sideways only: the height and the depth stay where the band was grabbed.
  transform()->SetPosition(camera->ScreenToWorldPoint({pointer.x, screenPoint_.y, screenPoint_.z}) + offset_);
  // Measured in local space after the move, so the hand's own motion does not count as pull.
  shootPower = Vector3::Distance(transform()->localPosition(), restLocalPosition_);
  if (Slingshot* slingshot = currentSlingshot.get()) slingshot->PrepareToShot(shootPower);
}

void SlingshotDragBone::OnEndDrag() {
  if (!held_) return;
  engine::Log::Info("OnEndDrag");
  held_ = false;
  // The slingshot is not told yet; the shot waits until SpringBack has brought the band home.
  isShot = true;
}

void SlingshotDragBone::SpringBack() {
  // The speed grows with the pull, so the return takes about 1/25 s, or 0.04 s, whatever its
  // length: a pull of 0.2 moves at 5 units per second. MoveTowards stops at the rest position and
  // does not overshoot.
  Vector3 at = Vector3::MoveTowards(transform()->localPosition(), restLocalPosition_,
                                    25 * shootPower * engine::Time::deltaTime());
  transform()->SetLocalPosition(at);
  if ((at - restLocalPosition_).SqrMagnitude() >= 1e-10f) return;
  // Cleared before the shot, so Update calls Shot once per pull and the band can be grabbed again.
  isShot = false;
  if (Slingshot* slingshot = currentSlingshot.get()) slingshot->Shot();
}
