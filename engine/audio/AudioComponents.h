#pragma once
// Registers the audio components by type name, for templates and scenes.
namespace engine::audio {
void RegisterComponents();
}  // namespace engine::audio
