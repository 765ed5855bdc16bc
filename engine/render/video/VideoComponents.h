#pragma once
namespace engine::render::video {
// Registers VideoPlayer by type name.
void RegisterComponents();
}  // namespace engine::render::video
