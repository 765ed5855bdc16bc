#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameData.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Terrain.h"
#include "engine/render/WaterSurface.h"

namespace engine::render {

namespace {

struct Frustum {
  Vector4 planes[6];
  explicit Frustum(const Matrix4x4& m) {
    auto row = [&](int r) { return Vector4{m.at(r, 0), m.at(r, 1), m.at(r, 2), m.at(r, 3)}; };
    Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    planes[0] = r3 + r0;
    planes[1] = r3 - r0;
    planes[2] = r3 + r1;
    planes[3] = r3 - r1;
    planes[4] = r3 + r2;
    planes[5] = r3 - r2;
  }
  bool Sees(const Bounds& b) const {
    for (const Vector4& p : planes) {
      Vector3 n{p.x, p.y, p.z};
      float reach = std::fabs(n.x) * b.extents.x + std::fabs(n.y) * b.extents.y + std::fabs(n.z) * b.extents.z;
      if (Vector3::Dot(n, b.center) + p.w + reach < 0) return false;
    }
    return true;
  }
};

float DistanceToBox(const Bounds& b, Vector3 p) {
  Vector3 d = Vector3::Max(Vector3{}, Vector3::Max(b.min() - p, p - b.max()));
  return d.Magnitude();
}

bool Visible(const GameObject* g, int mask) { return g->activeInHierarchy() && (mask & (1 << g->layer())) != 0; }

Matrix4x4 MirrorAt(float height) {
  return Matrix4x4::Translate({0, height, 0}) * Matrix4x4::Scale({1, -1, 1}) * Matrix4x4::Translate({0, -height, 0});
}

}  // namespace

Renderer::Renderer(std::unique_ptr<RenderBackend> backend, std::string texturesDir)
    : backend_(backend ? std::move(backend) : std::make_unique<HeadlessRenderBackend>()), textures_(std::move(texturesDir)) {}

Renderer::~Renderer() = default;

Renderer* Renderer::Get() {
  Engine* e = Engine::current();
  return e ? e->GetService<Renderer>() : nullptr;
}

Vector2Int Renderer::CurrentScreenSize() {
  Renderer* r = Get();
  return r ? r->screenSize() : Vector2Int{1280, 720};
}

void Renderer::SetQuality(int level) {
  if (qualityHeld_) {
    Log::Dev("render: quality {} asked for; {} is held for this run", level, quality_);
    return;
  }
  quality_ = std::clamp(level, 0, 3);
}

void Renderer::HoldQuality(int level) {
  quality_ = std::clamp(level, 0, 3);
  qualityHeld_ = true;
}

int Renderer::AddOverlay(int order, Overlay overlay) {
  int id = nextOverlay_++;
  overlays_.emplace(order, std::make_pair(id, std::move(overlay)));
  return id;
}

void Renderer::RemoveOverlay(int id) {
  for (auto it = overlays_.begin(); it != overlays_.end(); ++it)
    if (it->second.first == id) {
      overlays_.erase(it);
      return;
    }
}

void Renderer::RequestScreenshot(std::string path, std::function<void(bool)> done) {
  screenshots_.push_back({std::move(path), std::move(done)});
}

void Renderer::BuildPass(Camera* cam, FrameData& frame, int& particleBudget) {
  CameraPass pass;
  Rect pr = cam->pixelRect();
  pass.viewport = pr;
  pass.clearFlags = static_cast<int>(cam->clearFlags);
  pass.background = cam->backgroundColor;
  Vector3 eye = cam->transform()->position();
  pass.view.view = cam->worldToCameraMatrix();
  pass.view.projection = cam->projectionMatrix();
  pass.view.viewProjection = pass.view.projection * pass.view.view;
  pass.view.position = eye;
  Frustum frustum(pass.view.viewProjection);
  const QualityLevel& q = frame.quality;
  World& world = Engine::Get().world();
  int mask = cam->cullingMask;

  // `above`: in a mirror, what lies wholly under the water cannot show and is left out.
  auto place = [&](MeshRenderer* r, std::vector<DrawItem>& opaque, std::vector<DrawItem>& transparent, int layerMask,
                   const Frustum* cull, Vector3 from, float above = -1e30f) {
    if (!r->enabled() || !r->mesh() || !Visible(r->gameObject(), layerMask)) return false;
    if (auto* ground = dynamic_cast<Terrain*>(r)) {
      // Ground is drawn tile by tile, whatever its distance: the world ends at its edge, not before.
      Matrix4x4 model = r->transform()->localToWorldMatrix();
      const Material* m = r->sharedMaterial().get();
      if (!m) return false;
      bool any = false;
      for (const auto& tile : ground->tiles()) {
        Bounds tb = TransformBounds(tile->bounds(), model);
        if ((cull && !cull->Sees(tb)) || tb.max().y < above) continue;
        opaque.push_back({tile.get(), m, model, DistanceToBox(tb, from), r->castShadows});
        any = true;
      }
      return any;
    }
    Bounds b = r->worldBounds();
    if ((cull && !cull->Sees(b)) || b.max().y < above) return false;
    if (DistanceToBox(b, from) > q.drawDistance) return false;
    Matrix4x4 model = r->transform()->localToWorldMatrix();
    for (const auto& m : r->sharedMaterials()) {
      if (!m) continue;
      DrawItem item{r->mesh().get(), m.get(), model, Vector3::Distance(b.center, from), r->castShadows};
      (m->transparent() ? transparent : opaque).push_back(item);
    }
    return true;
  };

  auto renderers = world.FindObjectsOfType<MeshRenderer>();
  for (MeshRenderer* r : renderers) {
    if (!place(r, pass.opaque, pass.transparent, mask, &frustum, eye)) ++stats_.culled;
  }

  // Particles: camera-facing quads, within the frame's budget.
  Vector3 right = cam->transform()->right(), up = cam->transform()->up();
  for (ParticleSystem* ps : world.FindObjectsOfType<ParticleSystem>()) {
    if (!ps->enabled() || ps->particleCount() == 0 || !Visible(ps->gameObject(), mask) || !ps->material()) continue;
    if (particleBudget <= 0) break;
    const auto& parts = ps->particles();
    size_t stride = parts.size() > static_cast<size_t>(particleBudget) ? (parts.size() + particleBudget - 1) / particleBudget : 1;
    auto mesh = std::make_unique<Mesh>();
    Matrix4x4 toWorld = ps->worldSpace() ? Matrix4x4::identity() : ps->transform()->localToWorldMatrix();
    for (size_t i = 0; i < parts.size(); i += stride) {
      const auto& p = parts[i];
      float t = p.age / p.lifetime;
      float s = p.size * Mathf::LerpUnclamped(1.0f, ps->endSize, t) * 0.5f;
      Color c = Color::Lerp(p.color, ps->endColor, t);
      Vector3 at = toWorld.MultiplyPoint3x4(p.position);
      Vector3 n = -cam->transform()->forward();
      uint32_t a = mesh->Add(at - right * s - up * s, n, {0, 0}, c);
      mesh->Add(at + right * s - up * s, n, {1, 0}, c);
      mesh->Add(at + right * s + up * s, n, {1, 1}, c);
      mesh->Add(at - right * s + up * s, n, {0, 1}, c);
      mesh->indices.insert(mesh->indices.end(), {a, a + 1, a + 2, a, a + 2, a + 3});
      --particleBudget;
      ++stats_.particles;
    }
    mesh->MarkChanged();
    pass.transparent.push_back({mesh.get(), ps->material(), Matrix4x4::identity(),
                                Vector3::Distance(mesh->bounds().center, eye), false});
    frame.transient.push_back(std::move(mesh));
  }

  // Lines: ribbons turned toward the camera.
  for (LineRenderer* lr : world.FindObjectsOfType<LineRenderer>()) {
    if (!lr->enabled() || lr->positionCount() < 2 || !Visible(lr->gameObject(), mask) || !lr->material()) continue;
    auto mesh = std::make_unique<Mesh>();
    const auto& pts = lr->positions();
    Matrix4x4 toWorld = lr->useWorldSpace ? Matrix4x4::identity() : lr->transform()->localToWorldMatrix();
    size_t n = pts.size();
    for (size_t i = 0; i < n; ++i) {
      Vector3 p = toWorld.MultiplyPoint3x4(pts[i]);
      Vector3 prev = toWorld.MultiplyPoint3x4(pts[i > 0 ? i - 1 : i]);
      Vector3 next = toWorld.MultiplyPoint3x4(pts[i + 1 < n ? i + 1 : i]);
      float t = static_cast<float>(i) / static_cast<float>(n - 1);
      Vector3 side = Vector3::Cross(next - prev, eye - p).Normalized() * (Mathf::Lerp(lr->startWidth, lr->endWidth, t) * 0.5f);
      Color c = Color::Lerp(lr->startColor, lr->endColor, t);
      Vector3 nn = (eye - p).Normalized();
      mesh->Add(p - side, nn, {t, 0}, c);
      mesh->Add(p + side, nn, {t, 1}, c);
      if (i > 0) {
        uint32_t a = static_cast<uint32_t>(2 * (i - 1));
        mesh->indices.insert(mesh->indices.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
      }
    }
    mesh->MarkChanged();
    if (!frustum.Sees(mesh->bounds())) continue;
    pass.transparent.push_back({mesh.get(), lr->material(), Matrix4x4::identity(),
                                Vector3::Distance(mesh->bounds().center, eye), false});
    frame.transient.push_back(std::move(mesh));
    ++stats_.lines;
  }

  // Water, and its mirror picture when any visible water asks for one.
  const WaterSurface* mirror = nullptr;
  for (WaterSurface* w : world.FindObjectsOfType<WaterSurface>()) {
    if (!w->enabled() || !w->mesh() || !Visible(w->gameObject(), mask)) continue;
    WaterItem item;
    item.mesh = w->mesh();
    item.model = w->transform()->localToWorldMatrix();
    item.shallowColor = w->shallowColor;
    item.deepColor = w->deepColor;
    item.waveScale = w->waveScale;
    item.waveSpeed = w->waveSpeed;
    item.reflectionStrength = w->reflectionStrength;
    item.opacity = w->opacity;
    item.reflection = w->reflection && q.reflectionScale > 0;
    if (item.reflection && !mirror) mirror = w;
    pass.water.push_back(item);
  }
  if (mirror) {
    float h = mirror->transform()->position().y;
    pass.hasReflection = true;
    ViewData& rv = pass.reflectionView;
    rv.view = pass.view.view * MirrorAt(h);
    rv.projection = pass.view.projection;
    rv.viewProjection = rv.projection * rv.view;
    rv.position = Vector3{eye.x, 2 * h - eye.y, eye.z};
    rv.mirrored = true;
    rv.clipBelowY = h - 0.05f;
    // The horizon of the water plane on the screen: its highest point at the left or right edge of view.
    Vector3 flat{cam->transform()->forward().x, 0, cam->transform()->forward().z};
    Vector3 side{cam->transform()->right().x, 0, cam->transform()->right().z};
    if (eye.y > h && flat.SqrMagnitude() > 1e-4f) {
      float halfWidth = std::tan(cam->fieldOfView * 0.5f * Mathf::Deg2Rad) * cam->aspect();
      float top = 0;
      for (float s : {-1.0f, 1.0f}) {
        Vector3 dir = (flat.Normalized() + side.Normalized() * (s * halfWidth)).Normalized();
        Vector3 far = eye + dir * (cam->farClipPlane * 0.9f);
        far.y = h;
        Vector4 clip = pass.view.viewProjection * Vector4(far, 1);
        top = std::max(top, clip.w > 0 ? (clip.y / clip.w) * 0.5f + 0.5f : 1.0f);
      }
      pass.reflectionTop = Mathf::Clamp01(top + 0.04f);
    }
    Frustum rf(rv.viewProjection);
    int rmask = mask & mirror->reflectionMask & ~(1 << 4);
    for (MeshRenderer* r : renderers) place(r, pass.reflectionOpaque, pass.reflectionTransparent, rmask, &rf, rv.position, h);
    // Particles and lines seen in the mirror, as the camera sees them.
    for (const DrawItem& t : pass.transparent)
      if (t.material && (t.material->shader() == "Particles" || t.material->shader() == "Line"))
        pass.reflectionTransparent.push_back(t);
    ++stats_.reflections;
    stats_.reflected += static_cast<int>(pass.reflectionOpaque.size() + pass.reflectionTransparent.size());
  }

  auto nearFirst = [](const DrawItem& a, const DrawItem& b) {
    if (a.material->shader() != b.material->shader()) return a.material->shader() < b.material->shader();
    return a.distance < b.distance;
  };
  auto farFirst = [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; };
  std::stable_sort(pass.opaque.begin(), pass.opaque.end(), nearFirst);
  std::stable_sort(pass.transparent.begin(), pass.transparent.end(), farFirst);
  std::stable_sort(pass.reflectionOpaque.begin(), pass.reflectionOpaque.end(), nearFirst);
  std::stable_sort(pass.reflectionTransparent.begin(), pass.reflectionTransparent.end(), farFirst);
  stats_.opaque += static_cast<int>(pass.opaque.size());
  stats_.transparent += static_cast<int>(pass.transparent.size());
  stats_.water += static_cast<int>(pass.water.size());
  frame.passes.push_back(std::move(pass));
}

void Renderer::Render() {
  Engine* e = Engine::current();
  if (!e) return;
  stats_ = {};
  FrameData frame;
  frame.size = backend_->drawableSize();
  frame.time = static_cast<float>(e->time().unscaledTime);
  frame.quality = qualityLevel();
  frame.settings = settings_;

  std::vector<Light*> lights;
  for (Light* l : e->world().FindObjectsOfType<Light>())
    if (l->enabled() && l->intensity > 0) lights.push_back(l);
  // The brightest directional light first: it is the sun that casts shadows.
  std::stable_sort(lights.begin(), lights.end(), [](Light* a, Light* b) {
    if ((a->type == Light::Type::Directional) != (b->type == Light::Type::Directional))
      return a->type == Light::Type::Directional;
    return a->intensity > b->intensity;
  });
  for (Light* l : lights) {
    LightData d;
    d.directional = l->type == Light::Type::Directional;
    d.direction = l->transform()->forward();
    d.position = l->transform()->position();
    d.color = Color{l->color.r, l->color.g, l->color.b, 1} * l->intensity;
    d.color.a = 1;
    d.range = l->range;
    d.shadows = l->shadows;
    frame.lights.push_back(d);
  }

  int budget = frame.quality.particleCap;
  for (Camera* c : Camera::allCameras()) {
    if (!c->gameObject()->activeInHierarchy()) continue;
    BuildPass(c, frame, budget);
  }
  stats_.passes = static_cast<int>(frame.passes.size());
  frame.particlesDrawn = stats_.particles;

  for (auto& [order, entry] : overlays_) entry.second(frame.overlay, frame.size);
  stats_.overlayTriangles = static_cast<int>(frame.overlay.indices().size() / 3);

  backend_->Draw(frame);
  TakeScreenshots();
}

void Renderer::TakeScreenshots() {
  if (screenshots_.empty()) return;
  std::vector<Shot> shots;
  shots.swap(screenshots_);
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  bool have = backend_->ReadPixels(rgba, w, h);
  for (Shot& s : shots) {
    bool ok = have && WritePng(s.path, rgba, w, h);
    if (!have) Log::Warn("screenshot {}: the {} renderer has no picture to write", s.path, backend_->name());
    else if (!ok) Log::Error("screenshot {} could not be written", s.path);
    else Log::Info("screenshot written to {}", s.path);
    if (s.done) s.done(ok);
  }
}

}  // namespace engine::render
