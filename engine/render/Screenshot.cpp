/*
 * Encodes a picture as a PNG into a sibling ".part" file and renames it to the target, so the
 * final name appears only after encoding has succeeded.
 */
#include "engine/render/Screenshot.h"

#include <stb/stb_image_write.h>

#include <cstdio>
#include <filesystem>

namespace engine::render {

bool WritePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height) {
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) return false;
  std::string temp = path + ".part";
  // This switch is global to the PNG writer, so it is set for this one call and cleared again
  // straight after.
  stbi_flip_vertically_on_write(1);
  int ok = stbi_write_png(temp.c_str(), width, height, 4, rgba.data(), width * 4);
  stbi_flip_vertically_on_write(0);
  std::error_code ec;
  if (!ok) {
    std::filesystem::remove(temp, ec);
    return false;
  }
  std::filesystem::rename(temp, path, ec);
  if (ec) std::filesystem::remove(temp, ec);
  return !ec;
}

}  // namespace engine::render
