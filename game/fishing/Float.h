#pragma once
// The float on the line's end, as big as its weight makes it. It grows with its distance from the rod so
// that it stays in sight, stands
// upright or lies flat by how heavy the sinker is against its rating, bobs on the water through its own
// water displacement, and passes through the lake bed while its line end is under water.
#include <memory>
#include <vector>

#include "engine/core/RefField.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "game/fishing/TacklePiece.h"

class EquipmentDropItemTarget;
class Rod;
class WaterDisplacement;

class Float : public TacklePiece {
 public:
  ENGINE_TYPE_NAME("Float")
  void Visit(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;

  // The float body that is scaled and tilted.
  engine::Ref<engine::Transform> container;
  // The float's tip (authored; nothing reads it).
  engine::Ref<engine::Transform> floatTip;
  engine::Ref<WaterDisplacement> waterDisplacement;
  engine::Ref<Rod> currentRod;
  std::vector<engine::Ref<engine::Collider>> colliders;
  engine::Ref<engine::Collider> acctiveTerrainCollider;

  void ScallingControler();
  void DisplacementAffect();
  void IgnoreCollisionWithTerrain();

  // The size the float grows to at a distance from the rod, with the player's float scale s:
  // min(max(0.05 x d x s, 1), s).
  static float ScaleForDistance(float distance, float floatScale);
  // The float's own size for its weight in grams, on top of the distance's: a float's body holds the weight
  // it carries, so its length grows with the cube root of the weight; the model (15 cm) is a 1 g float, so
  // an 8 g one is twice as long. Between 0.5 and 2.5; a float without a weight keeps the model's size.
  static float ScaleForWeight(float floatGrams);
  // The attitude from the sinker's and the float's weights in grams: lying flat (true) when the sinker is
  // lighter than the float's rating, no fish is on and the float is in the water (below 0.1).
  static bool LiesFlat(float sinkerGrams, float floatGrams, bool hasFish, float height);
  static float DisplacementSpeedFor(float sinkerGrams, float floatGrams);

 private:
  // The weights of the rod's set in grams: its sinker's and its float's (0 for a slot left empty).
  void SetGrams(float& sinkerGrams, float& floatGrams) const;
  bool ignoringTerrain_ = false;
};
