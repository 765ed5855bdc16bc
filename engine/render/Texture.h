#pragma once
// An RGBA picture on the CPU (8 bits a channel, rows from the bottom up, as OpenGL takes them).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"

namespace engine::render {

class Texture2D {
 public:
  Texture2D(int width, int height, Color fill = Color::white());
  int width() const { return width_; }
  int height() const { return height_; }
  std::vector<uint8_t>& pixels() { return pixels_; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  void SetPixel(int x, int y, Color c);
  Color GetPixel(int x, int y) const;
  // Replaces the whole picture (width * height * 4 bytes, bottom row first).
  void SetPixels(int width, int height, std::vector<uint8_t> rgba);

  bool linearFilter = true;
  bool repeat = true;
  bool mipmaps = true;

  uint64_t id() const { return id_; }
  uint64_t version() const { return version_; }
  // After writing pixels: the backend uploads again.
  void MarkChanged() { ++version_; }

  // What a camera draws into, for the interface to show (a shop's turning model): the GPU fills it, its
  // pixels here stay clear.
  static std::shared_ptr<Texture2D> MakeRenderTarget(int width, int height);
  bool renderTarget() const { return renderTarget_; }

  // A PNG or JPEG file; nothing, with the reason, for a missing or damaged one.
  static std::shared_ptr<Texture2D> Load(const std::string& path, std::string& error);
  // Soft tileable clouds in the alpha channel (white colour), made from a seed.
  static std::shared_ptr<Texture2D> MakeClouds(int size, uint32_t seed);
  // A round soft spot for particles.
  static std::shared_ptr<Texture2D> MakeSoftDot(int size);

 private:
  int width_, height_;
  std::vector<uint8_t> pixels_;
  uint64_t id_;
  uint64_t version_ = 1;
  bool renderTarget_ = false;
};

}  // namespace engine::render
