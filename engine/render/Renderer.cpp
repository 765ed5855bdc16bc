/*
 * Turns the enabled render components into one FrameData per frame and hands it to the backend.
 * Components join and leave lists; Render walks these lists for each camera, culls against its
 * view and fills a pass with solid, blended, water and mirror items, which are sorted last. Draw
 * items hold raw pointers to meshes and materials, so these must live until the backend has drawn.
 * The pool of streamed meshes, the particle budget and the statistics are shared by the passes of
 * a frame and start afresh in Render.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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

// Six planes taken from the rows of a world-to-clip matrix. A point is inside when -w <= x <= w,
// and likewise for y and z, so r3 + r0 and r3 - r0 are both at least 0 there. The planes are not
// normalised: only the sign of a result may be used, not its size as a distance.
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
  // Rejects a box when even its corner farthest along a plane's normal lies behind that plane.
  // With normal (1, 0, 0) and w 5, a box centred at x -7 with extent 1 gives -7 + 5 + 1 = -1 and
  // is out; with extent 3 it gives 1 and stays. A box outside near a corner of the view may still
  // pass, which costs a draw but loses nothing.
  bool Sees(const Bounds& b) const {
    for (const Vector4& p : planes) {
      Vector3 n{p.x, p.y, p.z};
      float reach = std::fabs(n.x) * b.extents.x + std::fabs(n.y) * b.extents.y + std::fabs(n.z) * b.extents.z;
      if (Vector3::Dot(n, b.center) + p.w + reach < 0) return false;
    }
    return true;
  }
};

// Distance to the nearest point of the box, 0 inside it. For a box from 0 to 2 on each axis and p
// (5, 1, -4) the gaps are 3, 0 and 4, so the result is 5.
float DistanceToBox(const Bounds& b, Vector3 p) {
  Vector3 d = Vector3::Max(Vector3{}, Vector3::Max(b.min() - p, p - b.max()));
  return d.Magnitude();
}

// Enabled components of active objects are the only ones in the renderer's lists: the layer is what is left.
bool Visible(const GameObject* g, int mask) { return (mask & (1 << g->layer())) != 0; }

// An unknown layer name gives 0, so taking its bit out of a mask changes nothing.
int LayerBit(std::string_view name) {
  int layer = Engine::Get().layers().Index(name);
  return layer >= 0 ? 1 << layer : 0;
}

// A surface drawn in a frame moves or stands: what stood still for a few frames keeps its shadow.
bool Still(Matrix4x4& last, int& stillFrames, const Matrix4x4& model) {
  // Compared bit for bit: the smallest change of the matrix counts as movement and starts the
  // count again.
  if (std::memcmp(last.data(), model.data(), 16 * sizeof(float)) == 0) {
    // The cap keeps the counter from overflowing on things that never move.
    if (stillFrames < 1000) ++stillFrames;
  } else {
    last = model;
    stillFrames = 0;
  }
  // After the call that stores a new matrix, the second call that finds it unchanged is the first
  // to answer true.
  return stillFrames >= 2;
}

// Read from right to left: y becomes y - height, then height - y, then 2 * height - y. With the
// water at 2, a point at 5 lands at -1. The flip also reverses the winding of triangles.
Matrix4x4 MirrorAt(float height) {
  return Matrix4x4::Translate({0, height, 0}) * Matrix4x4::Scale({1, -1, 1}) * Matrix4x4::Translate({0, -height, 0});
}

}  // namespace

// A null backend is replaced by the headless one, so backend_ can be used without a test
// everywhere else.
Renderer::Renderer(std::unique_ptr<RenderBackend> backend, std::string texturesDir)
    : backend_(backend ? std::move(backend) : std::make_unique<HeadlessRenderBackend>()),
      textures_(std::move(texturesDir)),
      frame_(std::make_unique<FrameData>()) {
  // Components enabled before the renderer came join it now; every later one joins by itself.
  Engine* e = Engine::current();
  if (!e) return;
  for (const auto& g : e->world().objects()) {
    if (!g || !g->activeInHierarchy()) continue;
    for (Component* c : g->GetComponents<Component>()) {
      if (!c->isActiveAndEnabled()) continue;
      // The first cast that fits wins, so a class derived from another one in this chain must be
      // tested before its base.
      if (auto* t = dynamic_cast<Terrain*>(c)) Join(t);
      else if (auto* m = dynamic_cast<MeshRenderer*>(c)) Join(m);
      else if (auto* cam = dynamic_cast<Camera*>(c)) Join(cam);
      else if (auto* l = dynamic_cast<Light*>(c)) Join(l);
      else if (auto* w = dynamic_cast<WaterSurface*>(c)) Join(w);
      else if (auto* lr = dynamic_cast<LineRenderer*>(c)) Join(lr);
      else if (auto* p = dynamic_cast<ParticleSystem*>(c)) Join(p);
    }
  }
}

// Defaulted here because FrameData is complete in this file, as deleting frame_ requires.
Renderer::~Renderer() = default;

Renderer* Renderer::Get() {
  Engine* e = Engine::current();
  return e ? e->GetService<Renderer>() : nullptr;
}

// Without a renderer the answer is the headless backend's default size, so layout code gets a
// usable screen in either case.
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

// Sets the level directly, past the test in SetQuality, so a second call can still change a held
// level.
void Renderer::HoldQuality(int level) {
  quality_ = std::clamp(level, 0, 3);
  qualityHeld_ = true;
}

// The returned id is the only handle RemoveOverlay takes; ids count up and are not given out
// again.
int Renderer::AddOverlay(int order, Overlay overlay) {
  int id = nextOverlay_++;
  overlays_.emplace(order, std::make_pair(id, std::move(overlay)));
  return id;
}

// The container is keyed by order, so the id has to be searched for. An unknown id does nothing.
void Renderer::RemoveOverlay(int id) {
  for (auto it = overlays_.begin(); it != overlays_.end(); ++it)
    if (it->second.first == id) {
      overlays_.erase(it);
      return;
    }
}

// The same name and size give the same texture each time. Another size makes a new texture under
// that name, while holders of the old one keep it through their own shared pointer.
std::shared_ptr<Texture2D> Renderer::RenderTarget(std::string_view name, Vector2Int size) {
  // Clamped before the comparison, so a request for 5000 finds the stored 4096 target instead of
  // making a new one on every call.
  size = {std::clamp(size.x, 1, 4096), std::clamp(size.y, 1, 4096)};
  auto it = targets_.find(name);
  if (it != targets_.end() && it->second->width() == size.x && it->second->height() == size.y) return it->second;
  auto target = Texture2D::MakeRenderTarget(size.x, size.y);
  targets_[std::string(name)] = target;
  return target;
}

std::shared_ptr<Texture2D> Renderer::FindRenderTarget(std::string_view name) const {
  auto it = targets_.find(name);
  return it == targets_.end() ? nullptr : it->second;
}

// Only queued here: the picture is read at the end of the next Render, and `done` is called from
// there.
void Renderer::RequestScreenshot(std::string path, std::function<void(bool)> done) {
  screenshots_.push_back({std::move(path), std::move(done)});
}

void Renderer::Join(Camera* c) { cameras_.Add(c, c->slot_); }
void Renderer::Join(Light* l) { lights_.Add(l, l->slot_); }
void Renderer::Join(MeshRenderer* r) { renderers_.Add(r, r->slot_); }
void Renderer::Join(Terrain* t) { terrains_.Add(t, t->slot_); }
void Renderer::Join(WaterSurface* w) { waters_.Add(w, w->slot_); }
void Renderer::Join(LineRenderer* l) { lines_.Add(l, l->slot_); }
void Renderer::Join(ParticleSystem* p) { particles_.Add(p, p->slot_); }
// Only the slot the component carries is handed over, so it must still be the one from its Join.
void Renderer::Leave(Camera* c) { cameras_.Remove(c->slot_); }
void Renderer::Leave(Light* l) { lights_.Remove(l->slot_); }
void Renderer::Leave(MeshRenderer* r) { renderers_.Remove(r->slot_); }
void Renderer::Leave(Terrain* t) { terrains_.Remove(t->slot_); }
void Renderer::Leave(WaterSurface* w) { waters_.Remove(w->slot_); }
void Renderer::Leave(LineRenderer* l) { lines_.Remove(l->slot_); }
void Renderer::Leave(ParticleSystem* p) { particles_.Remove(p->slot_); }

// The result refers to a member that the next call refills, so it should not be kept across calls.
const std::vector<Camera*>& Renderer::cameras() {
  // By depth, then in the order they were made (no stable sort: it would take scratch memory every frame).
  cameras_.SortedByCreation(sortedCameras_);
  std::sort(sortedCameras_.begin(), sortedCameras_.end(), [](Camera* a, Camera* b) {
    if (a->depth != b->depth) return a->depth < b->depth;
    return a->serial() < b->serial();
  });
  return sortedCameras_;
}

// Of several cameras with the tag the first made wins, whatever the order of the list; null when
// none has it.
Camera* Renderer::mainCamera() const {
  Camera* first = nullptr;
  for (Camera* c : cameras_.items())
    if (c->gameObject()->CompareTag("MainCamera") && (!first || c->serial() < first->serial())) first = c;
  return first;
}

// Lends an emptied mesh from a pool that Render makes available again each frame. The meshes sit
// behind unique pointers, so those already in draw items keep their address when the pool grows.
// The caller fills it and calls MarkChanged; lowering streamedUsed_ gives back the mesh taken
// last, and only that one.
Mesh& Renderer::StreamedMesh() {
  if (streamedUsed_ == streamed_.size()) streamed_.push_back(std::make_unique<Mesh>());
  Mesh& m = *streamed_[streamedUsed_++];
  m.positions.clear();
  m.normals.clear();
  m.uvs.clear();
  m.colors.clear();
  m.indices.clear();
  return m;
}

void Renderer::GatherLights(FrameData& frame) {
  lights_.SortedByCreation(sortedLights_);
  // Drops unlit lights from the sorted copy only; lights_ keeps them, so they return once their
  // intensity rises.
  std::erase_if(sortedLights_, [](Light* l) { return l->intensity <= 0; });
  // The brightest directional light first: it is the sun that casts shadows. Equal ones by creation.
  std::sort(sortedLights_.begin(), sortedLights_.end(), [](Light* a, Light* b) {
    if ((a->type == Light::Type::Directional) != (b->type == Light::Type::Directional))
      return a->type == Light::Type::Directional;
    if (a->intensity != b->intensity) return a->intensity > b->intensity;
    return a->serial() < b->serial();
  });
  for (Light* l : sortedLights_) {
    LightData d;
    d.directional = l->type == Light::Type::Directional;
    d.direction = l->transform()->forward();
    d.position = l->transform()->position();
    // Intensity is multiplied into the colour, so channels may pass 1; alpha is set back to 1
    // afterwards.
    d.color = Color{l->color.r, l->color.g, l->color.b, 1} * l->intensity;
    d.color.a = 1;
    d.range = l->range;
    d.shadows = l->shadows;
    frame.lights.push_back(d);
  }
}

namespace {

// What one view takes from the scene's surfaces: its frustum, where it looks from, and for a mirror the
// water's height (what lies wholly under it cannot show) and the smallest surface worth drawing.
struct ViewCut {
  const Frustum* frustum = nullptr;
  Vector3 from;
  // The default heights and distances switch their tests off: no real box lies below -1e30 or
  // farther than 1e30.
  float above = -1e30f;
  float drawDistance = 1e30f;
  float minSize = 0;  // metres across per metre of distance
};

// Serves both the camera's own view and the mirror; only the mirror sets a height in `above` that
// can drop tiles.
void PlaceTerrain(Terrain& ground, std::vector<DrawItem>& opaque, const ViewCut& cut, FrameStats& stats) {
  // Ground is drawn tile by tile, whatever its distance: the world ends at its edge, not before.
  const Material* m = ground.sharedMaterial().get();
  if (!m) return;
  Matrix4x4 model = ground.transform()->localToWorldMatrix();
  for (const auto& tile : ground.tiles()) {
    Bounds tb = TransformBounds(tile->bounds(), model);
    if (!cut.frustum->Sees(tb) || tb.max().y < cut.above) {
      ++stats.culled;
      continue;
    }
    // The last flag marks the tile as standing still without asking Still.
    opaque.push_back({tile.get(), m, model, DistanceToBox(tb, cut.from), ground.castShadows, false, true});
  }
}

}  // namespace

// Keeps the world box on the renderer component and works it out again only when the mesh, its
// version or the matrix differs. A mesh edited in place therefore needs its version to move. mesh_
// must not be null; both callers test it first.
const Bounds& Renderer::WorldBox(MeshRenderer& r, const Matrix4x4& model) {
  const Mesh& mesh = *r.mesh_;
  if (r.worldBoxMesh_ != mesh.id() || r.worldBoxVersion_ != mesh.version() ||
      std::memcmp(r.worldBoxModel_.data(), model.data(), 16 * sizeof(float)) != 0) {
    r.worldBox_ = TransformBounds(mesh.bounds(), model);
    r.worldBoxModel_ = model;
    r.worldBoxMesh_ = mesh.id();
    r.worldBoxVersion_ = mesh.version();
  }
  return r.worldBox_;
}

void Renderer::GatherRenderers(CameraPass& pass, const FrameData& frame, int mask) {
  Frustum frustum(pass.view.viewProjection);
  ViewCut cut{&frustum, pass.view.position, -1e30f, frame.quality.drawDistance, 0};
  for (Terrain* t : terrains_.items())
    if (t->mesh() && Visible(t->gameObject(), mask)) PlaceTerrain(*t, pass.opaque, cut, stats_);
  for (MeshRenderer* r : renderers_.items()) {
    if (!r->mesh_ || !Visible(r->gameObject(), mask)) {
      ++stats_.culled;
      continue;
    }
    Matrix4x4 model = r->transform()->localToWorldMatrix();
    // Asked before the view test, so an object out of sight goes on counting and can already be
    // still when it comes into view.
    bool still = Still(r->lastModel_, r->stillFrames_, model);
    const Bounds& b = WorldBox(*r, model);
    // Draw distance is measured to the nearest point of the box, so a large object does not vanish
    // while its near side is close. Sorting below uses the centre instead.
    if (!frustum.Sees(b) || DistanceToBox(b, cut.from) > cut.drawDistance) {
      ++stats_.culled;
      continue;
    }
    float distance = Vector3::Distance(b.center, cut.from);
    // The whole mesh is drawn once per material, and one object may place items in both lists.
    for (const auto& m : r->materials_) {
      if (!m) continue;
      DrawItem item{r->mesh_.get(), m.get(), model, distance, r->castShadows, false, still};
      (m->transparent() ? pass.transparent : pass.opaque).push_back(item);
    }
  }
}

// Builds one mesh of quads per system, already in world space, hence the identity matrix on the
// draw item. The budget is passed by reference through all cameras, so earlier cameras and systems
// spend it first.
void Renderer::GatherParticles(Camera* cam, CameraPass& pass, int mask, int& particleBudget) {
  // Camera-facing quads, within the frame's budget.
  Vector3 eye = pass.view.position;
  Vector3 right = cam->transform()->right(), up = cam->transform()->up();
  Vector3 facing = -cam->transform()->forward();
  Frustum frustum(pass.view.viewProjection);
  for (ParticleSystem* ps : particles_.items()) {
    if (particleBudget <= 0) break;
    if (ps->particleCount() == 0 || !Visible(ps->gameObject(), mask) || !ps->material()) continue;
    const auto& parts = ps->particles();
    // Too many particles are thinned evenly instead of cut off at the end. With 1000 particles and
    // a budget of 300 the stride is (1000 + 299) / 300 = 4, so 250 are drawn; rounding up keeps
    // the count within the budget.
    size_t stride = parts.size() > static_cast<size_t>(particleBudget) ? (parts.size() + particleBudget - 1) / particleBudget : 1;
    Mesh& mesh = StreamedMesh();
    Matrix4x4 toWorld = ps->worldSpace() ? Matrix4x4::identity() : ps->transform()->localToWorldMatrix();
    for (size_t i = 0; i < parts.size(); i += stride) {
      const auto& p = parts[i];
      float t = p.age / p.lifetime;
      // Half the side of the quad, since the corners lie at plus and minus s. endSize is a factor
      // on the particle's own size: size 2 with endSize 0 gives s 0.5 at half its life.
      float s = p.size * Mathf::LerpUnclamped(1.0f, ps->endSize, t) * 0.5f;
      Color c = Color::Lerp(p.color, ps->endColor, t);
      Vector3 at = toWorld.MultiplyPoint3x4(p.position);
      uint32_t a = mesh.Add(at - right * s - up * s, facing, {0, 0}, c);
      mesh.Add(at + right * s - up * s, facing, {1, 0}, c);
      mesh.Add(at + right * s + up * s, facing, {1, 1}, c);
      mesh.Add(at - right * s + up * s, facing, {0, 1}, c);
      // Two triangles that share the diagonal from the first corner to the third.
      mesh.indices.insert(mesh.indices.end(), {a, a + 1, a + 2, a, a + 2, a + 3});
      --particleBudget;
      ++stats_.particles;
    }
    mesh.MarkChanged();
    // Tested only now because the bounds come from the quads just built.
    if (!frustum.Sees(mesh.bounds())) {
      // Out of view: its particles go back to the budget, its memory to the next system.
      int drawn = static_cast<int>(mesh.indices.size() / 6);
      particleBudget += drawn;
      stats_.particles -= drawn;
      --streamedUsed_;
      continue;
    }
    // One distance serves the whole system: it is sorted against other items, but its particles
    // are not sorted among themselves.
    pass.transparent.push_back({&mesh, ps->material(), Matrix4x4::identity(), Vector3::Distance(mesh.bounds().center, eye),
                                false, true, false});
  }
}

void Renderer::GatherLines(CameraPass& pass, int mask) {
  // Ribbons turned toward the camera.
  Frustum frustum(pass.view.viewProjection);
  Vector3 eye = pass.view.position;
  for (LineRenderer* lr : lines_.items()) {
    // Fewer than two points make no ribbon, and a single one would divide by zero at n - 1 below.
    if (lr->positionCount() < 2 || !Visible(lr->gameObject(), mask) || !lr->material()) continue;
    Mesh& mesh = StreamedMesh();
    const auto& pts = lr->positions();
    Matrix4x4 toWorld = lr->useWorldSpace ? Matrix4x4::identity() : lr->transform()->localToWorldMatrix();
    size_t n = pts.size();
    for (size_t i = 0; i < n; ++i) {
      Vector3 p = toWorld.MultiplyPoint3x4(pts[i]);
      // Inner points take their direction from both neighbours, which smooths the bends; at an end
      // the missing neighbour is the point itself, leaving the one segment there.
      Vector3 prev = toWorld.MultiplyPoint3x4(pts[i > 0 ? i - 1 : i]);
      Vector3 next = toWorld.MultiplyPoint3x4(pts[i + 1 < n ? i + 1 : i]);
      float t = static_cast<float>(i) / static_cast<float>(n - 1);
      // Across the line and square to the view, half the width long. Width follows the point's
      // index, not the length travelled: point 1 of 5 has t 0.25, so from width 1 to 0 it is 0.75
      // wide.
      Vector3 side = Vector3::Cross(next - prev, eye - p).Normalized() * (Mathf::Lerp(lr->startWidth, lr->endWidth, t) * 0.5f);
      Color c = Color::Lerp(lr->startColor, lr->endColor, t);
      Vector3 nn = (eye - p).Normalized();
      mesh.Add(p - side, nn, {t, 0}, c);
      mesh.Add(p + side, nn, {t, 1}, c);
      if (i > 0) {
        // Each point adds two vertices, so segment i starts at vertex 2 * (i - 1). For i = 3 that
        // is 4, and the triangles are 4, 6, 5 and 5, 6, 7.
        uint32_t a = static_cast<uint32_t>(2 * (i - 1));
        mesh.indices.insert(mesh.indices.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
      }
    }
    mesh.MarkChanged();
    if (!frustum.Sees(mesh.bounds())) {
      --streamedUsed_;  // its memory serves the next line
      continue;
    }
    pass.transparent.push_back({&mesh, lr->material(), Matrix4x4::identity(), Vector3::Distance(mesh.bounds().center, eye),
                                false, true, false});
    ++stats_.lines;
  }
}

void Renderer::GatherWater(Camera* cam, CameraPass& pass, const FrameData& frame, int mask) {
  // Water, and its mirror picture when any visible water asks for one.
  const WaterSurface* mirror = nullptr;
  for (WaterSurface* w : waters_.items()) {
    if (!Visible(w->gameObject(), mask)) continue;
    WaterItem item;
    item.mesh = w->mesh();
    item.model = w->transform()->localToWorldMatrix();
    item.shallowColor = w->shallowColor;
    item.deepColor = w->deepColor;
    item.waveScale = w->waveScale;
    item.waveSpeed = w->waveSpeed;
    item.reflectionStrength = w->reflectionStrength;
    item.opacity = w->opacity;
    // Quality level 0 has a reflection scale of 0, so no water asks for a mirror there.
    item.reflection = w->reflection && frame.quality.reflectionScale > 0;
    // Of several waters the first made is mirrored, in every run alike.
    if (item.reflection && (!mirror || w->serial() < mirror->serial())) mirror = w;
    pass.water.push_back(item);
  }
  if (mirror) GatherReflection(cam, pass, frame, *mirror, mask);
}

// Fills the pass's single mirror view and its two item lists. pass.transparent must already hold
// the particles and lines, since they are copied from it at the end.
void Renderer::GatherReflection(Camera* cam, CameraPass& pass, const FrameData& frame, const WaterSurface& mirror, int mask) {
  Vector3 eye = pass.view.position;
  float h = mirror.transform()->position().y;
  pass.hasReflection = true;
  ViewData& rv = pass.reflectionView;
  // The world is mirrored first and then seen through the unchanged camera. The eye used for
  // distances is mirrored to match: with water at 1, an eye at 4 goes to -2.
  rv.view = pass.view.view * MirrorAt(h);
  rv.projection = pass.view.projection;
  rv.viewProjection = rv.projection * rv.view;
  rv.position = Vector3{eye.x, 2 * h - eye.y, eye.z};
  rv.mirrored = true;
  // Slightly under the surface, so what reaches just below the waterline is not cut exactly at it.
  rv.clipBelowY = h - 0.05f;
  // The horizon of the water plane on the screen: its highest point at the left or right edge of view.
  Vector3 flat{cam->transform()->forward().x, 0, cam->transform()->forward().z};
  Vector3 side{cam->transform()->right().x, 0, cam->transform()->right().z};
  // With the eye under water or looking almost straight up or down no horizon is worked out, and
  // reflectionTop stays as Clear left it.
  if (eye.y > h && flat.SqrMagnitude() > 1e-4f) {
    float halfWidth = std::tan(cam->fieldOfView * 0.5f * Mathf::Deg2Rad) * cam->aspect();
    float top = 0;
    // Both edges are tried because a rolled camera tilts the horizon and lifts one end above the
    // other.
    for (float s : {-1.0f, 1.0f}) {
      Vector3 dir = (flat.Normalized() + side.Normalized() * (s * halfWidth)).Normalized();
      Vector3 far = eye + dir * (cam->farClipPlane * 0.9f);
      far.y = h;
      Vector4 clip = pass.view.viewProjection * Vector4(far, 1);
      // Turns clip y from -1..1 into 0..1 of the screen's height, so 0.2 becomes 0.6. A point
      // behind the eye has no usable projection and counts as 1, the full height.
      top = std::max(top, clip.w > 0 ? (clip.y / clip.w) * 0.5f + 0.5f : 1.0f);
    }
    pass.reflectionTop = Mathf::Clamp01(top + 0.04f);
  }

  Frustum rf(rv.viewProjection);
  const QualityLevel& q = frame.quality;
  // Metres across that make `reflectionMinPixels` pixels of the reflection picture, per metre away.
  float rows = std::max(1.0f, pass.viewport.height * q.resolutionScale * q.reflectionScale);
  float perMetre = rows / (2.0f * std::tan(cam->fieldOfView * 0.5f * Mathf::Deg2Rad));
  // At quality 1, a viewport 1080 high gives 1080 * 0.75 * 0.25 = 202.5 rows. With a field of view
  // of 60 degrees that is about 175 pixels per metre at one metre, so 3 pixels need 0.017 metres
  // per metre away: about 1.7 metres at a distance of 100.
  ViewCut cut{&rf, rv.position, h, q.drawDistance, q.reflectionMinPixels / perMetre};
  // The water never mirrors its own layer, named "Water" in the layer table.
  int rmask = mask & mirror.reflectionMask & ~LayerBit("Water");
  // Ground obeys its own switch and the camera's mask; the water's reflectionMask does not apply
  // to it.
  if (mirror.reflectGround)
    for (Terrain* t : terrains_.items())
      if (t->mesh() && Visible(t->gameObject(), mask)) PlaceTerrain(*t, pass.reflectionOpaque, cut, stats_);
  for (MeshRenderer* r : renderers_.items()) {
    if (!r->mesh_ || !Visible(r->gameObject(), rmask)) continue;
    Matrix4x4 model = r->transform()->localToWorldMatrix();
    const Bounds& b = WorldBox(*r, model);
    if (!rf.Sees(b) || b.max().y < h) continue;
    float distance = DistanceToBox(b, cut.from);
    // Size is the box's full diagonal. Multiplying by the distance instead of dividing keeps this
    // valid at distance 0, where nothing is too small.
    if (distance > cut.drawDistance || b.extents.Magnitude() * 2.0f < cut.minSize * distance) continue;
    for (const auto& m : r->materials_) {
      if (!m) continue;
      // Still is not asked here, so the mirror does not advance the count kept by the main view.
      DrawItem item{r->mesh_.get(), m.get(), model, Vector3::Distance(b.center, cut.from), false, false, false};
      (m->transparent() ? pass.reflectionTransparent : pass.reflectionOpaque).push_back(item);
    }
  }
  // Particles and lines seen in the mirror, as the camera sees them.
  for (const DrawItem& t : pass.transparent)
    if (t.streamed) pass.reflectionTransparent.push_back(t);
  ++stats_.reflections;
  stats_.reflected += static_cast<int>(pass.reflectionOpaque.size() + pass.reflectionTransparent.size());
}

void Renderer::SortPass(CameraPass& pass) {
  // Solids by look, so that alike surfaces follow one another and are drawn together, near ones first
  // within a look; blended surfaces far to near. Ties fall to the mesh's and material's ids, the same in
  // every run, so no stable sort (and its scratch memory) is needed.
  auto byLook = [](const DrawItem& a, const DrawItem& b) {
    if (a.material->shaderKey() != b.material->shaderKey()) return a.material->shaderKey() < b.material->shaderKey();
    if (a.material->lookKey() != b.material->lookKey()) return a.material->lookKey() < b.material->lookKey();
    if (a.mesh->id() != b.mesh->id()) return a.mesh->id() < b.mesh->id();
    // Compared last, so nearness orders only items with the same shader, look and mesh.
    return a.distance < b.distance;
  };
  auto farFirst = [](const DrawItem& a, const DrawItem& b) {
    if (a.distance != b.distance) return a.distance > b.distance;
    return a.mesh->id() < b.mesh->id();
  };
  std::sort(pass.opaque.begin(), pass.opaque.end(), byLook);
  std::sort(pass.transparent.begin(), pass.transparent.end(), farFirst);
  std::sort(pass.reflectionOpaque.begin(), pass.reflectionOpaque.end(), byLook);
  std::sort(pass.reflectionTransparent.begin(), pass.reflectionTransparent.end(), farFirst);
}

// The view has to be complete before the gathering starts, since each step reads its matrices or
// position.
void Renderer::BuildPass(Camera* cam, CameraPass& pass, FrameData& frame, int& particleBudget) {
  // Passes are reused from frame to frame, so the last frame's items must go first.
  pass.Clear();
  pass.viewport = cam->pixelRect();
  // A camera without a target name leaves the target null; a named one gets a texture of its
  // viewport's size in whole pixels.
  pass.target = cam->targetTexture.empty() ? nullptr
                : RenderTarget(cam->targetTexture, {static_cast<int>(pass.viewport.width), static_cast<int>(pass.viewport.height)});
  pass.clear = cam->clearFlags;
  pass.background = cam->backgroundColor;
  pass.view.view = cam->worldToCameraMatrix();
  pass.view.projection = cam->projectionMatrix();
  pass.view.viewProjection = pass.view.projection * pass.view.view;
  pass.view.position = cam->transform()->position();
  pass.view.mirrored = false;
  pass.view.clipBelowY = -1e30f;
  int mask = cam->cullingMask;

  GatherRenderers(pass, frame, mask);
  GatherParticles(cam, pass, mask, particleBudget);
  GatherLines(pass, mask);
  // After particles and lines, whose items the mirror copies, and before SortPass, which orders
  // the mirror's lists too.
  GatherWater(cam, pass, frame, mask);
  SortPass(pass);
  stats_.opaque += static_cast<int>(pass.opaque.size());
  stats_.transparent += static_cast<int>(pass.transparent.size());
  stats_.water += static_cast<int>(pass.water.size());
}

// Does nothing without a current engine. Otherwise it runs in a fixed order: lights, camera
// passes, overlays, the backend's drawing, then screenshots, which need the finished picture.
void Renderer::Render() {
  Engine* e = Engine::current();
  if (!e) return;
  stats_ = {};
  // Returns all streamed meshes to the pool; the last frame's items that point to them are invalid
  // from here on.
  streamedUsed_ = 0;
  FrameData& frame = *frame_;
  frame.size = backend_->drawableSize();
  frame.time = static_cast<float>(e->time().unscaledTime);
  frame.quality = qualityLevel();
  frame.settings = settings_;
  frame.lights.clear();
  frame.overlay.Clear();
  GatherLights(frame);

  int budget = frame.quality.particleCap;
  const std::vector<Camera*>& cams = cameras();
  // Sized before the loop, because BuildPass holds a reference to an element that a later resize
  // could move.
  frame.passes.resize(cams.size());
  for (size_t i = 0; i < cams.size(); ++i) BuildPass(cams[i], frame.passes[i], frame, budget);
  stats_.passes = static_cast<int>(frame.passes.size());
  frame.particlesDrawn = stats_.particles;

  // A callback must not remove its own overlay here: that would erase the entry this loop stands
  // on.
  for (auto& [order, entry] : overlays_) entry.second(frame.overlay, frame.size);
  stats_.overlayTriangles = static_cast<int>(frame.overlay.indices().size() / 3);

  backend_->Draw(frame);
  TakeScreenshots();
}

void Renderer::TakeScreenshots() {
  if (screenshots_.empty()) return;
  takenShots_.clear();
  // The queue is emptied before any callback runs, so a screenshot requested from `done` waits for
  // the next Render instead of changing the list being walked.
  takenShots_.swap(screenshots_);
  int w = 0, h = 0;
  // Read once for all waiting shots, which therefore show the same frame.
  bool have = backend_->ReadPixels(pixels_, w, h);
  for (Shot& s : takenShots_) {
    bool ok = have && WritePng(s.path, pixels_, w, h);
    if (!have) Log::Warn("screenshot {}: the {} renderer has no picture to write", s.path, backend_->name());
    else if (!ok) Log::Error("screenshot {} could not be written", s.path);
    else Log::Info("screenshot written to {}", s.path);
    // Called on failure too, with false, so a waiting caller always hears back.
    if (s.done) s.done(ok);
  }
  // Releases the callbacks and what they captured, while the list keeps its memory.
  takenShots_.clear();
}

}  // namespace engine::render
