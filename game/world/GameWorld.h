#pragma once
// The world map's component types, registered by name so that scenes can carry them.
namespace game::world {
void RegisterComponents();
}  // namespace game::world
