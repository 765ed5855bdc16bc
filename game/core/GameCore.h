#pragma once
// The game core's component types, registered by name so that templates and scenes can carry them.
namespace game::core {
void RegisterComponents();
}  // namespace game::core
