/*
 * Keeps a water plane's settings, enlists it with the renderer while it is enabled and builds its
 * mesh on demand.
 */
#include "engine/render/WaterSurface.h"

#include "engine/render/ProceduralMesh.h"
#include "engine/render/Renderer.h"

namespace engine::render {

void WaterSurface::Visit(FieldVisitor& v) {
  Field(v, "reflection", reflection);
  Field(v, "reflectionMask", reflectionMask);
  Field(v, "size", size);
  Field(v, "shallowColor", shallowColor);
  Field(v, "deepColor", deepColor);
  Field(v, "waveScale", waveScale);
  Field(v, "waveSpeed", waveSpeed);
  Field(v, "reflectionStrength", reflectionStrength);
  Field(v, "opacity", opacity);
  Field(v, "reflectGround", reflectGround);
}

void WaterSurface::OnEnable() { Renderer::Enlist(this); }
void WaterSurface::OnDisable() { Renderer::Delist(this); }

void WaterSurface::Awake() { mesh(); }

const Mesh* WaterSurface::mesh() {
  // A new size takes effect at the next call. The rebuild drops this object's hold on the old
  // mesh, so a raw pointer from an earlier call should not be kept.
  if (!mesh_ || !(builtSize_ == size)) {
    mesh_ = MakePlane(size.x, size.y, 8);
    builtSize_ = size;
  }
  return mesh_.get();
}

}  // namespace engine::render
