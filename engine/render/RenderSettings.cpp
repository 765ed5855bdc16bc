/*
 * Lists the look settings as named fields for a visitor, and copies an Environment's whole set
 * over the renderer's own.
 */
#include "engine/render/RenderSettings.h"

#include "engine/render/Renderer.h"

namespace engine::render {

void RenderSettings::Visit(FieldVisitor& v) {
  Field(v, "ambientLight", ambientLight);
  Field(v, "fog", fog);
  Field(v, "fogMode", fogMode);
  Field(v, "fogColor", fogColor);
  Field(v, "fogDensity", fogDensity);
  Field(v, "fogStart", fogStart);
  Field(v, "fogEnd", fogEnd);
  Field(v, "skyTop", skyTop);
  Field(v, "skyHorizon", skyHorizon);
  Field(v, "skyGround", skyGround);
}

// A copy, not a link: later edits to the component's settings do not reach the renderer until it
// is enabled again.
void Environment::OnEnable() {
  if (Renderer* r = Renderer::Get()) r->settings() = settings;
}

}  // namespace engine::render
