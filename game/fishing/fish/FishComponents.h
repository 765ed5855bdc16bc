#pragma once
// The fish's component types, registered by name so that templates and scenes can carry them.
namespace game::fishing {
void RegisterFishComponents();
}  // namespace game::fishing
