#pragma once
// How a camera starts its picture: the sky, a solid colour, only the depth, or nothing (drawn over what the
// cameras before it left).
#include <cstdint>

namespace engine::render {

enum class CameraClear : int32_t { Skybox = 0, SolidColor = 1, Depth = 2, Nothing = 3 };

}  // namespace engine::render
