#pragma once
// The accessory overlays' component types, registered by name so that templates can carry them.
namespace game::panel::overlays {
void RegisterComponents();
}  // namespace game::panel::overlays
