/*
 * Keeps a material's properties in three lists searched by name, and compares whole materials
 * cheaply through a cached hash. The property setters and SetShader zero that hash, lookKey works
 * it out again when next asked, and SameLook uses it to turn down different looks before comparing
 * in full. MaterialDesc::Build goes through the same setters.
 */
#include "engine/render/Material.h"

#include <algorithm>

#include "engine/render/TextureLibrary.h"

namespace engine::render {

namespace {
template <class V, class T>
void Put(V& list, std::string_view name, T value) {
  // Overwriting in place keeps names unique in a list and leaves the order as first set, which
  // lookKey and SameLook depend on.
  for (auto& p : list)
    if (p.name == name) {
      p.value = std::move(value);
      return;
    }
  list.push_back({std::string(name), std::move(value)});
}
// The pointer leads into the list itself, so it holds only until the next Put makes the list grow.
template <class V>
auto Find(const V& list, std::string_view name) -> decltype(&list.front()) {
  for (auto& p : list)
    if (p.name == name) return &p;
  return nullptr;
}
}  // namespace

Material::Material(std::string shader, std::string name) : name_(std::move(name)) { SetShader(std::move(shader)); }

namespace {
// FNV-1a over the bytes of each part.
void Mix(uint64_t& h, const void* data, size_t n) {
  auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
}
}  // namespace

// Properties are mixed in list order, so the same ones first set in another order give another
// key. Textures count by address, not by their pixels.
uint64_t Material::lookKey() const {
  if (lookKey_) return lookKey_;
  uint64_t h = 14695981039346656037ull;
  Mix(h, shader_.data(), shader_.size());
  for (auto& p : colors_) {
    Mix(h, p.name.data(), p.name.size());
    Mix(h, &p.value, sizeof p.value);
  }
  for (auto& p : floats_) {
    Mix(h, p.name.data(), p.name.size());
    Mix(h, &p.value, sizeof p.value);
  }
  for (auto& p : textures_) {
    Mix(h, p.name.data(), p.name.size());
    const Texture2D* t = p.value.get();
    Mix(h, &t, sizeof t);
  }
  // Zero marks a key still to be worked out, so a hash that comes out as 0 is kept as 1.
  lookKey_ = h ? h : 1;
  return lookKey_;
}

bool Material::SameLook(const Material& o) const {
  if (this == &o) return true;
  // Different keys settle it at once; equal keys could still be a collision, so everything is
  // compared below.
  if (lookKey() != o.lookKey() || shader_ != o.shader_ || colors_.size() != o.colors_.size() ||
      floats_.size() != o.floats_.size() || textures_.size() != o.textures_.size())
    return false;
  for (size_t i = 0; i < colors_.size(); ++i)
    if (colors_[i].name != o.colors_[i].name || !(colors_[i].value == o.colors_[i].value)) return false;
  for (size_t i = 0; i < floats_.size(); ++i)
    if (floats_[i].name != o.floats_[i].name || floats_[i].value != o.floats_[i].value) return false;
  for (size_t i = 0; i < textures_.size(); ++i)
    if (textures_[i].name != o.textures_[i].name || textures_[i].value != o.textures_[i].value) return false;
  return true;
}

void Material::SetShader(std::string shader) {
  shader_ = std::move(shader);
  // Starts afresh, so the key depends on the current name and not on earlier ones.
  shaderKey_ = 14695981039346656037ull;
  Mix(shaderKey_, shader_.data(), shader_.size());
  transparent_ = shader_ == "Transparent" || shader_ == "UnlitTransparent" || shader_ == "Particles" ||
                 shader_ == "Clouds" || shader_ == "Line";
  lookKey_ = 0;
}

void Material::SetColor(std::string_view property, Color c) {
  Put(colors_, property, c);
  lookKey_ = 0;
}
Color Material::GetColor(std::string_view property, Color fallback) const {
  auto* p = Find(colors_, property);
  return p ? p->value : fallback;
}
void Material::SetFloat(std::string_view property, float v) {
  Put(floats_, property, v);
  lookKey_ = 0;
}
float Material::GetFloat(std::string_view property, float fallback) const {
  auto* p = Find(floats_, property);
  return p ? p->value : fallback;
}
void Material::SetTexture(std::string_view property, std::shared_ptr<Texture2D> t) {
  Put(textures_, property, std::move(t));
  lookKey_ = 0;
}
std::shared_ptr<Texture2D> Material::GetTexture(std::string_view property) const {
  auto* p = Find(textures_, property);
  return p ? p->value : nullptr;
}
// A texture property set to null still counts, because its entry exists.
bool Material::HasProperty(std::string_view property) const {
  return Find(colors_, property) || Find(floats_, property) || Find(textures_, property);
}

Color Material::color() const {
  if (shader_ == "Particles" || shader_ == "Clouds") return GetColor("_TintColor");
  return GetColor("_Color");
}

// Picks the name by the shader of the moment, as color() does; after a later SetShader the value
// may sit under the name that color() no longer reads.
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

// A name listed twice ends up with its last value, since the setters overwrite.
std::shared_ptr<Material> MaterialDesc::Build() const {
  auto m = std::make_shared<Material>(shader, name);
  for (auto& c : colors) m->SetColor(c.name, c.value);
  for (auto& f : floats) m->SetFloat(f.name, f.value);
  for (auto& t : textures) m->SetTexture(t.name, TextureLibrary::Find(t.value));
  return m;
}

}  // namespace engine::render
