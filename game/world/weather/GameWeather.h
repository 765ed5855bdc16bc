#pragma once
// The sky and weather component types, registered by name so that templates and scenes can carry them.
namespace game::skyAndWeather {
void RegisterComponents();
}  // namespace game::skyAndWeather
