#pragma once
// A 3D drop target: the ghost of a set piece (or a bite-alarm place) that a dragged item tile aims at. The
// angler shows the ghost of the slot being chosen; the piece it stands for, when it already hangs on the rod,
// takes the ghost's highlight materials instead (ItemHighlight). The equipment window moves `modeHighlight`
// while a tile is dragged over it.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/RefField.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/StoreManager.h"

class EquipmentDropItemTarget : public engine::Component {
 public:
  enum class ModeHighlight : int32_t { None = 0, OnDrag = 1, OnPointer = 2 };

  ENGINE_TYPE_NAME("EquipmentDropItemTarget")
  void Visit(engine::FieldVisitor& v) override;
  void Update() override { SetMaterial(); }

  StoreManager::ItemType itemType = StoreManager::ItemType::Rod;
  engine::Ref<engine::Component> currentRodPod;
  int32_t indexOfRodPodSignalizer = 0;
  ModeHighlight modeHighlight = ModeHighlight::None;
  engine::render::MaterialDesc notSelectMaterial;
  engine::render::MaterialDesc onDragMaterial;
  engine::render::MaterialDesc onPointerMaterial;
  std::vector<engine::Ref<engine::render::MeshRenderer>> renderers;
  bool isRendererEnable = true;

  // While its renderers are on, each takes the material of the mode: the pointer's, the drag's or the
  // resting one.
  void SetMaterial();
  // Switch every renderer only when the remembered state differs.
  void EnableRenderers();
  void DisableRenderers();
  // Built once from the authored descriptions and shared by every piece the ghost highlights.
  std::shared_ptr<engine::render::Material> GetNotSelectMaterial();
  std::shared_ptr<engine::render::Material> GetOnDragMaterial();
  std::shared_ptr<engine::render::Material> GetOnPointerMaterial();

 private:
  void SetRenderersEnabled(bool enabled);
  std::shared_ptr<engine::render::Material> notSelect_, onDrag_, onPointer_;
};

// The highlight of a rig piece, one rule for the rod, the reel and every piece of terminal tackle: the
// materials its renderers had when it started come back while its ghost is in `None`; `OnPointer` and
// `OnDrag` put the ghost's materials on every renderer. Without a ghost nothing changes.
struct ItemHighlight {
  // Records each renderer's material (the piece's start).
  static void Record(const std::vector<engine::Ref<engine::render::MeshRenderer>>& renderers,
                     std::vector<std::shared_ptr<engine::render::Material>>& startMaterials);
  static void Apply(EquipmentDropItemTarget* ghost,
                    const std::vector<engine::Ref<engine::render::MeshRenderer>>& renderers,
                    const std::vector<std::shared_ptr<engine::render::Material>>& startMaterials);
};
