/*
 * Turns a fish's weight into a length through a piecewise linear curve and scales the model by it.
 * CalculateAndSetScale feeds the authored points into the curve before reading it, so points
 * loaded after construction are taken in.
 */
#include "game/fishing/fish/FishLWR.h"

#include "engine/core/Transform.h"

using engine::Field;
using engine::anim::AnimationCurve;
using engine::anim::Keyframe;

FishLWR::FishLWR() { weightToLenghtGraph.AddKey(0, 0); }

void FishLWR::Visit(engine::FieldVisitor& v) {
  Field(v, "lenght", lenght);
  Field(v, "weightToLenghtValues", weightToLenghtValues);
}

void FishLWR::CalculateAndSetScale(float fishWeight) {
  SetupGraph();
  lenght = weightToLenghtGraph.Evaluate(fishWeight);
  float scale = lenght * 0.1f;
  transform()->SetLocalScale({scale, scale, scale});
}

void FishLWR::SetupGraph() {
  // AddKey refuses a weight that already has a key, so running this again adds nothing twice.
  for (const engine::Vector2& point : weightToLenghtValues) weightToLenghtGraph.AddKey(point.x, point.y);
  SetCurveLinear(weightToLenghtGraph);
}

void FishLWR::SetCurveLinear(AnimationCurve& curve) {
  const size_t n = curve.length();
  for (size_t i = 0; i < n; ++i) {
    Keyframe key = curve[i];
    // With keys (0, 0) and (2, 40) the slope between them is 20, so 1 kg reads as 20 cm and scale
    // 2. The divisor is not zero because no two keys share a weight.
    key.inTangent = i == 0 ? 0.0f : (curve[i].value - curve[i - 1].value) / (curve[i].time - curve[i - 1].time);
    key.outTangent = i + 1 == n ? 0.0f : (curve[i + 1].value - curve[i].value) / (curve[i + 1].time - curve[i].time);
    curve.MoveKey(static_cast<int>(i), key);
  }
}
