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
  r.Register<Camera>("Camera");
  r.Register<Light>("Light");
  r.Register<MeshRenderer>("MeshRenderer");
  r.Register<Terrain>("Terrain");
  r.Register<WaterSurface>("WaterSurface");
  r.Register<LineRenderer>("LineRenderer");
  r.Register<ParticleSystem>("ParticleSystem");
  r.Register<Environment>("Environment");
}

}  // namespace engine::render
