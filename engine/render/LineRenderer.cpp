/*
 * Keeps a line's points and look, and enlists it with the renderer while it is enabled.
 */
#include "engine/render/LineRenderer.h"

#include "engine/render/Renderer.h"

namespace engine::render {

void LineRenderer::Visit(FieldVisitor& v) {
  Field(v, "positions", positions_);
  Field(v, "useWorldSpace", useWorldSpace);
  Field(v, "startWidth", startWidth);
  Field(v, "endWidth", endWidth);
  Field(v, "startColor", startColor);
  Field(v, "endColor", endColor);
  Field(v, "material", materialDesc_);
}

void LineRenderer::Awake() {
  // A material given through SetMaterial before this point wins over the authored description.
  if (!material_) material_ = materialDesc_.Build();
}

void LineRenderer::OnEnable() { Renderer::Enlist(this); }
void LineRenderer::OnDisable() { Renderer::Delist(this); }

void LineRenderer::SetPosition(int index, Vector3 p) {
  // An index outside the list is dropped and the line does not grow, so SetPositionCount or
  // SetPositions comes first.
  if (index >= 0 && index < positionCount()) positions_[static_cast<size_t>(index)] = p;
}

Vector3 LineRenderer::GetPosition(int index) const {
  return index >= 0 && index < positionCount() ? positions_[static_cast<size_t>(index)] : Vector3{};
}

}  // namespace engine::render
