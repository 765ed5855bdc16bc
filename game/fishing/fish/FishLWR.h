#pragma once
// A fish's size: its weight read off the species' weight-to-length points, and the model scaled to that
// length. Fish models are built 10 cm long at scale 1, so a scale of 1 stands for every 10 cm.
#include <string_view>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

class FishLWR : public engine::Component {
 public:
  FishLWR();
  ENGINE_TYPE_NAME("FishLWR")
  void Visit(engine::FieldVisitor& v) override;

  float lenght = 0;  // centimetres, the last one worked out
  // x: kilograms, y: centimetres, in increasing weight.
  std::vector<engine::Vector2> weightToLenghtValues;
  // Holds a key at (0 kg, 0 cm) from the start, so a fish lighter than the first point shrinks toward it.
  engine::anim::AnimationCurve weightToLenghtGraph;

  void CalculateAndSetScale(float fishWeight);
  void SetupGraph();
  // Straight lines between neighbouring keys: each key's slopes point at its neighbours (0 at the ends,
  // where the curve holds its end values anyway).
  static void SetCurveLinear(engine::anim::AnimationCurve& curve);
};
