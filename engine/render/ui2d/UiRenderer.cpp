#include "engine/render/ui2d/UiRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Resources.h"
#include "engine/render/Renderer.h"
#include "engine/render/ui2d/GlyphFontMetrics.h"
#include "engine/render/ui2d/ImageDrawing.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteRegistry.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace engine::render {

// An element's plane on the screen: where its rectangle's lower-left corner lands and how far one unit
// along each of its axes goes, worked out from the corners the interface laid out.
struct UiRenderer::Plane {
  Rect local;
  Vector2 origin, ex, ey;
  bool axisAligned = true;  // not turned, not mirrored

  bool Make(const ui::Graphic::DrawState& ds, const Rect& rect) {
    if (!(rect.width > 0 && rect.height > 0)) return false;
    local = rect;
    origin = ds.corners[0];
    ex = (ds.corners[3] - ds.corners[0]) / rect.width;
    ey = (ds.corners[1] - ds.corners[0]) / rect.height;
    axisAligned = ex.y == 0 && ey.x == 0 && ex.x > 0 && ey.y > 0;
    return ex.SqrMagnitude() > 0 && ey.SqrMagnitude() > 0;
  }
  Vector2 Map(Vector2 p) const { return origin + ex * (p.x - local.x) + ey * (p.y - local.y); }
  // Only for an axis-aligned plane.
  Rect MapRect(const Rect& r) const {
    Vector2 a = Map({r.x, r.y});
    return {a.x, a.y, r.width * ex.x, r.height * ey.y};
  }
  // Screen pixels per unit upwards: text is rasterised at its size times this.
  float pixelsPerUnit() const { return ey.Magnitude(); }
};

namespace {

ImageStyle::FillMethod FillMethodOf(ui::Image::FillMethod m) {
  switch (m) {
    case ui::Image::FillMethod::Horizontal: return ImageStyle::FillMethod::Horizontal;
    case ui::Image::FillMethod::Vertical: return ImageStyle::FillMethod::Vertical;
    case ui::Image::FillMethod::Radial90: return ImageStyle::FillMethod::Radial90;
    case ui::Image::FillMethod::Radial180: return ImageStyle::FillMethod::Radial180;
    case ui::Image::FillMethod::Radial360: return ImageStyle::FillMethod::Radial360;
  }
  return ImageStyle::FillMethod::Radial360;
}

// The largest rectangle of the sprite's proportions inside `r`, centred.
Rect FitAspect(const Rect& r, Vector2 spriteSize) {
  if (!(spriteSize.x > 0 && spriteSize.y > 0)) return r;
  float aspect = spriteSize.x / spriteSize.y;
  if (r.width / r.height > aspect) {
    float w = r.height * aspect;
    return {r.x + (r.width - w) * 0.5f, r.y, w, r.height};
  }
  float h = r.width / aspect;
  return {r.x, r.y + (r.height - h) * 0.5f, r.width, h};
}

bool HasBorder(const Vector4& b) { return b.x > 0 || b.y > 0 || b.z > 0 || b.w > 0; }

}  // namespace

UiRenderer::UiRenderer(Renderer& renderer, ui::UiSystem& ui, const ui::SpriteRegistry* sprites)
    : renderer_(renderer), ui_(ui), sprites_(sprites), metrics_(std::make_shared<GlyphFontMetrics>(renderer.glyphs())) {
  if (metrics_->hasFaces()) ui_.SetFontMetrics(metrics_);
  else Log::Warn("interface: the DejaVu fonts are missing; text is measured with a fixed advance and not drawn");
  Vector2Int screen = renderer_.screenSize();
  ui_.SetScreenSize({static_cast<float>(screen.x), static_cast<float>(screen.y)});
  if (sprites_) atlas_.Build(*sprites_);
  overlay_ = renderer_.AddOverlay(kOverlayOrder, [this](DrawList2D& list, Vector2Int size) { Draw(list, size); });
}

UiRenderer::~UiRenderer() {
  renderer_.RemoveOverlay(overlay_);
  // The metrics read the renderer's glyph atlas; the interface must not keep measuring with them.
  if (&ui_.fontMetrics() == metrics_.get()) ui_.SetFontMetrics(nullptr);
}

UiRenderer* UiRenderer::Get() {
  Engine* e = Engine::current();
  return e ? e->GetService<UiRenderer>() : nullptr;
}

std::shared_ptr<Texture2D> UiRenderer::PictureOf(const ui::Sprite& sprite) {
  auto it = pictures_.find(sprite.picture);
  if (it != pictures_.end()) return it->second;
  std::shared_ptr<Texture2D> texture;
  Engine* e = Engine::current();
  auto* resources = e ? e->GetService<Resources>() : nullptr;
  if (resources && resources->Contains(sprite.picture)) {
    PicturePixels p = Resources::LoadPixels(*resources->GetPicture(sprite.picture));
    // Decoded pictures run top row first; textures bottom row first.
    std::vector<uint8_t> rows(p.rgba.size());
    size_t stride = static_cast<size_t>(p.width) * 4;
    for (int y = 0; y < p.height; ++y)
      std::copy_n(&p.rgba[static_cast<size_t>(y) * stride], stride, &rows[static_cast<size_t>(p.height - 1 - y) * stride]);
    texture = std::make_shared<Texture2D>(1, 1);
    texture->SetPixels(p.width, p.height, std::move(rows));
    texture->repeat = false;
  } else {
    Log::Warn("interface: sprite \"{}\" names no picture \"{}\"; the missing picture shows", sprite.name, sprite.picture);
  }
  pictures_[sprite.picture] = texture;
  return texture;
}

Rect UiRenderer::UvOf(const ui::Sprite& sprite) {
  // A sprite the atlas has not seen, which the registry holds: the registry was loaded again.
  if (!atlas_.Holds(sprite) && sprites_ &&
      (sprites_->fallback().get() == &sprite || (sprites_->Has(sprite.name) && sprites_->Find(sprite.name).get() == &sprite)))
    atlas_.Build(*sprites_);
  return atlas_.UvOf(sprite);
}

void UiRenderer::Draw(DrawList2D& list, Vector2Int screen) {
  stats_ = {};
  ui_.SetScreenSize({static_cast<float>(screen.x), static_cast<float>(screen.y)});
  ui_.Refresh();
  bool clipping = false;
  Rect clip;
  for (const ui::UiSystem::DrawEntry& e : ui_.drawList()) {
    const ui::Graphic* g = e.graphic;
    if (!g || !g->isDrawn()) continue;
    const ui::Graphic::DrawState& ds = g->drawState();
    // The interface already met nested masks in one rectangle; one clip at a time is all it takes.
    if (ds.clipped && (!clipping || !(clip == ds.clipRect))) {
      if (clipping) list.PopClip();
      list.PushClip(ds.clipRect);
      clip = ds.clipRect;
      clipping = true;
    } else if (!ds.clipped && clipping) {
      list.PopClip();
      clipping = false;
    }
    Plane plane;
    if (!plane.Make(ds, e.localRect)) continue;
    if (auto* image = dynamic_cast<const ui::Image*>(g)) DrawImageOf(*image, plane, list);
    else if (auto* text = dynamic_cast<const ui::Text*>(g)) DrawTextOf(*text, plane, list);
  }
  if (clipping) list.PopClip();
}

void UiRenderer::DrawImageOf(const ui::Image& image, const Plane& plane, DrawList2D& list) {
  ImageStyle style;
  style.color = image.drawColor();
  std::shared_ptr<Texture2D> texture;
  const ui::Sprite* sprite = image.sprite();
  if (!image.renderTexture.empty()) {
    // A camera's picture: nothing shows until a camera has drawn into it.
    texture = renderer_.FindRenderTarget(image.renderTexture);
    if (!texture) return;
    sprite = nullptr;
  } else if (sprite && sprite->shape == "picture") {
    texture = PictureOf(*sprite);
    if (!texture) {
      // The atlas's slot for sprites it does not hold is the fallback's.
      texture = atlas_.texture();
      style.uv = atlas_.UvOf(*sprite);
    }
  } else if (sprite) {
    texture = atlas_.texture();
    style.uv = UvOf(*sprite);
  }
  switch (image.type()) {
    case ui::Image::Type::Simple: break;
    // Tiling would need the sprite alone in a repeating texture; a tiled image stretches like a sliced one.
    case ui::Image::Type::Sliced:
    case ui::Image::Type::Tiled:
      if (sprite && HasBorder(sprite->border)) {
        style.type = ImageStyle::Type::Sliced;
        style.border = sprite->border;
      }
      break;
    case ui::Image::Type::Filled:
      style.type = ImageStyle::Type::Filled;
      style.fillMethod = FillMethodOf(image.fillMethod());
      style.fillOrigin = image.fillOrigin();
      style.fillAmount = image.fillAmount();
      style.fillClockwise = image.fillClockwise();
      break;
  }
  Rect rect = plane.local;
  if (image.preserveAspect && sprite) rect = FitAspect(rect, sprite->size);
  ++stats_.images;
  // A sliced image's borders are sprite pixels in canvas units, so it is cut in its own plane and scaled
  // with it; so is anything turned.
  if (plane.axisAligned && style.type != ImageStyle::Type::Sliced) {
    DrawImage(list, plane.MapRect(rect), style, texture);
    return;
  }
  scratch_.Clear();
  DrawImage(scratch_, rect, style, texture);
  AppendMapped(scratch_, plane, list);
}

void UiRenderer::AppendMapped(const DrawList2D& local, const Plane& plane, DrawList2D& list) {
  const auto& v = local.vertices();
  const auto& idx = local.indices();
  for (const DrawCommand2D& c : local.commands()) {
    for (uint32_t i = c.firstIndex; i + 3 <= c.firstIndex + c.indexCount; i += 3) {
      Vector2 points[3], uvs[3];
      for (uint32_t k = 0; k < 3; ++k) {
        const Vertex2D& vx = v[idx[i + k]];
        points[k] = plane.Map(vx.position);
        uvs[k] = vx.uv;
      }
      list.AddPolygon(points, uvs, 3, v[idx[i]].color, c.texture);
    }
  }
}

void UiRenderer::DrawTextOf(const ui::Text& text, const Plane& plane, DrawList2D& list) {
  if (!metrics_->hasFaces()) return;
  const auto& lines = text.lines();
  const auto& runs = text.runs();
  float scale = plane.pixelsPerUnit();
  if (lines.empty() || !(scale > 0)) return;
  ++stats_.texts;
  GlyphAtlas& glyphs = renderer_.glyphs();
  const Rect& r = plane.local;
  for (const ui::Text::Line& line : lines) {
    // One baseline for the line, from its largest letters, as the interface measured its height.
    float largest = 0;
    for (const ui::Text::Piece& p : line.pieces)
      if (p.run < runs.size()) largest = std::max(largest, runs[p.run].style.size);
    if (!(largest > 0)) largest = text.fontSize();
    TextStyle style;
    style.size = largest * scale;
    style.wrap = false;
    style.align = TextStyle::Align::Left;
    style.valign = TextStyle::VAlign::Top;
    for (const ui::Text::Piece& p : line.pieces) {
      if (p.run >= runs.size()) continue;
      const ui::TextStyle& st = runs[p.run].style;
      run_.assign(1, TextRun{p.text, text.RunColor(p.run), st.bold, st.italic, st.size * scale});
      // The piece's box in the element's plane: x from the left edge, lines from the top edge down.
      Rect box{r.x + p.x, r.yMax() - line.top - line.height, std::max(0.0f, p.width), line.height};
      TextLayout layout;
      if (plane.axisAligned) {
        layout = LayoutText(glyphs, run_, plane.MapRect(box), style);
      } else {
        // Laid out in pixels of the element's own plane, then turned onto the screen with it.
        Rect px{(box.x - r.x) * scale, (box.y - r.y) * scale, box.width * scale, box.height * scale};
        layout = LayoutText(glyphs, run_, px, style);
        for (PlacedGlyph& g : layout.glyphs)
          for (Vector2& corner : g.corners) corner = plane.Map({r.x + corner.x / scale, r.y + corner.y / scale});
      }
      stats_.glyphs += static_cast<int>(layout.glyphs.size());
      DrawText(list, layout, glyphs.texture());
    }
  }
}

UiRenderer* InstallUiRenderer(Engine& engine) {
  if (auto* existing = engine.GetService<UiRenderer>()) return existing;
  auto* renderer = engine.GetService<Renderer>();
  auto* ui = engine.GetService<ui::UiSystem>();
  if (!renderer || !ui) {
    Log::Warn("interface: not drawn, as the {} is not installed", renderer ? "interface" : "renderer");
    return nullptr;
  }
  return engine.AddService(std::make_unique<UiRenderer>(*renderer, *ui, engine.GetService<ui::SpriteRegistry>()));
}

}  // namespace engine::render
