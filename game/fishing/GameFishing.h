#pragma once
// The fishing gameplay's component types, registered by name so that templates and scenes can carry them.
namespace game::fishing {
void RegisterComponents();
}  // namespace game::fishing
