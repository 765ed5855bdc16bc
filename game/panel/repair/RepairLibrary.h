#pragma once
// The repair screen's components, registered by type name.
namespace game::panel::repair {
void RegisterComponents();
}
