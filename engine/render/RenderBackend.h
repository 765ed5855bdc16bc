#pragma once
// Where frames are drawn: OpenGL in a window, or nowhere (headless).
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/render/FrameData.h"

namespace engine::render {

// What the last frame cost the backend.
struct BackendStats {
  int drawCalls = 0;
  int instances = 0;          // surfaces drawn, each once per view it is in
  int triangles = 0;
  int shadowCasterCalls = 0;  // draw calls into the sun's shadow maps (none while nothing changed)
  int samples = 1;            // of the 3D picture
};

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual std::string_view name() const = 0;
  virtual Vector2Int drawableSize() const = 0;
  virtual void Draw(const FrameData& frame) = 0;
  // The last frame's picture, RGBA, bottom row first; false when there is none (headless).
  virtual bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) = 0;
  // Headless: nothing is drawn, every number is 0.
  virtual BackendStats lastFrame() const { return {}; }
};

// Draws nothing; the size is what cameras and the interface take as the screen.
class HeadlessRenderBackend final : public RenderBackend {
 public:
  explicit HeadlessRenderBackend(Vector2Int size = {1280, 720}) : size_(size) {}
  std::string_view name() const override { return "headless"; }
  Vector2Int drawableSize() const override { return size_; }
  void SetSize(Vector2Int s) { size_ = s; }
  void Draw(const FrameData&) override { ++frames_; }
  bool ReadPixels(std::vector<uint8_t>&, int&, int&) override { return false; }
  int frames() const { return frames_; }

 private:
  Vector2Int size_;
  int frames_ = 0;
};

}  // namespace engine::render
