#pragma once
// A camera: perspective, draw order by depth, the layers it sees, how it clears, and the conversions
// between the world and the screen. Screen points are pixels with the origin at the bottom-left corner.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Geometry.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/CameraClear.h"
#include "engine/render/Roster.h"

namespace engine::render {

class Camera final : public Component {
 public:
  using ClearFlags = CameraClear;

  ENGINE_TYPE_NAME("Camera")
  void Visit(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  float depth = 0;            // lower draws first
  int32_t cullingMask = ~0;   // layers it draws
  ClearFlags clearFlags = ClearFlags::Skybox;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
  Rect rect{0, 0, 1, 1};      // viewport, normalised
  // The renderer's target of that name, for an interface image to show; "" draws on the screen.
  std::string targetTexture;
  Vector2 targetSize{512, 512};  // pixels of the target

  // The enabled camera tagged "MainCamera" (the first one), or nothing.
  static Camera* main();
  // Enabled cameras of active objects, by depth (then creation).
  static std::vector<Camera*> allCameras();

  // The viewport in pixels of the current screen, or the whole target of a camera that draws into one.
  Rect pixelRect() const;
  int pixelWidth() const { return static_cast<int>(pixelRect().width); }
  int pixelHeight() const { return static_cast<int>(pixelRect().height); }
  float aspect() const;

  // World to the camera's right-handed view space (looking down -z).
  Matrix4x4 worldToCameraMatrix() const;
  Matrix4x4 projectionMatrix() const;

  // x, y in pixels; z the distance in front of the camera along its forward axis (negative behind it).
  Vector3 WorldToScreenPoint(Vector3 world) const;
  // x, y in 0..1 over the viewport; z as above.
  Vector3 WorldToViewportPoint(Vector3 world) const;
  // A screen point at distance z in front of the camera.
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Ray ScreenPointToRay(Vector2 screen) const;
  Ray ViewportPointToRay(Vector2 viewport) const;

 private:
  friend class Renderer;
  RosterSlot slot_;
};

}  // namespace engine::render
