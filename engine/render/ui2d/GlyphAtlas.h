#pragma once
// Glyphs of TrueType faces (stb_truetype), rasterised on first use at whole pixel sizes and packed into one
// texture. When the texture is full it starts again empty; layouts ask for their glyphs every frame, so
// they simply find them again.
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/math/Geometry.h"
#include "engine/render/Texture.h"

namespace engine::render {

class GlyphAtlas {
 public:
  struct Glyph {
    Rect uv;          // in the atlas texture
    Vector2 offset;   // from the pen on the baseline to the bitmap's bottom-left corner, y up
    Vector2 size;     // bitmap size in pixels
    float advance = 0;
  };

  explicit GlyphAtlas(int textureSize = 1024);
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  // The DejaVu faces that fonts-dejavu-core installs.
  static std::string DefaultFontPath(bool bold);
  // A face from a TrueType file: its index, or -1 (with a log line) when the file cannot be read.
  int AddFace(const std::string& path);
  // The regular (0) and bold (1) default faces, loaded on first use; -1 when missing.
  int DefaultFace(bool bold);

  // Nothing for a bad face; a codepoint the face lacks gives the face's "missing" glyph.
  const Glyph* Get(int face, uint32_t codepoint, int pixelSize);
  float Kerning(int face, uint32_t a, uint32_t b, int pixelSize);
  // How far a glyph moves the pen at any size, without rasterising it (layout measures with this); 0 for a
  // bad face.
  float Advance(int face, uint32_t codepoint, float pixelSize);
  // Distance from the baseline to the top of the tallest letters and to the bottom of the lowest, and the
  // line height, all in pixels at the size.
  float Ascent(int face, int pixelSize);
  float Descent(int face, int pixelSize);
  float LineHeight(int face, int pixelSize);

  const std::shared_ptr<Texture2D>& texture() const { return texture_; }
  // Times the atlas was emptied because it was full.
  int resets() const { return resets_; }

 private:
  struct Face;
  bool Place(int w, int h, int& x, int& y);
  void Reset();
  int size_;
  std::shared_ptr<Texture2D> texture_;
  std::vector<std::unique_ptr<Face>> faces_;
  std::map<std::tuple<int, uint32_t, int>, Glyph> glyphs_;
  int shelfX_ = 1, shelfY_ = 1, shelfH_ = 0;
  int defaults_[2] = {-2, -2};
  int resets_ = 0;
};

}  // namespace engine::render
