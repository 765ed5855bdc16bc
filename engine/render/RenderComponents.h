#pragma once
// Registers the renderer's components by type name, for templates and scenes: Camera, Light,
// MeshRenderer, Terrain, WaterSurface, LineRenderer, ParticleSystem, Environment, VideoPlayer.
namespace engine::render {
void RegisterComponents();
}  // namespace engine::render
