#pragma once
// Draws a mesh with one or more materials. Materials are shared until this renderer asks for its own
// (`material()`), which copies the shared one once; a swap puts other materials on for a while and
// `RestoreMaterials` brings the renderer's own back.
//
// Authored: {"type": "MeshRenderer", "mesh": {"shape": "sphere", "radius": 0.5},
//            "materials": [{"shader": "Standard", "colors": [{"name": "_Color", "value": [1, 0, 0, 1]}]}]}
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Geometry.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ProceduralMesh.h"
#include "engine/render/Roster.h"

namespace engine::render {

class MeshRenderer : public Component {
 public:
  ENGINE_TYPE_NAME("MeshRenderer")
  void Visit(FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  std::shared_ptr<Mesh> mesh() const { return mesh_; }
  void SetMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }

  std::shared_ptr<Material> sharedMaterial() const { return materials_.empty() ? nullptr : materials_[0]; }
  void SetSharedMaterial(std::shared_ptr<Material> m);
  const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
  void SetSharedMaterials(std::vector<std::shared_ptr<Material>> list);
  // This renderer's own copy of the first material (made on first use; later changes touch only it).
  Material* material();
  std::vector<Material*> materials();

  // Puts `replacement` on every slot until RestoreMaterials; swapping again keeps the first originals.
  void SwapMaterials(std::shared_ptr<Material> replacement);
  void RestoreMaterials();
  bool materialsSwapped() const { return !saved_.empty(); }

  bool castShadows = true;
  // World-space box around the mesh.
  Bounds worldBounds() const;

 protected:
  MeshShape shape_;
  std::vector<MaterialDesc> materialDescs_;
  std::shared_ptr<Mesh> mesh_;
  std::vector<std::shared_ptr<Material>> materials_;
  std::vector<bool> owned_;  // slot holds this renderer's own instance
  std::vector<std::shared_ptr<Material>> saved_;
  std::vector<bool> savedOwned_;

 private:
  friend class Renderer;
  RosterSlot slot_;
  // The pose the renderer last drew it at, and for how many frames it has stood still there.
  Matrix4x4 lastModel_;
  int stillFrames_ = 0;
  // The world box the renderer last worked out, with the pose and mesh it was worked out for: most of a
  // location stands still, and every camera and the mirror ask for it each frame.
  Bounds worldBox_;
  Matrix4x4 worldBoxModel_;
  uint64_t worldBoxMesh_ = 0;  // the mesh's id
  uint64_t worldBoxVersion_ = 0;
};

}  // namespace engine::render
