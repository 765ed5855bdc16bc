#pragma once
// The feeder basket: it carries the set's groundbait and, once a second while it lies in the water with
// groundbait in it, refreshes the groundbait slot's button of the game panel.
#include <memory>
#include <vector>

#include "engine/core/RefField.h"
#include "engine/render/MeshRenderer.h"
#include "game/fishing/TacklePiece.h"

class EquipmentDropItemTarget;
class Rod;

class Feeder : public TacklePiece {
 public:
  ENGINE_TYPE_NAME("Feeder")
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

  engine::Ref<engine::Transform> groundBait;
  engine::Ref<Rod> currentRod;
  engine::Ref<EquipmentDropItemTarget> currentItemGhostGroundbait;
  engine::Ref<engine::render::MeshRenderer> rendererGroundbait;

  void GroundBaitController();
  // Ticks so far (for tests and the panel).
  int tickCount() const { return ticks_; }

 private:
  int ticks_ = 0;
};
