#pragma once
// On each item's 3D preview template: how the model sits in the shop's carousel, set when it starts.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

class ViewItem : public engine::Component {
 public:
  ENGINE_TYPE_NAME("ViewItem")
  void Visit(engine::FieldVisitor& v) override;
  void Start() override;

  // Not read: the carousel places the model.
  engine::Vector3 viewPosition;
  // Euler angles, degrees.
  engine::Vector3 viewRotation;
  engine::Vector3 viewScale{1, 1, 1};
};
