/*
 * Describes a view of the world and converts points between world, viewport (0 to 1) and screen
 * pixels. The conversions build on one another: pixelRect gives the aspect, the aspect feeds the
 * projection, and projection times view maps a world point to the viewport, with the inverse used
 * for rays. Matrices are computed anew on each call, so changes to fields or transform take effect
 * at once. Camera lookup asks the renderer first and searches the world only when there is none.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"

namespace engine::render {

void Camera::Visit(FieldVisitor& v) {
  Field(v, "fieldOfView", fieldOfView);
  Field(v, "nearClipPlane", nearClipPlane);
  Field(v, "farClipPlane", farClipPlane);
  Field(v, "depth", depth);
  Field(v, "cullingMask", cullingMask);
  Field(v, "clearFlags", clearFlags);
  Field(v, "backgroundColor", backgroundColor);
  Field(v, "targetTexture", targetTexture);
  Field(v, "targetSize", targetSize);
  if (v.BeginObject("rect")) {
    Field(v, "x", rect.x);
    Field(v, "y", rect.y);
    Field(v, "width", rect.width);
    Field(v, "height", rect.height);
    // EndObject belongs to a BeginObject that returned true, so it stays inside the branch.
    v.EndObject();
  }
}

void Camera::OnEnable() { Renderer::Enlist(this); }
void Camera::OnDisable() { Renderer::Delist(this); }

Camera* Camera::main() {
  if (Renderer* r = Renderer::Get()) return r->mainCamera();
  // An engine without a renderer still has cameras to find.
  Engine* e = Engine::current();
  if (!e) return nullptr;
  // Takes the first enabled match in search order; depth plays no part here.
  for (Camera* c : e->world().FindObjectsOfType<Camera>())
    if (c->enabled() && c->gameObject()->CompareTag("MainCamera")) return c;
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  if (Renderer* r = Renderer::Get()) {
    out = r->cameras();
    return out;
  }
  Engine* e = Engine::current();
  if (!e) return out;
  for (Camera* c : e->world().FindObjectsOfType<Camera>())
    if (c->enabled()) out.push_back(c);
  // Lowest depth first; the stable sort keeps cameras of equal depth in the order they were found.
  std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  return out;
}

Rect Camera::pixelRect() const {
  // A texture target ignores `rect` and uses whole pixels, at least 1 each way: 256.7 becomes 256
  // and 0 becomes 1.
  if (!targetTexture.empty()) return {0, 0, std::floor(std::max(1.0f, targetSize.x)), std::floor(std::max(1.0f, targetSize.y))};
  Vector2Int s = Renderer::CurrentScreenSize();
  float w = static_cast<float>(s.x), h = static_cast<float>(s.y);
  // On a 1920 by 1080 screen, a rect of x 0.5, y 0, width 0.5, height 1 gives {960, 0, 960, 1080}.
  return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}

float Camera::aspect() const {
  Rect r = pixelRect();
  return r.height > 0 ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
  // Our world looks down +z; OpenGL's view space down -z, hence the flip after the inverse pose.
  Matrix4x4 pose = Matrix4x4::TRS(transform()->position(), transform()->rotation(), Vector3::one());
  return Matrix4x4::Scale({1, 1, -1}) * pose.Inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
  return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  Vector4 clip = projectionMatrix() * (worldToCameraMatrix() * Vector4(world, 1));
  Vector3 fwd = transform()->forward();
  // Depth is in world units along the forward axis, negative behind the camera, and not the
  // projected depth.
  float z = Vector3::Dot(world - transform()->position(), fwd);
  // Near-zero w means the point has no usable projection; the centre is returned in place of a
  // division that would blow up.
  if (std::fabs(clip.w) < 1e-8f) return {0.5f, 0.5f, z};
  return {(clip.x / clip.w) * 0.5f + 0.5f, (clip.y / clip.w) * 0.5f + 0.5f, z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  Vector3 v = WorldToViewportPoint(world);
  Rect r = pixelRect();
  return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

// Inverts the projection at both ends of the depth range, -1 and 1, so the ray starts on the near
// plane and not at the camera. A viewport x of 0.75 becomes 0.5 in the -1 to 1 range.
Ray Camera::ViewportPointToRay(Vector2 viewport) const {
  Matrix4x4 inv = (projectionMatrix() * worldToCameraMatrix()).Inverse();
  Vector3 ndc{viewport.x * 2 - 1, viewport.y * 2 - 1, -1};
  Vector3 nearP = inv.MultiplyPoint(ndc);
  Vector3 farP = inv.MultiplyPoint({ndc.x, ndc.y, 1});
  return Ray(nearP, farP - nearP);
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
  Rect r = pixelRect();
  // The lower bound of 1 keeps an empty pixel rect from dividing by zero.
  return ViewportPointToRay({(screen.x - r.x) / std::max(1.0f, r.width), (screen.y - r.y) / std::max(1.0f, r.height)});
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  Ray ray = ScreenPointToRay({screen.x, screen.y});
  // z is the distance along the camera's forward axis, not along the ray.
  float along = Vector3::Dot(ray.direction, transform()->forward());
  Vector3 origin = transform()->position();
  // Measured from the camera's position, matching the z of WorldToScreenPoint. With z 10 and
  // `along` 0.8 the step is 12.5 along the ray, which is 10 along forward. A ray almost square to
  // forward uses z unscaled.
  return origin + ray.direction * (along > 1e-6f ? screen.z / along : screen.z);
}

}  // namespace engine::render
