#pragma once
// One frame as the renderer hands it to a backend: per camera the view and what it sees, sorted; the
// lights and the environment; the 2D layer on top. Pointers in it live until the backend's Draw returns.
// The renderer keeps one FrameData and refills it every frame, so its lists keep their memory.
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Geometry.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/CameraClear.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Quality.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture.h"
#include "engine/render/ui2d/DrawList2D.h"

namespace engine::render {

struct DrawItem {
  const Mesh* mesh = nullptr;
  const Material* material = nullptr;
  Matrix4x4 model;
  float distance = 0;  // from the camera, for sorting
  bool castShadows = false;
  // Made anew this frame (lines, particles): the backend streams it instead of keeping it.
  bool streamed = false;
  // Stands still: the shadow of what stands still is kept while the sun stays where it is.
  bool still = false;
};

struct WaterItem {
  const Mesh* mesh = nullptr;
  Matrix4x4 model;
  Color shallowColor, deepColor;
  float waveScale = 0, waveSpeed = 0, reflectionStrength = 0, opacity = 1;
  bool reflection = false;  // samples the pass's reflection picture
};

struct ViewData {
  Matrix4x4 view, projection, viewProjection;
  Vector3 position;
  bool mirrored = false;    // drawn through the water's mirror: faces turn the other way
  float clipBelowY = -1e30f;  // nothing under this height is drawn (the mirror's own side)
};

struct CameraPass {
  ViewData view;
  // Drawn into this texture (the whole of it) instead of the 3D picture; nothing for the screen.
  std::shared_ptr<Texture2D> target;
  Rect viewport;  // pixels of the 3D picture, or of the target
  CameraClear clear = CameraClear::Skybox;
  Color background;
  std::vector<DrawItem> opaque;       // by look (shader, material, mesh), then near to far
  std::vector<DrawItem> transparent;  // far to near
  std::vector<WaterItem> water;
  bool hasReflection = false;
  float reflectionTop = 1.0f;  // of the viewport's height: above the horizon no water can show the mirror
  ViewData reflectionView;
  std::vector<DrawItem> reflectionOpaque, reflectionTransparent;

  // Empties the lists and keeps their memory.
  void Clear() {
    opaque.clear();
    transparent.clear();
    water.clear();
    reflectionOpaque.clear();
    reflectionTransparent.clear();
    hasReflection = false;
    reflectionTop = 1.0f;
    reflectionView = {};
  }
};

struct LightData {
  bool directional = true;
  Vector3 direction;  // the way the light travels (directional)
  Vector3 position;   // point
  Color color;        // times the intensity
  float range = 10;
  bool shadows = false;
};

struct FrameData {
  Vector2Int size;  // of the whole picture, pixels
  float time = 0;   // seconds, for waves and clouds
  QualityLevel quality{};
  RenderSettings settings;
  std::vector<LightData> lights;
  std::vector<CameraPass> passes;  // one per camera, by depth
  DrawList2D overlay;
  int particlesDrawn = 0;
};

}  // namespace engine::render
