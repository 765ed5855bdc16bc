#pragma once
// Two fingers scale the world map's picture: spreading them from the distance they started at scales it in
// proportion, up to a scale vector of length 7 and never below a scale of 1.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace Ostrel::worldmap {

class TouchMapScaling : public engine::Component {
 public:
  ENGINE_TYPE_NAME("TouchMapScaling")
  void Update() override;

  float initialDistance = 0;
  engine::Vector3 initialScale{1, 1, 1};

  // The scale for fingers now `distance` apart; the start scale as it was when they began at the same
  // point, which gives no proportion to scale by.
  engine::Vector3 ScaleFor(float distance) const;
};

}  // namespace Ostrel::worldmap
