#pragma once
// The angler's camera. This holds the camera and its extra follow target for the angler and the cast; the
// views, their blending and the follow come with the camera's own work.
#include "engine/core/Component.h"
#include "engine/core/RefField.h"
#include "engine/render/Camera.h"

namespace Ostrel::player {

class PlayerCameraManager : public engine::Component {
 public:
  ENGINE_TYPE_NAME("PlayerCameraManager")
  void Visit(engine::FieldVisitor& v) override;

  engine::Ref<engine::render::Camera> playerCamera;
  engine::Ref<engine::Transform> addectiveTarget;

  // With a target it becomes the extra follow target only when none is set (the first one wins); with none
  // the extra target is cleared.
  void SetAddectiveTarget(engine::Transform* target);
};

}  // namespace Ostrel::player
