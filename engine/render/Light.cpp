/*
 * Enlists a light with the renderer on enable, delists it on disable.
 */
#include "engine/render/Light.h"

#include "engine/render/Renderer.h"

namespace engine::render {

void Light::OnEnable() { Renderer::Enlist(this); }
void Light::OnDisable() { Renderer::Delist(this); }

}  // namespace engine::render
