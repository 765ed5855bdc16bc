#pragma once
// The tutorial's components, registered by type name.
namespace game::tutorial {
void RegisterComponents();
}
