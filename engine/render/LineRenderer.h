#pragma once
// A line through points (a fishing line, a rope): a flat ribbon that turns to face the camera, with a width
// and a colour that run from the start to the end.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Roster.h"

namespace engine::render {

class LineRenderer final : public Component {
 public:
  ENGINE_TYPE_NAME("LineRenderer")
  void Visit(FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  int positionCount() const { return static_cast<int>(positions_.size()); }
  void SetPositionCount(int n) { positions_.resize(static_cast<size_t>(std::max(0, n))); }
  void SetPosition(int index, Vector3 p);
  Vector3 GetPosition(int index) const;
  void SetPositions(std::vector<Vector3> points) { positions_ = std::move(points); }
  const std::vector<Vector3>& positions() const { return positions_; }
  // Positions in world space (true) or in the object's space.
  bool useWorldSpace = true;

  float startWidth = 0.02f, endWidth = 0.02f;
  Color startColor = Color::white(), endColor = Color::white();

  Material* material() { return material_.get(); }
  void SetMaterial(std::shared_ptr<Material> m) { material_ = std::move(m); }

 private:
  std::vector<Vector3> positions_;
  MaterialDesc materialDesc_{"Line", "Line"};
  std::shared_ptr<Material> material_;
  friend class Renderer;
  RosterSlot slot_;
};

}  // namespace engine::render
