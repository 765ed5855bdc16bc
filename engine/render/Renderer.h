#pragma once
// The render service: at frame step 7 it gathers what every camera sees (mesh renderers, terrain, water
// with its reflection, lines, particles), the lights and the environment, adds the 2D layer (overlays
// registered by the interface and the video player) and hands the frame to its backend. It also takes
// screenshots and holds the quality level, the texture library and the glyph atlas.
//
// Like physics, it keeps its own lists: cameras, lights, mesh renderers, terrain, water, lines and particle
// systems join it when they are enabled and leave when they are disabled, so a frame never walks the world.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/render/Quality.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Roster.h"
#include "engine/render/TextureLibrary.h"
#include "engine/render/ui2d/DrawList2D.h"
#include "engine/render/ui2d/GlyphAtlas.h"

namespace engine::render {

class Camera;
class Light;
class LineRenderer;
class MeshRenderer;
class ParticleSystem;
class Terrain;
class WaterSurface;
struct FrameData;
struct CameraPass;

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

  // The target that cameras naming it draw into, made or resized to `size` on demand.
  std::shared_ptr<Texture2D> RenderTarget(std::string_view name, Vector2Int size);
  // The target of that name, or nothing while no camera draws into it.
  std::shared_ptr<Texture2D> FindRenderTarget(std::string_view name) const;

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

  // The render components call these from OnEnable and OnDisable; without a renderer they do nothing.
  template <class T>
  static void Enlist(T* component) {
    if (Renderer* r = Get()) r->Join(component);
  }
  template <class T>
  static void Delist(T* component) {
    if (Renderer* r = Get()) r->Leave(component);
    else component->slot_.index = -1;
  }
  // Enabled cameras of active objects by depth (then creation), and the first one tagged "MainCamera".
  const std::vector<Camera*>& cameras();
  Camera* mainCamera() const;

 private:
  void Join(Camera* c);
  void Join(Light* l);
  void Join(MeshRenderer* r);
  void Join(Terrain* t);
  void Join(WaterSurface* w);
  void Join(LineRenderer* l);
  void Join(ParticleSystem* p);
  void Leave(Camera* c);
  void Leave(Light* l);
  void Leave(MeshRenderer* r);
  void Leave(Terrain* t);
  void Leave(WaterSurface* w);
  void Leave(LineRenderer* l);
  void Leave(ParticleSystem* p);

  // The steps of a frame, in order.
  void GatherLights(FrameData& frame);
  void BuildPass(Camera* camera, CameraPass& pass, FrameData& frame, int& particleBudget);
  void GatherRenderers(CameraPass& pass, const FrameData& frame, int mask);
  static const Bounds& WorldBox(MeshRenderer& r, const Matrix4x4& model);
  void GatherParticles(Camera* camera, CameraPass& pass, int mask, int& particleBudget);
  void GatherLines(CameraPass& pass, int mask);
  void GatherWater(Camera* camera, CameraPass& pass, const FrameData& frame, int mask);
  void GatherReflection(Camera* camera, CameraPass& pass, const FrameData& frame, const WaterSurface& mirror, int mask);
  static void SortPass(CameraPass& pass);
  // A mesh of this frame's lines or particles, from the renderer's pool (its memory is kept).
  Mesh& StreamedMesh();
  void TakeScreenshots();

  std::unique_ptr<RenderBackend> backend_;
  RenderSettings settings_;
  TextureLibrary textures_;
  GlyphAtlas glyphs_;
  int quality_ = 2;
  bool qualityHeld_ = false;
  std::multimap<int, std::pair<int, Overlay>> overlays_;
  std::map<std::string, std::shared_ptr<Texture2D>, std::less<>> targets_;
  int nextOverlay_ = 1;
  struct Shot {
    std::string path;
    std::function<void(bool)> done;
  };
  std::vector<Shot> screenshots_;
  FrameStats stats_;

  Roster<Camera> cameras_;
  Roster<Light> lights_;
  Roster<MeshRenderer> renderers_;
  Roster<Terrain> terrains_;
  Roster<WaterSurface> waters_;
  Roster<LineRenderer> lines_;
  Roster<ParticleSystem> particles_;
  // Kept from frame to frame, so that a frame's lists reuse their memory.
  std::unique_ptr<FrameData> frame_;
  std::vector<Camera*> sortedCameras_;
  std::vector<Light*> sortedLights_;
  std::vector<std::unique_ptr<Mesh>> streamed_;
  size_t streamedUsed_ = 0;
  std::vector<Shot> takenShots_;
  std::vector<uint8_t> pixels_;
};

}  // namespace engine::render
