#pragma once
// The water of a location: a wavy plane at the object's height (0 in every location) that mirrors what is
// above it. The reflection can be switched off and limited to some layers; quality level 0 never draws it.
#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/math/Color.h"
#include "engine/render/Mesh.h"
#include "engine/render/Roster.h"

namespace engine::render {

class WaterSurface final : public Component {
 public:
  ENGINE_TYPE_NAME("WaterSurface")
  void Visit(FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  bool reflection = true;
  // Layers seen in the reflection; the water's own layer ("Water") is never reflected.
  int32_t reflectionMask = ~0;
  // The ground the water lies in (terrain) shows in the reflection whatever the mask: without its banks
  // the mirrored trees would hang over nothing.
  bool reflectGround = true;
  Vector2 size{500, 500};
  Color shallowColor{0.18f, 0.42f, 0.45f, 1};
  Color deepColor{0.03f, 0.14f, 0.2f, 1};
  float waveScale = 0.35f;         // how strongly the waves bend the picture
  float waveSpeed = 1.0f;
  float reflectionStrength = 0.75f;
  float opacity = 0.88f;

  // The plane of the current size (made again after the size changed).
  const Mesh* mesh();

 private:
  std::shared_ptr<Mesh> mesh_;
  Vector2 builtSize_;
  friend class Renderer;
  RosterSlot slot_;
};

}  // namespace engine::render
