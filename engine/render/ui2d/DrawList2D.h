#pragma once
// The 2D drawing layer under the user interface: textured, coloured polygons in screen pixels (origin at
// the bottom-left, y up), batched by texture, clipped on the CPU to a stack of rectangles (masks).
// Canvases, images and text turn themselves into calls on one of these; the renderer draws it over the 3D.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Geometry.h"
#include "engine/render/Texture.h"

namespace engine::render {

struct Vertex2D {
  Vector2 position;
  Vector2 uv;
  Color color;
};

struct DrawCommand2D {
  std::shared_ptr<Texture2D> texture;  // nothing: plain colour
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
};

class DrawList2D {
 public:
  void Clear();
  bool empty() const { return indices_.empty(); }

  // Clipping: what is drawn until the matching PopClip keeps inside the rectangle (and every outer one).
  void PushClip(Rect r);
  void PopClip();
  bool clipping() const { return !clips_.empty(); }
  Rect clip() const { return clips_.empty() ? Rect{} : clips_.back(); }

  void AddRect(Rect r, Color c) { AddQuad(r, {0, 0, 1, 1}, c, nullptr); }
  void AddQuad(Rect r, Rect uv, Color c, std::shared_ptr<Texture2D> texture);
  // Any convex polygon; uvs one per point.
  void AddPolygon(const std::vector<Vector2>& points, const std::vector<Vector2>& uvs, Color c,
                  std::shared_ptr<Texture2D> texture);
  // The same from `count` points and uvs.
  void AddPolygon(const Vector2* points, const Vector2* uvs, size_t count, Color c, std::shared_ptr<Texture2D> texture);

  const std::vector<Vertex2D>& vertices() const { return vertices_; }
  const std::vector<uint32_t>& indices() const { return indices_; }
  const std::vector<DrawCommand2D>& commands() const { return commands_; }

 private:
  std::vector<Vertex2D> vertices_;
  std::vector<uint32_t> indices_;
  std::vector<DrawCommand2D> commands_;
  std::vector<Rect> clips_;
  struct ClipPoint {
    Vector2 p, uv;
  };
  std::vector<ClipPoint> clipIn_, clipOut_;
};

}  // namespace engine::render
