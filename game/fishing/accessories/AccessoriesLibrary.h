#pragma once
// The bank accessories' component types, registered by name so that templates can carry them. The
// groundbait ball, the slingshot and the fish finder are registered with the rest of the fishing.
namespace game::fishing::accessories {
void RegisterComponents();
}  // namespace game::fishing::accessories
