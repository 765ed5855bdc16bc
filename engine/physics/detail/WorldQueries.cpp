// Rays, sweeps and overlaps against the world.
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine::detail {

namespace {

// Reads the engine's own state object back from the Bullet object's user pointer. The cast is
// unchecked, so the pointer must hold a Proxy or be null, and a null object also gives null.
Proxy* ProxyOf(const btCollisionObject* o) { return o ? static_cast<Proxy*>(o->getUserPointer()) : nullptr; }

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Which colliders a query may meet.
struct QueryFilter {
  // One bit per layer, tested in Accepts; ~0 lets every layer through.
  int mask = ~0;
  bool triggers = false;
  // When set, this collider is the sole candidate, and the mask, triggers, self and ignoreBelow
  // settings are not consulted.
  const ColliderState* only = nullptr;
  const ColliderState* self = nullptr;
  const Transform* ignoreBelow = nullptr;

  // Coarse test on a whole Bullet object, made before any shape is tested. A body can carry
  // several colliders on different layers, so layer and trigger rules cannot be decided here;
  // Accepts applies them later to the collider actually hit.
  bool AcceptsObject(const Proxy& p) const {
    if (p.kind == Proxy::Kind::Collider) return Accepts(static_cast<const ColliderState&>(p));
    auto& body = static_cast<const BodyState&>(p);
    if (body.slots.empty()) return false;
    if (only) return only->body == &body;
    if (ignoreBelow && body.body->transform()->IsChildOf(ignoreBelow)) return false;
    return true;
  }
  // Final test on a single collider. With a mask of 8 and a collider on layer 3, 8 >> 3 leaves bit
  // 0 set and the collider passes; on layer 2 the result is 2, whose low bit is clear, and it is
  // refused.
  bool Accepts(const ColliderState& c) const {
    if (!c.collider) return false;
    if (only) return &c == only;
    if (&c == self) return false;
    if (c.collider->isTrigger() && !triggers) return false;
    if (!((mask >> c.collider->gameObject()->layer()) & 1)) return false;
    if (ignoreBelow && c.collider->transform()->IsChildOf(ignoreBelow)) return false;
    return true;
  }
};

// Stands in for Bullet's own group and mask test in all three callbacks below, so the QueryFilter
// alone decides which objects are looked at.
bool ProxyWanted(const QueryFilter& f, btBroadphaseProxy* proxy) {
  Proxy* p = ProxyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  return p && f.AcceptsObject(*p);
}

// For a compound shape Bullet reports the child's index in m_triangleIndex, which ColliderOf needs
// to tell a body's colliders apart. Without shape info the answer is -1.
int ChildOf(const btCollisionWorld::LocalShapeInfo* info) { return info ? info->m_triangleIndex : -1; }

// Gathers ray hits in one of two ways. For the nearest hit it shortens the ray at each accepted
// hit, so Bullet can skip what lies beyond; for all hits it leaves the ray at full length and
// keeps one entry per collider.
class RayQuery final : public btCollisionWorld::RayResultCallback {
 public:
  RayQuery(const WorldImpl& world, const QueryFilter& filter, const btVector3& from, bool all)
      : world_(world), filter_(filter), from_(from), all_(all) {
    // Triangles struck from behind are dropped, and convex shapes are tested with the GJK ray cast
    // instead of Bullet's default.
    m_flags = btTriangleRaycastCallback::kF_FilterBackfaces | btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override { return ProxyWanted(filter_, proxy); }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    ColliderState* c = world_.ColliderOf(r.m_collisionObject, ChildOf(r.m_localShapeInfo));
    // Returning the unchanged fraction tells Bullet to go on as if nothing was hit. A smaller
    // value here would let a refused collider hide the ones behind it.
    if (!c || !filter_.Accepts(*c)) return m_closestHitFraction;
    // A ray that starts inside a collider leaves it unseen.
    if (world_.Inside(*c, from_)) return m_closestHitFraction;
    // Bullet may give the normal in the object's own space, so it is rotated into the world. Only
    // the basis is used, because a direction must not be translated.
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    if (n.length2() > 0) n.normalize();
    // The point stays zero here; RunRay computes it from the fraction once the ray is done.
    QueryHit h{c, r.m_hitFraction, btVector3(0, 0, 0), n};
    if (all_) {
      // A mesh can report several triangles and so arrive here more than once; only its nearest
      // hit is kept.
      auto it = std::find_if(hits.begin(), hits.end(), [c](const QueryHit& x) { return x.collider == c; });
      if (it == hits.end()) hits.push_back(h);
      else if (h.fraction < it->fraction) *it = h;
      return m_closestHitFraction;
    }
    if (!best.collider || h.fraction < best.fraction) best = h;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    return r.m_hitFraction;
  }

  QueryHit best;
  std::vector<QueryHit> hits;

 private:
  const WorldImpl& world_;
  QueryFilter filter_;
  btVector3 from_;
  bool all_;
};

// Keeps the nearest hit of a convex shape moved through the world. Sweep uses it with a move
// direction and counts overlaps at the start; SphereCast gives no direction and skips them.
class SweepQuery final : public btCollisionWorld::ConvexResultCallback {
 public:
  SweepQuery(const WorldImpl& world, const QueryFilter& filter, const btVector3& direction, bool skipStartOverlap)
      : world_(world), filter_(filter), direction_(direction), skipStartOverlap_(skipStartOverlap) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return ProxyWanted(filter_, proxy); }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    ColliderState* c = world_.ColliderOf(r.m_hitCollisionObject, ChildOf(r.m_localShapeInfo));
    if (!c || !filter_.Accepts(*c)) return m_closestHitFraction;
    // A fraction of zero means the shape already touched this collider before moving.
    if (skipStartOverlap_ && r.m_hitFraction <= 0) return m_closestHitFraction;
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // A zero normal is left alone, since normalising it would divide by zero.
    if (n.length2() > 0) n.normalize();
    // A surface the move turns away from does not stop it.
    if (!direction_.isZero() && n.dot(direction_) >= -1e-4f) return m_closestHitFraction;
    if (!best.collider || r.m_hitFraction < best.fraction) best = QueryHit{c, r.m_hitFraction, r.m_hitPointLocal, n};
    m_closestHitFraction = r.m_hitFraction;
    return r.m_hitFraction;
  }

  QueryHit best;

 private:
  const WorldImpl& world_;
  QueryFilter filter_;
  // A zero vector switches off the facing test. Otherwise, moving along (0, -1, 0) onto a floor
  // with normal (0, 1, 0) gives -1 and counts as a hit, while sliding along that floor gives 0 and
  // does not.
  btVector3 direction_;
  bool skipStartOverlap_;
};

// Collects every accepted collider touching the probe once, and separately remembers the deepest
// overlap. OverlapSphere reads the list, Penetration the push.
class ContactQuery final : public btCollisionWorld::ContactResultCallback {
 public:
  ContactQuery(const WorldImpl& world, const QueryFilter& filter, const btCollisionObject* probe)
      : world_(world), filter_(filter), probe_(probe) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return ProxyWanted(filter_, proxy); }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    // Bullet may pass the pair in either order, so the probe's side is found first; the child
    // index and the sign of the normal both depend on it.
    bool probeFirst = w0->getCollisionObject() == probe_;
    const btCollisionObject* other = probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
    ColliderState* c = world_.ColliderOf(other, probeFirst ? index1 : index0);
    if (!c || !filter_.Accepts(*c)) return 0;
    if (std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
    float depth = cp.getDistance();
    // Overlap is a negative distance, and starting from 0 means that contacts with a gap never set
    // the push. At -0.2 with the probe first and normal (0, 1, 0), the push becomes (0, 0.2, 0).
    if (depth < deepest) {
      deepest = depth;
      // Bullet's normal points from the second object toward the first; the push moves the probe out.
      push = (probeFirst ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB) * -depth;
    }
    return 0;
  }

  std::vector<ColliderState*> found;
  float deepest = 0;
  btVector3 push{0, 0, 0};

 private:
  const WorldImpl& world_;
  QueryFilter filter_;
  const btCollisionObject* probe_;
};

}  // namespace

// Distance along the ray to the far side of the box around all objects, or 0 when the ray misses
// it. The ray is clipped against each pair of box faces in turn. With a box from -10 to 10 on each
// axis, an origin of (0, 0, -20) and direction +z, the faces lie at 10 and 30, and the result is
// 31. The direction must have unit length for this to be a distance.
float WorldImpl::ReachOfWorld(const btVector3& origin, const btVector3& direction) const {
  btVector3 lo, hi;
  const_cast<btDbvtBroadphase&>(broadphase_).getBroadphaseAabb(lo, hi);
  if (lo.x() > hi.x()) return 0.0f;
  // Starting tNear at 0 rules out a box lying wholly behind the origin, whose tFar is negative.
  float tNear = 0.0f, tFar = 1e30f;
  for (int i = 0; i < 3; ++i) {
    float d = direction[i];
    // A ray parallel to these faces never crosses them, and dividing by d would blow up. It either
    // runs between them all the way or misses the box.
    if (std::fabs(d) < 1e-12f) {
      if (origin[i] < lo[i] || origin[i] > hi[i]) return 0.0f;
      continue;
    }
    float t1 = (lo[i] - origin[i]) / d;
    float t2 = (hi[i] - origin[i]) / d;
    tNear = std::fmax(tNear, std::fmin(t1, t2));
    tFar = std::fmin(tFar, std::fmax(t1, t2));
  }
  if (tFar < tNear) return 0.0f;
  // The extra unit carries the ray past the box, so a surface lying on its far face is still
  // crossed.
  return tFar + 1.0f;
}

// The length must be the one the query ran with, as fractions are relative to it: fraction 0.25 of
// a 40 unit ray is a distance of 10. The collider in h must not be null.
RaycastHit WorldImpl::MakeHit(const QueryHit& h, float length) const {
  RaycastHit hit;
  hit.collider = h.collider->collider;
  hit.rigidbody = AttachedBody(*h.collider);
  hit.point = FromBt(h.point);
  hit.normal = FromBt(h.normal);
  hit.distance = h.fraction * length;
  hit.layer = hit.collider->gameObject()->layer();
  return hit;
}

namespace {

// A usable query direction and length, or false for a query that can meet nothing.
bool PrepareRay(const WorldImpl& world, Vector3 origin, Vector3 direction, float maxDistance, float extra,
                btVector3& from, btVector3& dir, float& length) {
  if (!Finite(origin) || !Finite(direction)) return false;
  // Written as a negated comparison so that NaN is refused too. Infinity passes and is cut to the
  // world's reach below.
  if (!(maxDistance > 0.0f)) return false;
  Vector3 d = direction.Normalized();
  if (d == Vector3::zero()) return false;
  from = ToBt(origin);
  dir = ToBt(d);
  // An unlimited (or very long) ray stops at the edge of the world, which keeps the hit distance precise.
  float reach = world.ReachOfWorld(from, dir);
  if (reach <= 0.0f) return false;
  // SphereCast passes its radius as the extra, because the reach is measured for the centre line
  // alone.
  length = std::fmin(maxDistance, reach + extra);
  return true;
}

}  // namespace

namespace {

// One ray through the world: the nearest hit, or every collider's nearest hit, in the order they lie.
struct RayRun {
  btVector3 from, dir;
  float length = 0;
  std::vector<QueryHit> hits;
};

bool RunRay(WorldImpl& world, Vector3 origin, Vector3 direction, float maxDistance, const QueryFilter& filter,
            bool all, RayRun& run) {
  // Must come before PrepareRay, which measures the world's bounds.
  world.Sync();
  if (!PrepareRay(world, origin, direction, maxDistance, 0.0f, run.from, run.dir, run.length)) return false;
  RayQuery q(world, filter, run.from, all);
  world.dynamics().rayTest(run.from, run.from + run.dir * run.length, q);
  if (!all && q.best.collider) q.hits.push_back(q.best);
  // Equal fractions are ordered by serial, so ties do not depend on the order in which Bullet
  // visited the objects.
  std::sort(q.hits.begin(), q.hits.end(), [](const QueryHit& a, const QueryHit& b) {
    return a.fraction != b.fraction ? a.fraction < b.fraction : a.collider->serial < b.collider->serial;
  });
  for (QueryHit& h : q.hits) h.point = run.from + run.dir * (h.fraction * run.length);
  run.hits = std::move(q.hits);
  return !run.hits.empty();
}

}  // namespace

// A given collider in only is tested regardless of layer mask and trigger setting. The hit pointer
// may be null when just the yes or no matters, and is left untouched on a miss.
bool WorldImpl::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, bool triggers,
                        const ColliderState* only, RaycastHit* hit) {
  QueryFilter f;
  f.mask = layerMask;
  f.triggers = triggers;
  f.only = only;
  RayRun run;
  if (!RunRay(*this, origin, direction, maxDistance, f, false, run)) return false;
  if (hit) *hit = MakeHit(run.hits.front(), run.length);
  return true;
}

std::vector<RaycastHit> WorldImpl::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                              bool triggers) {
  QueryFilter f;
  f.mask = layerMask;
  f.triggers = triggers;
  RayRun run;
  std::vector<RaycastHit> out;
  if (!RunRay(*this, origin, direction, maxDistance, f, true, run)) return out;
  for (const QueryHit& h : run.hits) out.push_back(MakeHit(h, run.length));
  return out;
}

bool WorldImpl::SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance, int layerMask,
                           bool triggers, RaycastHit* hit) {
  Sync();
  // Without a positive radius, NaN included, this becomes a plain ray.
  if (!(radius > 0.0f)) return Raycast(origin, direction, maxDistance, layerMask, triggers, nullptr, hit);
  btVector3 from, dir;
  float length;
  if (!PrepareRay(*this, origin, direction, maxDistance, radius, from, dir, length)) return false;
  QueryFilter f;
  f.mask = layerMask;
  f.triggers = triggers;
  btSphereShape sphere(radius);
  // Colliders overlapping the sphere at its start are skipped, much as a ray ignores one it starts
  // inside. The reported distance is how far the centre travels, not how far away the contact
  // point is.
  SweepQuery q(*this, f, btVector3(0, 0, 0), true);
  btTransform start(btQuaternion::getIdentity(), from), end(btQuaternion::getIdentity(), from + dir * length);
  dynamics_.convexSweepTest(&sphere, start, end, q);
  if (!q.best.collider) return false;
  if (hit) *hit = MakeHit(q.best, length);
  return true;
}

std::vector<Collider*> WorldImpl::OverlapSphere(Vector3 center, float radius, int layerMask, bool triggers) {
  Sync();
  std::vector<Collider*> out;
  if (!Finite(center) || !(radius > 0.0f)) return out;
  btSphereShape sphere(radius);
  // The probe lives on the stack and is never added to the world; contactTest only borrows it.
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  QueryFilter f;
  f.mask = layerMask;
  f.triggers = triggers;
  ContactQuery q(*this, f, &probe);
  dynamics_.contactTest(&probe, q);
  // Sorting by serial gives callers a stable order, as contacts arrive in whatever order Bullet
  // finds them.
  std::sort(q.found.begin(), q.found.end(), [](const ColliderState* a, const ColliderState* b) { return a->serial < b->serial; });
  for (ColliderState* c : q.found) out.push_back(c->collider);
  return out;
}

namespace {

// Turns the layer collision table into a mask: a layer that collides with layers 0 and 3 gives 9.
// The triggers flag keeps its default of false, so triggers neither stop a sweep nor push a shape
// out.
QueryFilter FromSweep(const WorldImpl& world, const SweepFilter& s) {
  QueryFilter f;
  f.mask = 0;
  for (int layer = 0; layer < 32; ++layer)
    if (world.LayersCollide(s.layer, layer)) f.mask |= 1 << layer;
  f.self = s.self;
  f.ignoreBelow = s.ignoreBelow;
  return f;
}

}  // namespace

// Runs on the world as it stands, without the Sync the other queries begin with. An overlap at the
// start counts as a hit at fraction 0 if the surface faces the move. On false, hit is unchanged.
bool WorldImpl::Sweep(const btConvexShape& shape, const btTransform& from, const btTransform& to,
                      const SweepFilter& filter, QueryHit& hit) {
  SweepQuery q(*this, FromSweep(*this, filter), filter.direction, false);
  dynamics_.convexSweepTest(&shape, from, to, q);
  if (!q.best.collider) return false;
  hit = q.best;
  return true;
}

// Gives the push for the single deepest contact, not a sum over all of them, so one push may leave
// other overlaps in place. Merely touching, at distance 0, returns false and leaves push
// unchanged.
bool WorldImpl::Penetration(const btConvexShape& shape, const btTransform& pose, const SweepFilter& filter,
                            btVector3& push) {
  btCollisionObject probe;
  probe.setCollisionShape(const_cast<btConvexShape*>(&shape));
  probe.setWorldTransform(pose);
  ContactQuery q(*this, FromSweep(*this, filter), &probe);
  dynamics_.contactTest(&probe, q);
  if (q.deepest >= 0) return false;
  push = q.push;
  return true;
}

}  // namespace engine::detail
