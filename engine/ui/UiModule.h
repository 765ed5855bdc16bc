#pragma once
// Start-up of the interface library: its component types, their animatable properties and its services.
namespace engine {
class Engine;
}

namespace engine::ui {

// Registers every interface component and the properties clip curves may animate. Safe to call more than once.
void RegisterComponents();
// Adds the sprite registry (data/sprites.json), the interface system and the event system to the engine,
// in that order, so the layout is fresh when the event system reads input.
void Install(Engine& engine);

}  // namespace engine::ui
