#pragma once
// The in-game panel's component types, registered by name so that templates and scenes can carry them.
namespace game::panel {
void RegisterComponents();
}  // namespace game::panel
