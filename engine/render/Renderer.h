#pragma once
// The render service: at frame step 7 it gathers what every camera sees (mesh renderers, terrain, water
// with its reflection, lines, particles), the lights and the environment, adds the 2D layer (overlays
// registered by the interface and the video player) and hands the frame to its backend. It also takes
// screenshots and holds the quality level, the texture library and the glyph atlas.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/render/Quality.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TextureLibrary.h"
#include "engine/render/ui2d/DrawList2D.h"
#include "engine/render/ui2d/GlyphAtlas.h"

namespace engine::render {

class Camera;

struct FrameStats {
  int passes = 0;
  int opaque = 0, transparent = 0, water = 0;
  int culled = 0;       // outside a camera's view, mask or draw distance
  int particles = 0;    // drawn, after the quality level's cap
  int lines = 0;
  int reflections = 0;  // passes that drew the water's reflection
  int reflected = 0;    // surfaces drawn in the reflections
  int overlayTriangles = 0;
};

class Renderer final : public EngineSystem {
 public:
  Slot slot() const override { return Slot::Picture; }
  using Overlay = std::function<void(DrawList2D& list, Vector2Int screen)>;

  // `texturesDir`: pictures named by authored textures (may be empty).
  Renderer(std::unique_ptr<RenderBackend> backend, std::string texturesDir = {});
  ~Renderer() override;

  static Renderer* Get();
  // The screen size cameras and the interface work in: the renderer's, or 1280 x 720 without one.
  static Vector2Int CurrentScreenSize();

  RenderBackend& backend() { return *backend_; }
  RenderSettings& settings() { return settings_; }
  TextureLibrary& textures() { return textures_; }
  GlyphAtlas& glyphs() { return glyphs_; }
  Vector2Int screenSize() const { return backend_->drawableSize(); }

  int quality() const { return quality_; }
  // 0..3; other values are clamped. Changes nothing while a level is held.
  void SetQuality(int level);
  // Sets the level for the rest of the run (the --quality flag): what the game asks later is not applied.
  void HoldQuality(int level);
  const QualityLevel& qualityLevel() const { return QualityLevelOf(quality_); }

  // Drawn over the 3D picture in order (lower first), every frame until removed.
  int AddOverlay(int order, Overlay overlay);
  void RemoveOverlay(int id);

  // Writes the picture of the next rendered frame to a PNG file; `done` learns whether it worked. A
  // headless backend has no picture: the request fails with a log line.
  void RequestScreenshot(std::string path, std::function<void(bool ok)> done = {});
  bool screenshotPending() const { return !screenshots_.empty(); }

  const FrameStats& stats() const { return stats_; }

  // Frame step 7.
  void Render() override;

 private:
  void BuildPass(Camera* camera, struct FrameData& frame, int& particleBudget);
  void TakeScreenshots();

  std::unique_ptr<RenderBackend> backend_;
  RenderSettings settings_;
  TextureLibrary textures_;
  GlyphAtlas glyphs_;
  int quality_ = 2;
  bool qualityHeld_ = false;
  std::multimap<int, std::pair<int, Overlay>> overlays_;
  int nextOverlay_ = 1;
  struct Shot {
    std::string path;
    std::function<void(bool)> done;
  };
  std::vector<Shot> screenshots_;
  FrameStats stats_;
};

}  // namespace engine::render
