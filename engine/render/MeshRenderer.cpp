/*
 * Holds a mesh and its material slots, copying a shared material only when the caller asks for one
 * to change. owned_ runs parallel to materials_ and tells which slots hold a private copy, so both
 * must change together. A swap sets both lists aside and a restore brings both back.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"

namespace engine::render {

void MeshRenderer::Visit(FieldVisitor& v) {
  Field(v, "mesh", shape_);
  Field(v, "materials", materialDescs_);
  Field(v, "castShadows", castShadows);
}

// Fills in only what is absent: a mesh or materials set from code before this stay.
void MeshRenderer::Awake() {
  if (!mesh_) mesh_ = shape_.Build();
  if (materials_.empty()) {
    // Materials built from this renderer's own description belong to it already.
    for (auto& d : materialDescs_) materials_.push_back(d.Build());
    owned_.assign(materials_.size(), true);
  }
}

void MeshRenderer::OnEnable() { Renderer::Enlist(this); }
void MeshRenderer::OnDisable() { Renderer::Delist(this); }

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> m) {
  if (materials_.empty()) {
    materials_.push_back(std::move(m));
    owned_.assign(1, false);
  } else {
    materials_[0] = std::move(m);
    owned_[0] = false;
  }
}

void MeshRenderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> list) {
  materials_ = std::move(list);
  owned_.assign(materials_.size(), false);
}

Material* MeshRenderer::material() {
  // The default goes in as shared, so the step below clones it and marks the slot owned.
  if (materials_.empty()) SetSharedMaterial(std::make_shared<Material>());
  if (!owned_[0]) {
    materials_[0] = materials_[0] ? materials_[0]->Clone() : std::make_shared<Material>();
    owned_[0] = true;
  }
  return materials_[0].get();
}

std::vector<Material*> MeshRenderer::materials() {
  std::vector<Material*> out;
  for (size_t i = 0; i < materials_.size(); ++i) {
    if (!owned_[i]) {
      materials_[i] = materials_[i] ? materials_[i]->Clone() : std::make_shared<Material>();
      owned_[i] = true;
    }
    out.push_back(materials_[i].get());
  }
  return out;
}

void MeshRenderer::SwapMaterials(std::shared_ptr<Material> replacement) {
  // Once the originals are saved, a further swap leaves them alone; saving again would store the
  // replacement as an original.
  if (saved_.empty()) {
    saved_ = materials_;
    savedOwned_ = owned_;
  }
  size_t n = std::max<size_t>(1, saved_.size());
  materials_.assign(n, replacement);
  // Not owned: material() then clones the replacement instead of changing it for every slot that
  // shares it.
  owned_.assign(n, false);
}

void MeshRenderer::RestoreMaterials() {
  if (saved_.empty()) return;
  materials_ = std::move(saved_);
  owned_ = std::move(savedOwned_);
  saved_.clear();
  savedOwned_.clear();
}

Bounds MeshRenderer::worldBounds() const {
  // Without a mesh the box shrinks to a point at the object's position.
  if (!mesh_) return {transform()->position(), {}};
  return TransformBounds(mesh_->bounds(), transform()->localToWorldMatrix());
}

}  // namespace engine::render
