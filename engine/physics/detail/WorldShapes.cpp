// Building Bullet shapes from the colliders' descriptions, and the point-inside tests the rays need.
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/TerrainData.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine::detail {

namespace {

// Shape sizes must not be negative, so a mirrored scale of -2 counts as 2.
Vector3 AbsScale(const Collider& c) {
  if (!c.usesScale()) return Vector3::one();
  Vector3 s = c.transform()->lossyScale();
  return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

// The capsule's radius and full length once scaled: the radius by the larger of the two cross axes.
void ScaledCapsule(const Collider::Shape& d, Vector3 scale, float& radius, float& cylinder) {
  // The cylinder is the length between the two round caps, which is what Bullet's capsules take.
  // Radius 0.5 and height 2 along y with scale (2, 1, 1) give radius 1 and cylinder 2 - 2 = 0, a
  // plain sphere; the lower bound keeps a wider capsule from going negative.
  int axis = std::clamp(d.direction, 0, 2);
  float along = scale[axis];
  float across = std::fmax(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
  radius = d.radius * across;
  cylinder = std::fmax(d.height * along - 2.0f * radius, 0.0f);
}

// Bad authored data: said once per shape it builds, and the collider stays out of the world.
void Unusable(const Collider& c, const char* why) {
  Log::Warn("collider on \"{}\" {}; it collides with nothing", c.gameObject()->path(), why);
}

}  // namespace

// Rebuilds a collider's shape from its current description. The old shape is first unhooked from
// everything that points at it, then freed, and the new one is made last. Bad mesh or terrain data
// leaves the shape null, a state Inside also handles.
void WorldImpl::BuildShape(ColliderState& s) {
  s.shapeDirty = false;
  s.objectDirty = true;
  if (s.body) {
    RemoveFromWorld(*s.body);
    // The compound finds its child by pointer, so this has to happen while the old shape still
    // exists.
    if (s.shape) s.body->compound->removeChildShape(s.shape.get());
    std::erase(s.body->slots, &s);
    s.body->rebuild = true;
    structureDirty_ = true;
  }
  RemoveFromWorld(s);
  if (s.object) s.object->setCollisionShape(nullptr);
  // The shape goes first, because it points into the arrays and the edge map, and the arrays in
  // turn read the mesh data held by keepAlive.
  s.shape.reset();
  s.meshArrays.reset();
  s.edges.reset();
  s.keepAlive.reset();
  s.shapeOffset = btTransform::getIdentity();
  s.desc = Collider::Shape{};
  Collider& c = *s.collider;
  c.DescribeShape(s.desc);
  s.scale = AbsScale(c);
  s.version = c.transform()->version();
  const Collider::Shape& d = s.desc;
  Vector3 sc = s.scale;
  switch (d.kind) {
    case Collider::Shape::Kind::Sphere:
      // A sphere cannot be stretched, so the largest axis scale wins. Inside repeats this formula,
      // and the two must stay the same.
      s.shape = std::make_unique<btSphereShape>(d.radius * std::fmax(sc.x, std::fmax(sc.y, sc.z)));
      break;
    case Collider::Shape::Kind::Box:
      // Bullet takes half extents: size (2, 4, 2) at scale 1 becomes (1, 2, 1).
      s.shape = std::make_unique<btBoxShape>(ToBt(Vector3::Scale(d.size, sc) * 0.5f));
      break;
    case Collider::Shape::Kind::Capsule: {
      float radius, cylinder;
      ScaledCapsule(d, sc, radius, cylinder);
      // Bullet has one capsule class per axis; the plain one runs along y.
      if (d.direction == 0) s.shape = std::make_unique<btCapsuleShapeX>(radius, cylinder);
      else if (d.direction == 2) s.shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
      else s.shape = std::make_unique<btCapsuleShape>(radius, cylinder);
      break;
    }
    case Collider::Shape::Kind::Mesh: {
      if (!d.mesh || !d.mesh->IsValid()) {
        Unusable(c, "has no valid mesh");
        break;
      }
      const CollisionMesh& mesh = *d.mesh;
      // Moving bodies collide only as convex pieces, so a mesh on a body becomes its hull.
      bool onBody = WantedBodyOf(s) != nullptr;
      if (d.convex || onBody) {
        auto hull = std::make_unique<btConvexHullShape>();
        // The scale is baked into the points. Passing false puts off the bounds update, which
        // recalcLocalAabb then does once for all points.
        for (const Vector3& v : mesh.vertices) hull->addPoint(ToBt(Vector3::Scale(v, sc)), false);
        hull->recalcLocalAabb();
        hull->optimizeConvexHull();
        s.shape = std::move(hull);
        break;
      }
      // Bullet reads the triangles in place; the collider keeps the mesh alive as long as the shape.
      auto arrays = std::make_unique<btTriangleIndexVertexArray>(
          static_cast<int>(mesh.indices.size() / 3), reinterpret_cast<int*>(const_cast<uint32_t*>(mesh.indices.data())),
          static_cast<int>(3 * sizeof(uint32_t)), static_cast<int>(mesh.vertices.size()),
          const_cast<btScalar*>(&mesh.vertices.front().x), static_cast<int>(sizeof(Vector3)));
      // Set before the tree is built, since the tree's boxes are computed from the scaled
      // vertices.
      arrays->setScaling(ToBt(sc));
      auto bvh = std::make_unique<btBvhTriangleMeshShape>(arrays.get(), true);
      // The edge map lets Bullet correct contact normals at edges shared by neighbouring
      // triangles, so that things sliding across do not catch on them. The shape keeps a pointer
      // to the map, so the collider has to own it.
      s.edges = std::make_unique<btTriangleInfoMap>();
      btGenerateInternalEdgeInfo(bvh.get(), s.edges.get());
      s.shape = std::move(bvh);
      s.meshArrays = std::move(arrays);
      s.keepAlive = d.mesh;
      break;
    }
    case Collider::Shape::Kind::Terrain: {
      if (!d.terrain || !d.terrain->IsValid()) {
        Unusable(c, "has no valid terrain data");
        break;
      }
      const TerrainData& t = *d.terrain;
      float lo = t.minHeight();
      // Keeps the height range from being empty on flat ground: with both heights at 5, hi becomes
      // 5.001.
      float hi = std::fmax(t.maxHeight(), lo + 0.001f);
      auto field = std::make_unique<btHeightfieldTerrainShape>(t.resolutionX, t.resolutionZ, t.heights.data(), lo, hi,
                                                               1, false);
      // Bullet's grid points lie one unit apart, so the cell size is applied as scale; heights are
      // already in world units.
      field->setLocalScaling(btVector3(t.cellSizeX(), 1.0f, t.cellSizeZ()));
      // Bullet centres a height field on its box; move that centre to where the grid lies.
      s.shapeOffset.setOrigin(btVector3(t.origin.x + t.size.x * 0.5f, t.origin.y + (lo + hi) * 0.5f,
                                        t.origin.z + t.size.y * 0.5f));
      s.edges = std::make_unique<btTriangleInfoMap>();
      btGenerateInternalEdgeInfo(field.get(), s.edges.get());
      s.shape = std::move(field);
      // The height field reads the heights in place, so the terrain data must live as long as the
      // shape.
      s.keepAlive = d.terrain;
      break;
    }
  }
}

// For callers that need only the body; the character that WantedBody also reports is dropped.
BodyState* WorldImpl::WantedBodyOf(const ColliderState& s) const {
  const ColliderState* character = nullptr;
  return WantedBody(s, character);
}

// Lets RayQuery ignore colliders the ray starts in. The point is moved into the shape's own space
// and compared with the description and scale saved by BuildShape. The comparisons are strict, so
// a point exactly on the surface is outside: a box of size 2 has half extent 1, and x = 1 fails.
bool WorldImpl::Inside(const ColliderState& s, const btVector3& point) const {
  if (!s.shape) return false;
  btVector3 p = ShapeWorldTransform(s).invXform(point);
  const Collider::Shape& d = s.desc;
  Vector3 sc = s.scale;
  switch (d.kind) {
    case Collider::Shape::Kind::Sphere: {
      float r = d.radius * std::fmax(sc.x, std::fmax(sc.y, sc.z));
      return p.length2() < r * r;
    }
    case Collider::Shape::Kind::Box: {
      btVector3 half = ToBt(Vector3::Scale(d.size, sc) * 0.5f);
      return std::fabs(p.x()) < half.x() && std::fabs(p.y()) < half.y() && std::fabs(p.z()) < half.z();
    }
    case Collider::Shape::Kind::Capsule: {
      float radius, cylinder;
      ScaledCapsule(d, sc, radius, cylinder);
      int axis = std::clamp(d.direction, 0, 2);
      btVector3 onAxis(0, 0, 0);
      // The nearest point on the capsule's middle segment; the point is inside when it lies closer
      // to that than the radius.
      onAxis[axis] = std::clamp(p[axis], -cylinder * 0.5f, cylinder * 0.5f);
      return (p - onAxis).length2() < radius * radius;
    }
    case Collider::Shape::Kind::Mesh:
    case Collider::Shape::Kind::Terrain:
      // Open surfaces have no inside; rays meet them from the front only.
      return false;
  }
  return false;
}

}  // namespace engine::detail
