/*
 * Builds triangle meshes for the named shapes and for terrain. The round shapes describe a profile
 * as (radius, y) points with normals and pass it to Revolve, which turns it about the y axis;
 * boxes, planes and terrain lay out their own quads or grids. Each builder ends with MarkChanged,
 * so bounds fit the finished vertices. MeshShape::Build is the way in for authored shapes: it
 * looks for a living mesh of the same key before calling Make.
 */
#include "engine/render/ProceduralMesh.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "engine/core/Log.h"

namespace engine::render {

namespace {

// Turns (radius, y) points with their (radial, y) normals about the y axis, through `turn` radians from +x
// toward +z. Consecutive points at the same place make a hard edge: no triangles join them, each keeps its
// own normal.
std::shared_ptr<Mesh> Revolve(const std::vector<Vector2>& points, const std::vector<Vector2>& normals, int segments,
                              float turn = 2.0f * Mathf::PI) {
  auto mesh = std::make_shared<Mesh>();
  segments = std::max(3, segments);
  size_t n = points.size();
  // A single point spans no surface, so the mesh comes back empty.
  if (n < 2) return mesh;
  float totalV = 0;
  std::vector<float> v(n, 0.0f);
  // The v coordinate follows the length along the profile, not the point's index, so a texture is
  // not squeezed where points lie close. Doubled points add no length and share one v.
  for (size_t i = 1; i < n; ++i) v[i] = totalV += (points[i] - points[i - 1]).Magnitude();
  for (size_t i = 0; i < n; ++i) {
    // One vertex more than there are segments: on a full turn the last lies on the first but has u
    // = 1, so the texture does not run backwards across the seam.
    for (int j = 0; j <= segments; ++j) {
      float a = static_cast<float>(j) / static_cast<float>(segments) * turn;
      float c = std::cos(a), s = std::sin(a);
      Vector3 p{points[i].x * c, points[i].y, points[i].x * s};
      Vector3 nn = Vector3{normals[i].x * c, normals[i].y, normals[i].x * s}.Normalized();
      mesh->Add(p, nn, {static_cast<float>(j) / static_cast<float>(segments), totalV > 0 ? v[i] / totalV : 0.0f});
    }
  }
  uint32_t row = static_cast<uint32_t>(segments + 1);
  for (size_t i = 0; i + 1 < n; ++i) {
    // A squared length is compared, so points less than 1e-6 apart count as the same place.
    if ((points[i + 1] - points[i]).SqrMagnitude() < 1e-12f) continue;
    for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j) {
      // Vertices lie ring after ring. With 8 segments a row is 9 long, so i = 1 and j = 2 give a =
      // 11, b = 20, c = 12, d = 21: a and c on this ring, b and d on the next.
      uint32_t a = static_cast<uint32_t>(i) * row + j, b = a + row, c = a + 1, d = b + 1;
      // Rings going up with the angle turning from +x toward +z: (a, b, c) faces outward.
      bool upward = points[i + 1].y > points[i].y || (points[i + 1].y == points[i].y && points[i + 1].x < points[i].x);
      if (upward) mesh->indices.insert(mesh->indices.end(), {a, b, c, c, b, d});
      else mesh->indices.insert(mesh->indices.end(), {a, c, b, c, d, b});
    }
  }
  // Pole and cap triangles can come out reversed when the profile turns back; settle each by its normal.
  auto& idx = mesh->indices;
  // The normals passed in thus decide which side is the front. Triangles squashed to nothing at a
  // pole give 0 and stay as they are.
  for (size_t t = 0; t + 2 < idx.size(); t += 3) {
    Vector3 pa = mesh->positions[idx[t]], pb = mesh->positions[idx[t + 1]], pc = mesh->positions[idx[t + 2]];
    Vector3 face = Vector3::Cross(pb - pa, pc - pa);
    Vector3 nsum = mesh->normals[idx[t]] + mesh->normals[idx[t + 1]] + mesh->normals[idx[t + 2]];
    if (Vector3::Dot(face, nsum) < 0) std::swap(idx[t + 1], idx[t + 2]);
  }
  mesh->MarkChanged();
  return mesh;
}

// Points on an arc, with the angle measured from +x toward +y, both ends included: steps of 2 give
// 3 points. Normals are appended, not replaced, so two arcs can fill one list, as the capsule
// does. steps must be above zero.
std::vector<Vector2> ArcPoints(float radius, float yOffset, float from, float to, int steps, std::vector<Vector2>& normals) {
  std::vector<Vector2> out;
  for (int i = 0; i <= steps; ++i) {
    float phi = from + (to - from) * static_cast<float>(i) / static_cast<float>(steps);
    Vector2 n{std::cos(phi), std::sin(phi)};
    // The cosine at a quarter turn can round to just below zero; clamping keeps the pole on the
    // axis instead of across it.
    out.push_back({std::max(0.0f, n.x * radius), yOffset + n.y * radius});
    normals.push_back(n);
  }
  return out;
}

// The corners go round the quad in either direction: the test against n picks the triangle order
// that faces along it.
void AddQuad(Mesh& m, Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, Vector3 n) {
  uint32_t a = m.Add(p0, n, {0, 0}), b = m.Add(p1, n, {1, 0}), c = m.Add(p2, n, {1, 1}), d = m.Add(p3, n, {0, 1});
  if (Vector3::Dot(Vector3::Cross(p1 - p0, p2 - p0), n) >= 0) m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
  else m.indices.insert(m.indices.end(), {a, c, b, a, d, c});
}

// An eased step from 0 at e0 to 1 at e1. The edges may be given in falling order: Smooth(1.2, 0.2,
// h) is 1 up to h = 0.2, 0.5 at h = 0.7 and 0 from 1.2. They must not be equal, as their
// difference is the divisor.
float Smooth(float e0, float e1, float x) {
  float t = Mathf::Clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

}  // namespace

// Every face gets four vertices of its own, 24 in all, because corners shared between faces could
// not hold flat normals.
std::shared_ptr<Mesh> MakeBox(Vector3 size) {
  auto m = std::make_shared<Mesh>();
  Vector3 h = size * 0.5f;
  for (int axis = 0; axis < 3; ++axis) {
    for (float side : {-1.0f, 1.0f}) {
      Vector3 n{}, u{}, v{};
      n[axis] = side;
      // The other two axes in turn: for axis 1 (y), u runs along z and v along x. Their handedness
      // against the side does not matter, since AddQuad settles the winding.
      u[(axis + 1) % 3] = 1;
      v[(axis + 2) % 3] = 1;
      Vector3 c = Vector3::Scale(n, h);
      Vector3 du = Vector3::Scale(u, h), dv = Vector3::Scale(v, h);
      AddQuad(*m, c - du - dv, c + du - dv, c + du + dv, c - du + dv, n);
    }
  }
  m->MarkChanged();
  return m;
}

// The profile is a half circle from the bottom pole to the top one, and its normals point straight
// out from the centre.
std::shared_ptr<Mesh> MakeSphere(float radius, int segments, int rings) {
  std::vector<Vector2> normals;
  auto pts = ArcPoints(radius, 0, -Mathf::PI / 2, Mathf::PI / 2, std::max(2, rings), normals);
  return Revolve(pts, normals, segments);
}

std::shared_ptr<Mesh> MakeCapsule(float radius, float height, int segments, int rings) {
  // Half the length of the straight part: radius 0.5 and height 2 give 0.5. A height below twice
  // the radius gives 0, and the shape becomes a sphere of the full radius.
  float half = std::max(0.0f, height * 0.5f - radius);
  std::vector<Vector2> normals;
  int capSteps = std::max(2, rings / 2);
  auto pts = ArcPoints(radius, -half, -Mathf::PI / 2, 0, capSteps, normals);
  auto top = ArcPoints(radius, half, 0, Mathf::PI / 2, capSteps, normals);
  // No wall points are needed: the lower arc ends and the upper one starts at the full radius with
  // the same sideways normal, so Revolve joins them into a smooth side.
  pts.insert(pts.end(), top.begin(), top.end());
  return Revolve(pts, normals, segments);
}

std::shared_ptr<Mesh> MakeCylinder(float radius, float height, int segments) {
  float h = height * 0.5f;
  // The rim points come twice, once with the cap's normal and once with the side's, which keeps
  // the edges sharp.
  std::vector<Vector2> pts = {{0, -h}, {radius, -h}, {radius, -h}, {radius, h}, {radius, h}, {0, h}};
  std::vector<Vector2> normals = {{0, -1}, {0, -1}, {1, 0}, {1, 0}, {0, 1}, {0, 1}};
  return Revolve(pts, normals, segments);
}

std::shared_ptr<Mesh> MakeCone(float radius, float height, int segments) {
  float h = height * 0.5f;
  // Perpendicular to the side, which runs by (-radius, height): radius 3 and height 4 give (0.8,
  // 0.6).
  Vector2 slant = Vector2{height, radius}.Normalized();
  std::vector<Vector2> pts = {{0, -h}, {radius, -h}, {radius, -h}, {0, h}};
  std::vector<Vector2> normals = {{0, -1}, {0, -1}, slant, slant};
  return Revolve(pts, normals, segments);
}

std::shared_ptr<Mesh> MakeLathe(const std::vector<Vector2>& profile, int segments, float sweepDegrees) {
  std::vector<Vector2> normals(profile.size(), Vector2{1, 0});
  auto segNormal = [&](size_t i) {
    Vector2 t = profile[i + 1] - profile[i];
    // The segment's direction turned a quarter clockwise: a segment going straight up gives (1,
    // 0), away from the axis. A profile therefore runs from bottom to top along its outside.
    return Vector2{t.y, -t.x}.Normalized();
  };
  for (size_t i = 0; i < profile.size(); ++i) {
    Vector2 sum{};
    // A plain point averages the segments on both sides and looks smooth. Of a doubled point, the
    // first takes the segment before and the second the one after, which makes a crease.
    bool dupPrev = i > 0 && (profile[i] - profile[i - 1]).SqrMagnitude() < 1e-12f;
    bool dupNext = i + 1 < profile.size() && (profile[i + 1] - profile[i]).SqrMagnitude() < 1e-12f;
    if (i > 0 && !dupPrev && !dupNext) sum += segNormal(i - 1);
    if (dupNext && i > 0) sum += segNormal(i - 1);
    if (i + 1 < profile.size() && !dupNext) sum += segNormal(i);
    // Segments that double straight back cancel out; the sideways normal then stands in for a zero
    // one.
    normals[i] = sum.SqrMagnitude() > 0 ? sum.Normalized() : Vector2{1, 0};
  }
  // A sweep below the full circle leaves the two cut ends open, as Revolve adds no faces there.
  float turn = std::clamp(sweepDegrees, 1.0f, 360.0f) * Mathf::Deg2Rad;
  return Revolve(profile, normals, segments, turn);
}

std::shared_ptr<Mesh> MakeDome(float radius, int segments, int rings) {
  std::vector<Vector2> normals;
  // Starts 0.25 radians below the horizon, so the rim lies under eye level at the centre: about
  // 24.7 down for a radius of 100.
  auto pts = ArcPoints(radius, 0, -0.25f, Mathf::PI / 2, std::max(2, rings), normals);
  auto m = Revolve(pts, normals, segments);
  // Turned inside out to be seen from within. Normals and winding flip together, and only after
  // Revolve, which would otherwise wind the triangles by the normals it was given.
  for (Vector3& n : m->normals) n = -n;
  for (size_t t = 0; t + 2 < m->indices.size(); t += 3) std::swap(m->indices[t + 1], m->indices[t + 2]);
  m->MarkChanged();
  return m;
}

std::shared_ptr<Mesh> MakePlane(float sizeX, float sizeZ, int subdivisions) {
  auto m = std::make_shared<Mesh>();
  int n = std::max(1, subdivisions);
  for (int z = 0; z <= n; ++z)
    for (int x = 0; x <= n; ++x) {
      float u = static_cast<float>(x) / static_cast<float>(n), v = static_cast<float>(z) / static_cast<float>(n);
      m->Add({(u - 0.5f) * sizeX, 0, (v - 0.5f) * sizeZ}, Vector3::up(), {u, v});
    }
  uint32_t row = static_cast<uint32_t>(n + 1);
  for (uint32_t z = 0; z < static_cast<uint32_t>(n); ++z)
    for (uint32_t x = 0; x < static_cast<uint32_t>(n); ++x) {
      uint32_t a = z * row + x, b = a + row, c = a + 1, d = b + 1;
      // b lies toward +z and c toward +x from a, so this order faces up.
      m->indices.insert(m->indices.end(), {a, b, c, c, b, d});
    }
  m->MarkChanged();
  return m;
}

// Builds the part of the height field between the samples first and last, taking every step-th
// one. Heights, normals and texture coordinates come from the whole field, so neighbouring parts
// agree at the samples they share.
std::shared_ptr<Mesh> MakeTerrain(const TerrainData& field, const std::vector<Color>& groundColors, int step,
                                  Vector2Int first, Vector2Int last) {
  auto m = std::make_shared<Mesh>();
  if (!field.IsValid()) return m;
  int endX = field.resolutionX - 1, endZ = field.resolutionZ - 1;
  step = std::clamp(step, 1, std::max(1, std::min(endX, endZ)));
  auto range = [&](int a, int b, int end) {
    a = std::clamp(a, 0, end);
    // A negative end means the field's last sample. The end is added even when the step misses it,
    // so the part reaches its border: 0 to 10 by 4 gives 0, 4, 8, 10.
    b = b < 0 ? end : std::clamp(b, a, end);
    std::vector<int> out;
    for (int i = a; i < b; i += step) out.push_back(i);
    out.push_back(b);
    return out;
  };
  std::vector<int> xs = range(first.x, last.x, endX), zs = range(first.y, last.y, endZ);
  float top = field.maxHeight();
  auto colour = [&](float h, Vector3 n) {
    if (groundColors.empty()) return Color::white();
    // The second colour is the base, or the only one there is. The blends below go on in order, so
    // each later one covers those before.
    Color c = groundColors[std::min<size_t>(1, groundColors.size() - 1)];
    // Sand along the shore, rock where it is steep, the last colour near the tops.
    if (groundColors.size() > 1) c = Color::Lerp(c, groundColors[0], Smooth(1.2f, 0.2f, h));
    // 1 - n.y is 0 on level ground. The blend starts at a slope of about 41 degrees and is
    // complete at 60.
    if (groundColors.size() > 2) c = Color::Lerp(c, groundColors[2], Smooth(0.25f, 0.5f, 1.0f - n.y));
    if (groundColors.size() > 3 && top > 2.0f) c = Color::Lerp(c, groundColors[3], Smooth(top * 0.75f, top, h));
    return c;
  };
  float dx = field.cellSizeX(), dz = field.cellSizeZ();
  // Smooth shading: the normal from the neighbouring samples rather than the triangle's own.
  auto normal = [&](int x, int z) {
    float hl = field.Height(x - 1, z), hr = field.Height(x + 1, z);
    float hd = field.Height(x, z - 1), hu = field.Height(x, z + 1);
    // The slope across two cells, leaning away from the higher side: heights 1 and 3 with cells of
    // 1 give x = -1 before normalizing.
    return Vector3{(hl - hr) / (2 * dx), 1.0f, (hd - hu) / (2 * dz)}.Normalized();
  };
  // Texture coordinates span the whole field, not this part; the lower limit keeps a field without
  // size from dividing by zero.
  float sizeX = std::max(field.size.x, 1e-6f), sizeZ = std::max(field.size.y, 1e-6f);
  for (int z : zs)
    for (int x : xs) {
      float lx = static_cast<float>(x) * dx, lz = static_cast<float>(z) * dz;
      float h = field.Height(x, z);
      Vector3 n = normal(x, z);
      m->Add(field.origin + Vector3{lx, h, lz}, n, {lx / sizeX, lz / sizeZ}, colour(h, n));
    }
  // Each cell splits along the diagonal from (x + 1, z) to (x, z + 1), as the collider does.
  uint32_t row = static_cast<uint32_t>(xs.size());
  for (uint32_t z = 0; z + 1 < zs.size(); ++z)
    for (uint32_t x = 0; x + 1 < row; ++x) {
      uint32_t a = z * row + x, b = a + row, c = a + 1, d = b + 1;
      m->indices.insert(m->indices.end(), {a, b, c, c, b, d});
    }
  m->MarkChanged();
  return m;
}

void MeshShape::Visit(FieldVisitor& v) {
  Field(v, "shape", shape);
  Field(v, "size", size);
  Field(v, "radius", radius);
  Field(v, "height", height);
  Field(v, "segments", segments);
  Field(v, "rings", rings);
  Field(v, "subdivisions", subdivisions);
  Field(v, "profile", profile);
  Field(v, "sweep", sweep);
}

std::shared_ptr<Mesh> MeshShape::Build() const {
  // Copies of one template ask for the same shapes: they share one mesh, which the backend uploads once
  // and draws for all of them together. The mesh lives while a renderer holds it.
  static std::map<std::string, std::weak_ptr<Mesh>> built;
  std::string key = fmt::format("{}|{},{},{}|{}|{}|{}|{}|{}", shape, size.x, size.y, size.z, radius, height, segments,
                                rings, subdivisions);
  for (Vector2 p : profile) key += fmt::format("|{},{}", p.x, p.y);
  auto it = built.find(key);
  // An entry can outlive its mesh. The lock then gives null, and a new mesh takes over the entry
  // below. Since holders share the result, changing its arrays changes it for all of them.
  if (it != built.end())
    if (auto mesh = it->second.lock()) return mesh;
  auto mesh = Make();
  if (!mesh) return nullptr;
  // Forget the shapes nobody holds any more before the list grows.
  if (built.size() > 256)
    for (auto i = built.begin(); i != built.end();) i = i->second.expired() ? built.erase(i) : std::next(i);
  built[key] = mesh;
  return mesh;
}

// Authored counts are clamped, so a stray number can give neither a degenerate shape nor an
// enormous one. No shape name means no mesh and no message, while an unknown name also logs a
// warning; both return null.
std::shared_ptr<Mesh> MeshShape::Make() const {
  int seg = std::clamp(segments, 3, 256), rg = std::clamp(rings, 2, 256);
  if (shape.empty()) return nullptr;
  if (shape == "box") return MakeBox(size);
  if (shape == "sphere") return MakeSphere(radius, seg, rg);
  if (shape == "capsule") return MakeCapsule(radius, height, seg, rg);
  if (shape == "cylinder") return MakeCylinder(radius, height, seg);
  if (shape == "cone") return MakeCone(radius, height, seg);
  if (shape == "plane") return MakePlane(size.x, size.z, std::clamp(subdivisions, 1, 512));
  if (shape == "lathe") return MakeLathe(profile, seg, sweep);
  if (shape == "dome") return MakeDome(radius, seg, rg);
  Log::Warn("render: there is no mesh shape \"{}\"", shape);
  return nullptr;
}

}  // namespace engine::render
