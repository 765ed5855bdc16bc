#pragma once
// What every piece hanging on a rod shares: the drop ghost that may stand on it and its renderers, which
// take the ghost's highlight materials and get their own back (ItemHighlight).
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/RefField.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

class EquipmentDropItemTarget;

class TacklePiece : public engine::Component {
 public:
  void Visit(engine::FieldVisitor& v) override;
  // Records the materials of `renderers`; an empty list takes every renderer of the piece's own tree.
  void Start() override;
  void Update() override;

  engine::Ref<EquipmentDropItemTarget> currentItemGhost;
  std::vector<engine::Ref<engine::render::MeshRenderer>> renderers;
  std::vector<std::shared_ptr<engine::render::Material>> renderersStartMat;

  void CheckItemHighlight();
};
