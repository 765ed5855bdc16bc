#pragma once
// Holds the body where it stands relative to the connected body (or to the world).
#include "engine/physics/Joint.h"

namespace engine {

class FixedJoint final : public Joint {
 public:
  ENGINE_TYPE_NAME("FixedJoint")
};

}  // namespace engine
