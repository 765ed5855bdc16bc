/*
 * Turns the pointer into a point on the water and keeps a cursor over it. Each Update reads mouse
 * or touch into screenPosition, casts a ray from there to set castWaterPosition, then makes, moves
 * or removes the cursor to match. The steps talk through those two fields, where zero stands for
 * none, so another order would leave the cursor a frame behind the point. StartCast hands the
 * chosen point to PlayerFishingManager, which runs the cast itself.
 */
#include "game/fishing/PlayerCastManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/core/GameManager.h"
#include "game/fishing/CastCursorUI.h"
#include "game/fishing/FishingLinks.h"
#include "game/fishing/PlayerFishingManager.h"
#include "game/fishing/PlayerManager.h"
#include "game/fishing/Rod.h"

namespace Ostrel::player {

using engine::Field;
using engine::Vector2;
using engine::Vector3;

void PlayerCastManager::Visit(engine::FieldVisitor& v) {
  Field(v, "playerManager", playerManager);
  Field(v, "castWaterPosition", castWaterPosition);
  Field(v, "uiCanvas", uiCanvas);
  Field(v, "castCursorTemplate", castCursorTemplate);
  Field(v, "currentCastCursor", currentCastCursor);
  Field(v, "screenPosition", screenPosition);
  Field(v, "isInputTouch", isInputTouch);
}

void PlayerCastManager::Update() {
  // Nothing at all while a screen is open on top of the location.
  if (GameManager* hub = GameManager::Instance(); hub && hub->IsScreenOpen()) return;
  ReadPointer();
  SelectCastPointOnWater();
  ShowUICastCursor();
}

// The left button is asked first, so a held mouse wins over a touch. With neither, screenPosition
// falls to zero unless a cursor is up, and that zero makes SelectCastPointOnWater refuse to pick.
void PlayerCastManager::ReadPointer() {
  engine::input::Input* in = engine::input::Input::Get();
  if (!in) return;
  if (in->GetMouseButton(0)) {
    screenPosition = in->mousePosition();
    isInputTouch = true;
  } else if (in->touchCount() == 0) {
    isInputTouch = false;
    // A cursor keeps its point after the finger lifts.
    if (!currentCastCursor.get()) screenPosition = Vector2::zero();
  } else {
    screenPosition = in->GetTouch(0).position;
    isInputTouch = true;
  }
}

// Gives 0 without a rod, a distance that IsCastInvalid accepts for any line length from 0 up.
float PlayerCastManager::DistanceFromTip(Vector3 point) const {
  PlayerManager* angler = playerManager.get();
  Rod* rod = angler ? angler->assignRod.get() : nullptr;
  return rod ? Vector3::Distance(rod->GetStartLinePointPosition(), point) : 0.0f;
}

void PlayerCastManager::SelectCastPointOnWater() {
  PlayerManager* angler = playerManager.get();
  if (!angler || !angler->assignRod.get()) return;
  const PlayerManager::PlayerMode mode = angler->playerMode;
  const Vector2 joystick = angler->GetMoveJoystickScreenPosition();
  // Picking needs a chosen set, an angler standing still, a pointer, a fitting mode, and a pointer
  // clear of the move joystick. The last test uses a circle with half the length of the joystick's
  // size as its radius: a size of 300 by 400 has length 500, so points nearer than 250 are
  // refused.
  const bool allowed = angler->currentSelectedSet != PlayerManager::PlayerFishingSets::None &&
                       angler->GetPlayerMoveValue() == Vector3::zero() && screenPosition != Vector2::zero() &&
                       (mode == PlayerManager::PlayerMode::Idle || mode == PlayerManager::PlayerMode::CastPointSelect) &&
                       Vector2::Distance(screenPosition, joystick) >= angler->GetMoveJoystickSize().Magnitude() * 0.5f;
  // The scene's camera is looked up only when there is a point to pick or to clear (a lookup walks the
  // whole scene); without one the point stays as it is.
  if (!allowed && !HasCastPoint()) return;
  engine::render::Camera* camera = engine::render::Camera::main();
  if (!camera) return;
  if (!allowed) {
    castWaterPosition = Vector3::zero();
    return;
  }
  // Terrain, UI and RodPod are in the mask so that they can stop the ray ahead of the water; such
  // a hit leaves the last point in place.
  static const int kMask = engine::LayerMask::GetMask({"Water", "Terrain", "UI", "RodPod"});
  static const int kWater = engine::LayerMask::NameToLayer("Water");
  engine::RaycastHit hit;
  // The water's plane is a trigger; it answers this ray as the surface it is.
  if (!engine::Physics::Raycast(camera->ScreenPointToRay(screenPosition), &hit, kPickRange, kMask,
                                engine::QueryTriggers::Collide))
    return;
  if (hit.layer != kWater) return;
  castWaterPosition = hit.point;
  if (CastCursorUI* cursor = currentCastCursor.get()) {
    auto set = angler->GetSelectedSet();
    // With no set the line counts as 0, so a point away from the tip is invalid. A point at 25
    // with 20 of line left is invalid, and so is one at 45 with 60 left, being past 40.
    float lineLeft = set ? set->setLine->lenght : 0.0f;
    cursor->SetCastInvalid(IsCastInvalid(DistanceFromTip(castWaterPosition), lineLeft));
  }
}

void PlayerCastManager::ShowUICastCursor() {
  // Nothing to show or to take down.
  if (!HasCastPoint() && !currentCastCursor.get()) return;
  engine::render::Camera* camera = engine::render::Camera::main();
  if (!camera) return;
  PlayerManager* angler = playerManager.get();
  auto* panel = angler ? dynamic_cast<FishingPanelLink*>(angler->gamePanel.get()) : nullptr;
  // The point is dropped before a cursor can be made for it. A cursor already up goes in a later
  // frame that finds no point.
  if (HasCastPoint() && panel && !panel->CheckIsValidSetItems()) {
    panel->SignalizeInvalidItemSet();
    castWaterPosition = Vector3::zero();
    return;
  }
  if (CastCursorUI* cursor = currentCastCursor.get()) {
    if (!HasCastPoint()) {
      DestroyCursor();
      return;
    }
    Vector3 screen = camera->WorldToScreenPoint(castWaterPosition);
    cursor->transform()->SetPosition({screen.x, screen.y, 0});
    if (isInputTouch) cursor->SetDistanceText(DistanceFromTip(castWaterPosition));
    return;
  }
  if (!HasCastPoint()) return;
  const engine::Template* t = castCursorTemplate.Get();
  if (!t) return;
  Vector3 screen = camera->WorldToScreenPoint(castWaterPosition);
  engine::GameObject* made =
      engine::Instantiate(*t, uiCanvas.get(), {screen.x, screen.y, 0}, engine::Quaternion::identity());
  auto* cursor = made ? made->GetComponent<CastCursorUI>() : nullptr;
  if (!cursor) return;
  cursor->playerCastManager = this;
  currentCastCursor = cursor;
  // Set here whatever isInputTouch says, since later frames refresh the text only during a touch.
  cursor->SetDistanceText(DistanceFromTip(castWaterPosition));
}

void PlayerCastManager::DestroyCursor() {
  if (CastCursorUI* cursor = currentCastCursor.get()) engine::Destroy(cursor->gameObject());
  currentCastCursor.reset();
}

void PlayerCastManager::StartCast() {
  PlayerManager* angler = playerManager.get();
  if (PlayerFishingManager* controller = angler ? angler->playerFishingManager.get() : nullptr)
    controller->StartCast(castWaterPosition);
}

}  // namespace Ostrel::player
