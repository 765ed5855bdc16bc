#pragma once
// A fishing line as it sits in a set: the look of the line on the spool and of the line in the air, and its
// catalog item, whose strength sets how hard the line pulls. A line object has no behaviour and stays
// inactive; the rod builds the physical line (FishingRope) from it.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/RefField.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

class GameItem;

class Line : public engine::Component {
 public:
  ENGINE_TYPE_NAME("Line")
  void Visit(engine::FieldVisitor& v) override;

  engine::render::MaterialDesc spoolMaterial;
  engine::render::MaterialDesc lineMaterial;
  engine::Ref<engine::render::MeshRenderer> renderer;
  std::shared_ptr<GameItem> gameItem;

  std::shared_ptr<engine::render::Material> GetSpoolMaterial();
  std::shared_ptr<engine::render::Material> GetLineMaterial();

 private:
  std::shared_ptr<engine::render::Material> spool_, line_;
};
