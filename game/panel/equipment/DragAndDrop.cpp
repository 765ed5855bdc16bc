/*
 * Carries its object in x and y with a finger over its collider's bounds, testing for a pick-up,
 * moving and letting go in that order within one Update.
 */
#include "game/panel/equipment/DragAndDrop.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"

namespace Kardo::game::DragAndDrop {

void DragAndDrop::Start() {
  collider = gameObject()->GetComponent<engine::Collider>();
  canMove = false;
  dragging = false;
}

void DragAndDrop::Update() {
  engine::input::Input* input = engine::input::Input::Get();
  engine::render::Camera* camera = engine::render::Camera::main();
  if (!input || !camera) return;
  engine::Vector3 point = camera->ScreenToWorldPoint({input->mousePosition().x, input->mousePosition().y, 0});
  if (input->GetMouseButtonDown(0) || input->touchCount() == 1) {
    engine::Collider* own = collider.get();
    bool onIt = false;
    if (own) {
      engine::Bounds b = own->bounds();
      onIt = point.x >= b.min().x && point.x <= b.max().x && point.y >= b.min().y && point.y <= b.max().y;
    }
    canMove = onIt;
    // Once set, dragging survives a finger that outruns the object and leaves its bounds, while
    // canMove follows the latest test.
    dragging = dragging || onIt;
  }
  if (dragging) transform()->SetPosition({point.x, point.y, 0});
  if (input->GetMouseButtonUp(0) || input->touchCount() == 0) canMove = dragging = false;
}

}  // namespace Kardo::game::DragAndDrop
