#pragma once
// A flat drag: an object on the screen's plane that the finger or the mouse picks up where its collider is
// and moves in x and y. Nothing in the game puts it on an object; it stays for authored scenes that want it.
// Without a flat physics world, "the collider at that point" is the object's own collider whose bounds,
// seen along the camera's view, hold the point.
#include "engine/core/Component.h"
#include "engine/core/RefField.h"
#include "engine/math/Vector.h"

namespace engine {
class Collider;
}

namespace Kardo::game::DragAndDrop {

class DragAndDrop : public engine::Component {
 public:
  ENGINE_TYPE_NAME("DragAndDrop")
  void Start() override;
  void Update() override;

  bool canMove = false;
  bool dragging = false;
  engine::Ref<engine::Collider> collider;
};

}  // namespace Kardo::game::DragAndDrop
