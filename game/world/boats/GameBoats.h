#pragma once
// The boats' component types, registered by name so that templates and scenes can carry them.
namespace game::boats {
void RegisterComponents();
}  // namespace game::boats
