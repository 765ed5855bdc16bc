/*
 * Makes and edits pictures in memory as RGBA, one byte per channel, from a fill colour, an image
 * file or a formula. Rows run bottom first, so Load reverses the decoded rows before handing the
 * buffer to SetPixels. The generators start from a filled picture and write it through SetPixel.
 * SetPixels calls MarkChanged once for the whole replacement, while SetPixel changes bytes without
 * calling it.
 */
#include "engine/render/Texture.h"

#include <stb/stb_image.h>
#include <stb/stb_perlin.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/core/FileReader.h"

namespace engine::render {

namespace {
// Atomic, so textures constructed on different threads still get different ids; 0 is not handed
// out at the start.
std::atomic<uint64_t> nextTextureId{1};
// Clamps first, then rounds to nearest: 0.5 becomes 128, and 1.2 becomes 255 instead of wrapping
// round.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); }
}  // namespace

// Sizes below 1 are raised to 1, so the pixel buffer is never empty after construction.
Texture2D::Texture2D(int width, int height, Color fill)
    : width_(std::max(1, width)), height_(std::max(1, height)), id_(nextTextureId++) {
  pixels_.resize(static_cast<size_t>(width_) * height_ * 4);
  for (size_t i = 0; i < pixels_.size(); i += 4) {
    pixels_[i] = Byte(fill.r);
    pixels_[i + 1] = Byte(fill.g);
    pixels_[i + 2] = Byte(fill.b);
    pixels_[i + 3] = Byte(fill.a);
  }
}

std::shared_ptr<Texture2D> Texture2D::MakeRenderTarget(int width, int height) {
  auto t = std::make_shared<Texture2D>(width, height, Color::clear());
  t->renderTarget_ = true;
  t->mipmaps = false;
  t->repeat = false;
  return t;
}

// Points outside the picture are ignored. In a picture 4 wide, (1, 2) starts at byte (2 * 4 + 1) *
// 4 = 36.
void Texture2D::SetPixel(int x, int y, Color c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  size_t i = (static_cast<size_t>(y) * width_ + x) * 4;
  pixels_[i] = Byte(c.r);
  pixels_[i + 1] = Byte(c.g);
  pixels_[i + 2] = Byte(c.b);
  pixels_[i + 3] = Byte(c.a);
}

Color Texture2D::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
  size_t i = (static_cast<size_t>(y) * width_ + x) * 4;
  return {pixels_[i] / 255.0f, pixels_[i + 1] / 255.0f, pixels_[i + 2] / 255.0f, pixels_[i + 3] / 255.0f};
}

void Texture2D::SetPixels(int width, int height, std::vector<uint8_t> rgba) {
  // A mismatch keeps the old picture whole: 2 x 2 needs exactly 16 bytes. GetPixel and SetPixel
  // check only width and height, so the buffer must always agree with them.
  if (width < 1 || height < 1 || rgba.size() != static_cast<size_t>(width) * height * 4) return;
  width_ = width;
  height_ = height;
  pixels_ = std::move(rgba);
  MarkChanged();
}

std::shared_ptr<Texture2D> Texture2D::Load(const std::string& path, std::string& error) {
  FileRead read = ReadWholeFile(path);
  if (!read.ok()) {
    error = read.error;
    return nullptr;
  }
  // `n` receives the file's own channel count; the final 4 in the call asks for RGBA regardless,
  // which is why the stride is w * 4.
  int w = 0, h = 0, n = 0;
  // The decoder's own flip switch is one flag for the whole process, and the interface's picture loader
  // reads top row first: the rows are turned here instead, so neither loader depends on which ran first.
  unsigned char* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(read.bytes.data()),
                                              static_cast<int>(read.bytes.size()), &w, &h, &n, 4);
  if (!data) {
    error = path + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "unreadable");
    return nullptr;
  }
  const size_t stride = static_cast<size_t>(w) * 4;
  std::vector<uint8_t> rows(stride * static_cast<size_t>(h));
  for (int y = 0; y < h; ++y)
    std::copy_n(data + static_cast<size_t>(y) * stride, stride, &rows[static_cast<size_t>(h - 1 - y) * stride]);
  stbi_image_free(data);
  // A 1 x 1 start avoids filling a full-size buffer that SetPixels would replace at once.
  auto t = std::make_shared<Texture2D>(1, 1);
  t->SetPixels(w, h, std::move(rows));
  return t;
}

// White everywhere, with the cloud shape in alpha. The picture tiles: the coordinates span 4 noise
// units, and each octave wraps at 4 times its frequency (4, 8, 16, 32), so opposite edges meet.
std::shared_ptr<Texture2D> Texture2D::MakeClouds(int size, uint32_t seed) {
  auto t = std::make_shared<Texture2D>(size, size, Color::white());
  float period = 4;
  int wrap = static_cast<int>(period);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float u = static_cast<float>(x) / static_cast<float>(size) * period;
      float v = static_cast<float>(y) / static_cast<float>(size) * period;
      float n = 0, amp = 0.5f, f = 1;
      for (int o = 0; o < 4; ++o) {
        n += amp * stb_perlin_noise3_wrap_nonpow2(u * f, v * f, static_cast<float>(seed % 97),
                                                  wrap * static_cast<int>(f), wrap * static_cast<int>(f), 0, static_cast<unsigned char>(seed));
        amp *= 0.5f;
        f *= 2;
      }
      // Noise of -0.1 or less is fully clear and 0.525 or more fully opaque. The curve a * a * (3
      // - 2 * a) then eases both ends and keeps 0.5 at 0.5.
      float a = Mathf::Clamp01((n + 0.1f) * 1.6f);
      t->SetPixel(x, y, {1, 1, 1, a * a * (3 - 2 * a)});
    }
  return t;
}

std::shared_ptr<Texture2D> Texture2D::MakeSoftDot(int size) {
  auto t = std::make_shared<Texture2D>(size, size, Color::white());
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // The half pixel samples centres, which keeps the dot symmetric: size 4 gives -0.75, -0.25,
      // 0.25 and 0.75.
      float dx = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2 - 1;
      float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2 - 1;
      float a = Mathf::Clamp01(1.0f - std::sqrt(dx * dx + dy * dy));
      // Squaring makes the fade steeper near the middle: halfway to the edge alpha is 0.25, and
      // from the inscribed circle outward it is 0.
      t->SetPixel(x, y, {1, 1, 1, a * a});
    }
  t->repeat = false;
  return t;
}

}  // namespace engine::render
