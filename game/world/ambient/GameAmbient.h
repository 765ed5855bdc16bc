#pragma once
// The ambient component types (music, ambient sound, wading splashes, fish attacks, the VIP gate),
// registered by name so that templates and scenes can carry them.
namespace game::ambient {
void RegisterComponents();
}  // namespace game::ambient
