#pragma once
// A trail of surface particles that follows an object while it swims near the surface: it plays while the
// object's height lies strictly inside `deepRangePlay` and sits on the water under it.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/RefField.h"
#include "engine/render/ParticleSystem.h"

class WaterSmugge : public engine::Component {
 public:
  ENGINE_TYPE_NAME("WaterSmugge")
  void Visit(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;

  std::vector<engine::Ref<engine::render::ParticleSystem>> particleSystems;
  engine::Ref<engine::Transform> parentTransform;
  engine::Vector2 deepRangePlay{-0.3f, 0.15f};

  void Play();
  void Stop();
  void SetDeepRange(engine::Vector2 range) { deepRangePlay = range; }
  static bool InBand(float height, engine::Vector2 band) { return height > band.x && height < band.y; }
};
