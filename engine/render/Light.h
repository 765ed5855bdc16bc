#pragma once
// A light: directional (the sun, a storm flash) or point (a lamp); colour, intensity, range.
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/Roster.h"

namespace engine::render {

class Light final : public Component {
 public:
  enum class Type : int32_t { Directional = 0, Point = 1 };
  ENGINE_TYPE_NAME("Light")
  void Visit(FieldVisitor& v) override {
    Field(v, "lightType", type);
    Field(v, "color", color);
    Field(v, "intensity", intensity);
    Field(v, "range", range);
    Field(v, "shadows", shadows);
  }
  void OnEnable() override;
  void OnDisable() override;
  Type type = Type::Directional;
  Color color = Color::white();
  float intensity = 1.0f;
  float range = 10.0f;   // point lights
  bool shadows = false;  // the main directional light casts shadows where the quality level allows

 private:
  friend class Renderer;
  RosterSlot slot_;
};

}  // namespace engine::render
