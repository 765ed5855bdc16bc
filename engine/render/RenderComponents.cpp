/*
 * Enters the renderer's component types in the global registry. Nothing here runs by itself:
 * RegisterComponents has to be called before templates or scenes that name these types are loaded.
 */
#include "engine/render/RenderComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Terrain.h"
#include "engine/render/WaterSurface.h"

namespace engine::render {

void RegisterComponents() {
  auto& r = ComponentRegistry::Global();
  r.Register<Camera>();
  r.Register<Light>();
  r.Register<MeshRenderer>();
  r.Register<Terrain>();
  r.Register<WaterSurface>();
  r.Register<LineRenderer>();
  r.Register<ParticleSystem>();
  r.Register<Environment>();
}

}  // namespace engine::render
