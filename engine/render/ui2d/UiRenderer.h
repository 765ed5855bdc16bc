#pragma once
// Draws the user interface over the picture, as a 2D overlay of the renderer. Every frame it lays the
// interface out for the renderer's screen, then walks the interface system's draw list (canvases by sorting
// order, then in the order of their trees): images become DrawImage calls with their sprite's part of the
// sprite atlas, texts are drawn line by line and piece by piece where the text's own layout put them, and
// the rectangles of masks and scroll views become clip rectangles.
//
// The interface measures its text with the fonts drawn here (GlyphFontMetrics), so lines break where the
// glyphs end. A rotated or non-uniformly scaled element is drawn turned with its plane; a mask clips to its
// rectangle's bounds on screen, so a rotated mask clips to the box around it. Masks shaped like a sprite's
// alpha are not drawn (they need a stencil) and do not exist in the interface library either.
//
// It needs no GL: with the headless backend the overlay is built all the same (tests read it) and simply not
// shown.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/render/ui2d/DrawList2D.h"
#include "engine/render/ui2d/SpriteAtlas.h"
#include "engine/render/ui2d/TextLayout.h"

namespace engine {
class Engine;
}
namespace engine::ui {
class Image;
class SpriteRegistry;
class Text;
class UiSystem;
}  // namespace engine::ui

namespace engine::render {

class GlyphFontMetrics;
class Renderer;

class UiRenderer {
 public:
  // Drawn under the video player's overlay, which covers the screen while a clip plays.
  static constexpr int kOverlayOrder = 0;

  struct Stats {
    int images = 0;
    int texts = 0;
    int glyphs = 0;
  };

  // Installs the fonts' metrics and the screen size in the interface and paints the sprite atlas. The
  // renderer, the interface and the registry must outlive it.
  UiRenderer(Renderer& renderer, ui::UiSystem& ui, const ui::SpriteRegistry* sprites);
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  static UiRenderer* Get();

  // One frame of the interface into `list`, for a screen of `screen` pixels. The overlay calls it.
  void Draw(DrawList2D& list, Vector2Int screen);

  const SpriteAtlas& atlas() const { return atlas_; }
  // What the last Draw drew.
  const Stats& stats() const { return stats_; }

 private:
  struct Plane;
  void DrawImageOf(const ui::Image& image, const Plane& plane, DrawList2D& list);
  void DrawTextOf(const ui::Text& text, const Plane& plane, DrawList2D& list);
  // Copies what was drawn in an element's own plane onto the screen, turned and scaled with it.
  void AppendMapped(const DrawList2D& local, const Plane& plane, DrawList2D& list);
  Rect UvOf(const ui::Sprite& sprite);
  // A picture sprite's own texture, read once from the resources; nothing when there is no such picture.
  std::shared_ptr<Texture2D> PictureOf(const ui::Sprite& sprite);

  Renderer& renderer_;
  ui::UiSystem& ui_;
  const ui::SpriteRegistry* sprites_;
  std::shared_ptr<GlyphFontMetrics> metrics_;
  SpriteAtlas atlas_;
  std::map<std::string, std::shared_ptr<Texture2D>, std::less<>> pictures_;
  int overlay_ = 0;
  Stats stats_;
  DrawList2D scratch_;
  std::vector<TextRun> run_;
};

// Adds the interface's drawing to the engine, once: the renderer and the interface (ui::Install) must be
// there already; without them nothing is added and a log line says why.
UiRenderer* InstallUiRenderer(Engine& engine);

}  // namespace engine::render
