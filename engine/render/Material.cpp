#include "engine/render/Material.h"

#include <algorithm>

#include "engine/render/TextureLibrary.h"

namespace engine::render {

namespace {
template <class V, class T>
void Put(V& list, std::string_view name, T value) {
  for (auto& p : list)
    if (p.name == name) {
      p.value = std::move(value);
      return;
    }
  list.push_back({std::string(name), std::move(value)});
}
template <class V>
auto Find(const V& list, std::string_view name) -> decltype(&list.front()) {
  for (auto& p : list)
    if (p.name == name) return &p;
  return nullptr;
}
}  // namespace

Material::Material(std::string shader, std::string name) : shader_(std::move(shader)), name_(std::move(name)) {}

bool Material::transparent() const {
  return shader_ == "Transparent" || shader_ == "UnlitTransparent" || shader_ == "Particles" || shader_ == "Clouds" ||
         shader_ == "Line";
}

void Material::SetColor(std::string_view property, Color c) { Put(colors_, property, c); }
Color Material::GetColor(std::string_view property, Color fallback) const {
  auto* p = Find(colors_, property);
  return p ? p->value : fallback;
}
void Material::SetFloat(std::string_view property, float v) { Put(floats_, property, v); }
float Material::GetFloat(std::string_view property, float fallback) const {
  auto* p = Find(floats_, property);
  return p ? p->value : fallback;
}
void Material::SetTexture(std::string_view property, std::shared_ptr<Texture2D> t) { Put(textures_, property, std::move(t)); }
std::shared_ptr<Texture2D> Material::GetTexture(std::string_view property) const {
  auto* p = Find(textures_, property);
  return p ? p->value : nullptr;
}
bool Material::HasProperty(std::string_view property) const {
  return Find(colors_, property) || Find(floats_, property) || Find(textures_, property);
}

Color Material::color() const {
  if (shader_ == "Particles" || shader_ == "Clouds") return GetColor("_TintColor");
  return GetColor("_Color");
}

void Material::SetColor(Color c) {
  SetColor(shader_ == "Particles" || shader_ == "Clouds" ? "_TintColor" : "_Color", c);
}

void MaterialDesc::Visit(FieldVisitor& v) {
  Field(v, "name", name);
  Field(v, "shader", shader);
  Field(v, "colors", colors);
  Field(v, "floats", floats);
  Field(v, "textures", textures);
}

std::shared_ptr<Material> MaterialDesc::Build() const {
  auto m = std::make_shared<Material>(shader, name);
  for (auto& c : colors) m->SetColor(c.name, c.value);
  for (auto& f : floats) m->SetFloat(f.name, f.value);
  for (auto& t : textures) m->SetTexture(t.name, TextureLibrary::Find(t.value));
  return m;
}

}  // namespace engine::render
