#pragma once
// The shop's and the fish market's component types, registered by name so that scenes can carry them.
namespace game::shop {
void RegisterComponents();
}  // namespace game::shop
