#pragma once
// The settings screens' component types, registered by name so that templates and scenes can carry them.
namespace game::settings {
void RegisterComponents();
}  // namespace game::settings
