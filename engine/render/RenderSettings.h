#pragma once
// The look of the world around the objects: ambient light, fog and the sky's colours. The renderer holds
// one set; an Environment component in a scene hands it its authored values when it is enabled.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/math/Color.h"

namespace engine::render {

struct RenderSettings {
  enum class FogMode : int32_t { Linear = 0, Exponential = 1, ExponentialSquared = 2 };
  Color ambientLight{0.42f, 0.46f, 0.52f, 1};
  bool fog = true;
  FogMode fogMode = FogMode::Linear;
  Color fogColor{0.72f, 0.8f, 0.88f, 1};
  float fogDensity = 0.01f;
  float fogStart = 40.0f, fogEnd = 450.0f;
  Color skyTop{0.22f, 0.42f, 0.78f, 1};
  Color skyHorizon{0.72f, 0.82f, 0.92f, 1};
  Color skyGround{0.36f, 0.38f, 0.4f, 1};

  void Visit(FieldVisitor& v);
};

class Environment final : public Component {
 public:
  ENGINE_TYPE_NAME("Environment")
  RenderSettings settings;
  void Visit(FieldVisitor& v) override { settings.Visit(v); }
  void OnEnable() override;
};

}  // namespace engine::render
