#pragma once
// Meshes made from a few numbers, so that templates describe models without model files. Every shape sits
// on its local origin (a box, sphere, capsule, cylinder and cone centred on it; a plane and a terrain on the
// x-z plane; a lathe turned about the y axis).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/math/Color.h"
#include "engine/physics/TerrainData.h"
#include "engine/render/Mesh.h"

namespace engine::render {

std::shared_ptr<Mesh> MakeBox(Vector3 size);
std::shared_ptr<Mesh> MakeSphere(float radius, int segments = 24, int rings = 16);
// Height is the full height, caps included.
std::shared_ptr<Mesh> MakeCapsule(float radius, float height, int segments = 24, int rings = 8);
std::shared_ptr<Mesh> MakeCylinder(float radius, float height, int segments = 24);
std::shared_ptr<Mesh> MakeCone(float radius, float height, int segments = 24);
// Faces up; `subdivisions` cells along each side.
std::shared_ptr<Mesh> MakePlane(float sizeX, float sizeZ, int subdivisions = 1);
// The height map's surface on the same triangles the terrain collider uses, sample (0, 0) at the map's origin. Vertex colours carry the splat: each sample
// blends the ground colours by height and slope (sand low, grass on the flat, rock on steep ground, the
// last colour on the heights).
// `first` and `last` pick a window of samples (both included; the default is the whole field), so a large
// terrain can be cut into tiles that are culled one by one.
std::shared_ptr<Mesh> MakeTerrain(const TerrainData& field, const std::vector<Color>& groundColors, int step = 1,
                                  Vector2Int first = {0, 0}, Vector2Int last = {-1, -1});
// Turns a profile of (radius, y) points about the y axis: fish bodies, floats, bottles. A sweep below 360
// degrees (from +x toward +z) leaves an open arc: a circle profile off the axis turned half way is a hook's
// bend or a reel's bail arm.
std::shared_ptr<Mesh> MakeLathe(const std::vector<Vector2>& profile, int segments = 24, float sweepDegrees = 360.0f);
// A sphere seen from inside: the sky's cloud layer.
std::shared_ptr<Mesh> MakeDome(float radius, int segments = 32, int rings = 12);

// A shape as authored in a template: {"shape": "capsule", "radius": 0.3, "height": 1.8}.
struct MeshShape {
  std::string shape;  // box, sphere, capsule, cylinder, cone, plane, lathe, dome; empty: no mesh
  Vector3 size{1, 1, 1};
  float radius = 0.5f;
  float height = 1.0f;
  int32_t segments = 24;
  int32_t rings = 12;
  int32_t subdivisions = 1;
  std::vector<Vector2> profile;  // lathe
  float sweep = 360.0f;          // lathe: degrees turned, 1 to 360

  void Visit(FieldVisitor& v);
  // Nothing for an empty or unknown shape (an unknown one is logged). Equal shapes share one mesh: a
  // renderer that reshapes its mesh takes a copy of its own first (SetMesh).
  std::shared_ptr<Mesh> Build() const;

 private:
  std::shared_ptr<Mesh> Make() const;
};

}  // namespace engine::render
