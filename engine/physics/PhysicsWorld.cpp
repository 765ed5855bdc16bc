/*
 * Puts a thin public face on detail::WorldImpl, which does the simulation and the queries. The
 * methods mostly translate arguments, such as turning QueryTriggers into a bool or "ignore" into
 * "collide". LoadSettings is the exception: it checks a whole JSON file before it applies any of
 * it, so a refused file cannot leave the world half configured.
 */
#include "engine/physics/PhysicsWorld.h"

#include <cmath>

#include "engine/core/FileReader.h"
#include "engine/core/Json.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/Log.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine {

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<detail::WorldImpl>()) {}
// Defined here because the header only declares WorldImpl, and unique_ptr needs the complete type
// to delete it.
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* PhysicsWorld::Current() {
  return Service<PhysicsWorld>();
}

void PhysicsWorld::PhysicsStep(float dt) {
  // Written as a negation so that NaN is turned away too; `dt <= 0` would let it through.
  if (!(dt > 0.0f)) return;
  impl_->Step(dt);
}

namespace {

// A setting that reads wrongly is reported and leaves every setting as it was.
bool Refuse(const std::string& path, const std::string& why) {
  Log::Error("physics settings {}: {}; the built-in settings stay", path, why);
  return false;
}

}  // namespace

// Works in two stages: values are gathered in locals, and the world is touched only after the last
// check that can fail. Keep new checks above SetGravity.
bool PhysicsWorld::LoadSettings(const std::string& path, const LayerTable& layers) {
  FileRead read = ReadWholeFile(path);
  // Tested ahead of ok() so that an absent file gives a warning, while an unreadable one is an
  // error.
  if (read.missing) {
    Log::Warn("physics settings {} are missing; every layer collides and gravity is the usual", path);
    return false;
  }
  if (!read.ok()) return Refuse(path, read.error);
  auto doc = ParseJson(read.bytes);
  if (!doc || !doc->is_object()) return Refuse(path, "the file is not a JSON object");

  // A file without "gravity" sets the current value again, which changes nothing.
  Vector3 g = gravity();
  if (doc->contains("gravity")) {
    const auto& v = (*doc)["gravity"];
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
      return Refuse(path, "\"gravity\" is not three numbers");
    g = Vector3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
    // Checked after the conversion, since a valid JSON number such as 1e300 is too large for a
    // float and can turn infinite.
    if (!std::isfinite(g.x) || !std::isfinite(g.y) || !std::isfinite(g.z))
      return Refuse(path, "\"gravity\" is not finite");
  }

  // Rows: a listed layer collides only with the layers its list names.
  std::array<uint32_t, 32> rows;
  rows.fill(0xffffffffu);
  std::array<bool, 32> listed{};
  if (doc->contains("layerCollisions")) {
    const auto& m = (*doc)["layerCollisions"];
    if (!m.is_object()) return Refuse(path, "\"layerCollisions\" is not an object of layer names");
    for (auto& [name, list] : m.items()) {
      int layer = layers.Index(name);
      if (layer < 0) return Refuse(path, "\"layerCollisions\" names the unknown layer \"" + name + "\"");
      if (!list.is_array()) return Refuse(path, "the list of \"" + name + "\" is not an array of layer names");
      // An empty list leaves the row at zero, so that layer collides with nothing, itself
      // included.
      uint32_t row = 0;
      for (auto& other : list) {
        int o = other.is_string() ? layers.Index(other.get<std::string>()) : -1;
        if (o < 0) return Refuse(path, "the list of \"" + name + "\" names an unknown layer");
        // One bit per layer in a 32-bit row, which relies on Index staying below 32.
        row |= 1u << o;
      }
      rows[static_cast<size_t>(layer)] = row;
      listed[static_cast<size_t>(layer)] = true;
    }
  }

  SetGravity(g);
  // Starting b at a visits each pair once and includes a layer with itself. All pairs are written,
  // so a loaded file replaces earlier IgnoreLayerCollision calls, even when it has no
  // "layerCollisions".
  for (int a = 0; a < 32; ++a)
    for (int b = a; b < 32; ++b) {
      // Both sides must agree, and an unlisted layer agrees to everything. If layer 3 lists only
      // 5, its row is 0x20: with 5 unlisted, 3 and 5 collide but 3 and 4 do not. If 5 then lists
      // only 4, `ba` fails and 3 and 5 stop colliding too.
      bool ab = !listed[static_cast<size_t>(a)] || ((rows[static_cast<size_t>(a)] >> b) & 1u);
      bool ba = !listed[static_cast<size_t>(b)] || ((rows[static_cast<size_t>(b)] >> a) & 1u);
      impl_->SetLayersCollide(a, b, ab && ba);
    }
  return true;
}

Vector3 PhysicsWorld::gravity() const { return impl_->gravity(); }
void PhysicsWorld::SetGravity(Vector3 gravity) { impl_->SetGravity(gravity); }

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  // WorldImpl stores whether layers collide, the opposite of this flag, so both this setter and
  // its getter invert it.
  impl_->SetLayersCollide(layerA, layerB, !ignore);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const { return !impl_->LayersCollide(layerA, layerB); }

void PhysicsWorld::IgnoreCollision(Collider* a, Collider* b, bool ignore) { impl_->SetIgnoreCollision(a, b, ignore); }

bool PhysicsWorld::GetIgnoreCollision(Collider* a, Collider* b) const { return impl_->IgnoresCollision(a, b); }

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit, float maxDistance, int layerMask,
                           QueryTriggers triggers) {
  return impl_->Raycast(origin, direction, maxDistance, layerMask, triggers == QueryTriggers::Collide, nullptr, hit);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                                 QueryTriggers triggers) {
  return impl_->RaycastAll(origin, direction, maxDistance, layerMask, triggers == QueryTriggers::Collide);
}

bool PhysicsWorld::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit* hit, float maxDistance,
                              int layerMask, QueryTriggers triggers) {
  return impl_->SphereCast(origin, radius, direction, maxDistance, layerMask, triggers == QueryTriggers::Collide, hit);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vector3 center, float radius, int layerMask, QueryTriggers triggers) {
  return impl_->OverlapSphere(center, radius, layerMask, triggers == QueryTriggers::Collide);
}

void PhysicsWorld::SyncTransforms() { impl_->Sync(); }

int PhysicsWorld::solverIterations() const { return impl_->solverIterations(); }
void PhysicsWorld::SetSolverIterations(int iterations) { impl_->SetSolverIterations(iterations); }

}  // namespace engine
