#pragma once
// PNG files from pictures held bottom row first.
#include <cstdint>
#include <string>
#include <vector>

namespace engine::render {

// Writes the file (through a temporary one, so a failed write leaves no half picture); false on failure.
bool WritePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height);

}  // namespace engine::render
