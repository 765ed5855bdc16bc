#pragma once
// The online services' component types, registered by name so that templates and scenes can carry them.
namespace game::online {
void RegisterComponents();
}  // namespace game::online
