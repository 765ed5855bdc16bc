#pragma once
// The equipment and accessory windows' components, registered by type name.
namespace game::panel::equipment {
void RegisterComponents();
}
