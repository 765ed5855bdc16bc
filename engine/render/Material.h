#pragma once
// How a surface looks: a shader name and named properties ("_Color", "_EmissionColor", "_TintColor",
// floats, textures). A renderer holds shared materials and makes its own instance when one is asked for.
//
// Shaders: "Standard" (lit: _Color, _MainTex, _EmissionColor, _Glossiness), "Unlit" (_Color, _MainTex),
// "Transparent" (lit, blended by the colour's alpha), "UnlitTransparent", "Particles" (_TintColor,
// _MainTex, _Additive), "Clouds" (_TintColor, _Speed, _Coverage), "Terrain" (lit, vertex splat), "Line"
// (_Color times the line's colours).
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/math/Color.h"
#include "engine/render/Texture.h"

namespace engine::render {

class Material {
 public:
  explicit Material(std::string shader = "Standard", std::string name = {});

  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  const std::string& shader() const { return shader_; }
  void SetShader(std::string shader);
  // Blended after the opaque surfaces, back to front.
  bool transparent() const { return transparent_; }
  // A number per shader name, worked out when the shader is set: the draw list sorts by it every frame.
  uint64_t shaderKey() const { return shaderKey_; }

  void SetColor(std::string_view property, Color c);
  // The colour, or `fallback` when the material has no such property.
  Color GetColor(std::string_view property, Color fallback = Color::white()) const;
  void SetFloat(std::string_view property, float v);
  float GetFloat(std::string_view property, float fallback = 0.0f) const;
  void SetTexture(std::string_view property, std::shared_ptr<Texture2D> t);
  std::shared_ptr<Texture2D> GetTexture(std::string_view property) const;
  bool HasProperty(std::string_view property) const;

  // "_Color" (or "_TintColor" on the shaders that use it).
  Color color() const;
  void SetColor(Color c);

  std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }

  // Materials that draw alike (the same shader and the same properties) may be drawn in one call: copies of
  // one template each hold their own instance of the same look. Equal looks have equal keys.
  uint64_t lookKey() const;
  bool SameLook(const Material& other) const;

 private:
  template <class T>
  struct Prop {
    std::string name;
    T value;
  };
  std::string shader_, name_;
  std::vector<Prop<Color>> colors_;
  std::vector<Prop<float>> floats_;
  std::vector<Prop<std::shared_ptr<Texture2D>>> textures_;
  mutable uint64_t lookKey_ = 0;  // 0: to be worked out again
  uint64_t shaderKey_ = 0;
  bool transparent_ = false;
};

// A material as authored: {"shader": "Standard", "colors": [{"name": "_Color", "value": [1, 0, 0, 1]}],
// "floats": [{"name": "_Glossiness", "value": 0.4}], "textures": [{"name": "_MainTex", "value": "clouds"}]}.
// Texture names are the built-in "white", "clouds", "dot", or a picture under data/textures.
struct MaterialDesc {
  struct ColorProperty {
    std::string name;
    Color value;
    void Visit(FieldVisitor& v) { Field(v, "name", name); Field(v, "value", value); }
  };
  struct FloatProperty {
    std::string name;
    float value = 0;
    void Visit(FieldVisitor& v) { Field(v, "name", name); Field(v, "value", value); }
  };
  struct TextureProperty {
    std::string name, value;
    void Visit(FieldVisitor& v) { Field(v, "name", name); Field(v, "value", value); }
  };
  std::string name;
  std::string shader = "Standard";
  std::vector<ColorProperty> colors;
  std::vector<FloatProperty> floats;
  std::vector<TextureProperty> textures;

  void Visit(FieldVisitor& v);
  std::shared_ptr<Material> Build() const;
};

}  // namespace engine::render
