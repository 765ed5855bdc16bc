/*
 * Rasterises font glyphs into one shared texture and answers the measurements that text layout
 * needs. Get looks in the cache first, then has Place find room, copies the bitmap in and marks
 * the texture changed. When Place finds no room, Reset empties the atlas and the glyph is tried
 * again. Advance, Kerning and the line metrics read the face alone and leave the texture
 * untouched.
 */
#include "engine/render/ui2d/GlyphAtlas.h"

#include <stb/stb_truetype.h>

#include <unordered_map>

#include "engine/core/FileReader.h"
#include "engine/core/Log.h"

namespace engine::render {

// stb_truetype keeps a pointer into the font data, so bytes must live as long as info and stay
// unchanged. Faces are held by unique_ptr, so a growing faces_ does not move them.
struct GlyphAtlas::Face {
  std::string bytes;
  stbtt_fontinfo info{};
  // Kerning in font units by pair: the face's tables are searched once per pair, not for every letter of
  // every frame.
  std::unordered_map<uint64_t, int> kerning;
};

GlyphAtlas::GlyphAtlas(int textureSize) : size_(std::max(64, textureSize)) {
  texture_ = std::make_shared<Texture2D>(size_, size_, Color::clear());
  texture_->mipmaps = false;
  texture_->repeat = false;
  // Texel (0, 0) stays white and opaque: plain rectangles can share the atlas's batch.
  texture_->SetPixel(0, 0, Color::white());
}

GlyphAtlas::~GlyphAtlas() = default;

std::string GlyphAtlas::DefaultFontPath(bool bold) {
  return bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf" : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

int GlyphAtlas::AddFace(const std::string& path) {
  FileRead read = ReadWholeFile(path);
  if (!read.ok()) {
    Log::Warn("text: font {}", read.error);
    return -1;
  }
  auto face = std::make_unique<Face>();
  // The bytes move to their final place before the pointer to them is taken.
  face->bytes = std::move(read.bytes);
  auto* data = reinterpret_cast<const unsigned char*>(face->bytes.data());
  int offset = stbtt_GetFontOffsetForIndex(data, 0);
  if (offset < 0 || !stbtt_InitFont(&face->info, data, offset)) {
    Log::Warn("text: {} is not a TrueType font", path);
    return -1;
  }
  faces_.push_back(std::move(face));
  return static_cast<int>(faces_.size()) - 1;
}

int GlyphAtlas::DefaultFace(bool bold) {
  // -2 means not tried yet and -1 means failed, so a missing default font is read and logged once.
  int& slot = defaults_[bold ? 1 : 0];
  if (slot == -2) slot = AddFace(DefaultFontPath(bold));
  // Without the bold file, bold text falls back to the regular face.
  if (slot < 0 && bold) return DefaultFace(false);
  return slot;
}

// Every Glyph pointer and uv handed out before this is void. A caller that keeps them across calls
// can compare resets() to notice.
void GlyphAtlas::Reset() {
  glyphs_.clear();
  std::fill(texture_->pixels().begin(), texture_->pixels().end(), 0);
  texture_->SetPixel(0, 0, Color::white());
  shelfX_ = shelfY_ = 1;
  shelfH_ = 0;
  ++resets_;
  texture_->MarkChanged();
}

// Fills shelves from left to right with one texel between glyphs, so that filtering does not pick
// up a neighbour. In a 64 texel atlas, glyphs 20 wide land at x = 1, 22 and 43; the fourth starts
// a new shelf, at y = 12 if the tallest so far was 10.
bool GlyphAtlas::Place(int w, int h, int& x, int& y) {
  // Even an empty atlas could not hold this, counting a texel of margin on each side.
  if (w + 2 > size_ || h + 2 > size_) return false;
  if (shelfX_ + w + 1 > size_) {
    shelfX_ = 1;
    shelfY_ += shelfH_ + 1;
    shelfH_ = 0;
  }
  if (shelfY_ + h + 1 > size_) return false;
  x = shelfX_;
  y = shelfY_;
  shelfX_ += w + 1;
  shelfH_ = std::max(shelfH_, h);
  return true;
}

const GlyphAtlas::Glyph* GlyphAtlas::Get(int face, uint32_t codepoint, int pixelSize) {
  if (face < 0 || face >= static_cast<int>(faces_.size()) || pixelSize <= 0) return nullptr;
  // Larger requests share the 256 pixel glyph, and its size and advance are those of 256 pixels
  // too.
  pixelSize = std::min(pixelSize, 256);
  auto key = std::make_tuple(face, codepoint, pixelSize);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
  stbtt_fontinfo& info = faces_[static_cast<size_t>(face)]->info;
  float scale = stbtt_ScaleForPixelHeight(&info, static_cast<float>(pixelSize));
  int advance = 0, bearing = 0;
  stbtt_GetCodepointHMetrics(&info, static_cast<int>(codepoint), &advance, &bearing);
  int x0, y0, x1, y1;
  stbtt_GetCodepointBitmapBox(&info, static_cast<int>(codepoint), scale, scale, &x0, &y0, &x1, &y1);
  int w = x1 - x0, h = y1 - y0;
  Glyph g;
  g.advance = static_cast<float>(advance) * scale;
  // A glyph without ink, such as a space, takes no room and keeps a zero size, but its advance
  // still counts and it is cached.
  if (w > 0 && h > 0) {
    int ax, ay;
    if (!Place(w, h, ax, ay)) {
      Reset();
      if (!Place(w, h, ax, ay)) return nullptr;
    }
    std::vector<unsigned char> bitmap(static_cast<size_t>(w) * h);
    stbtt_MakeCodepointBitmap(&info, bitmap.data(), w, h, w, scale, scale, static_cast<int>(codepoint));
    auto& px = texture_->pixels();
    // The bitmap comes top row first; the texture keeps its bottom row first.
    for (int r = 0; r < h; ++r)
      for (int c = 0; c < w; ++c) {
        // With ay = 5 and h = 10, bitmap row 0 goes to texture row 14 and row 9 to row 5.
        size_t i = (static_cast<size_t>(ay + h - 1 - r) * size_ + (ax + c)) * 4;
        px[i] = px[i + 1] = px[i + 2] = 255;
        px[i + 3] = bitmap[static_cast<size_t>(r) * w + c];
      }
    texture_->MarkChanged();
    float s = static_cast<float>(size_);
    g.uv = {ax / s, ay / s, w / s, h / s};
    // stb's box has y pointing down from the baseline, so y1 is the bottom edge: a letter reaching
    // 3 pixels below the baseline has y1 = 3 and an offset of -3.
    g.offset = {static_cast<float>(x0), static_cast<float>(-y1)};
    g.size = {static_cast<float>(w), static_cast<float>(h)};
  }
  // A map does not move its entries, so the pointer holds while other glyphs are added, until the
  // next Reset.
  return &(glyphs_[key] = g);
}

float GlyphAtlas::Kerning(int face, uint32_t a, uint32_t b, int pixelSize) {
  if (face < 0 || face >= static_cast<int>(faces_.size())) return 0;
  Face& f = *faces_[static_cast<size_t>(face)];
  // The first letter fills the high half, so AV and VA are separate pairs. The stored value is in
  // font units and serves every pixel size.
  uint64_t pair = (static_cast<uint64_t>(a) << 32) | b;
  auto it = f.kerning.find(pair);
  if (it == f.kerning.end())
    it = f.kerning.emplace(pair, stbtt_GetCodepointKernAdvance(&f.info, static_cast<int>(a), static_cast<int>(b))).first;
  return static_cast<float>(it->second) * stbtt_ScaleForPixelHeight(&f.info, static_cast<float>(pixelSize));
}

float GlyphAtlas::Advance(int face, uint32_t codepoint, float pixelSize) {
  if (face < 0 || face >= static_cast<int>(faces_.size()) || !(pixelSize > 0)) return 0;
  stbtt_fontinfo& info = faces_[static_cast<size_t>(face)]->info;
  int advance = 0, bearing = 0;
  stbtt_GetCodepointHMetrics(&info, static_cast<int>(codepoint), &advance, &bearing);
  return static_cast<float>(advance) * stbtt_ScaleForPixelHeight(&info, pixelSize);
}

namespace {
struct VMetrics {
  float ascent, descent, gap;
};
// The scale makes ascent plus descent equal the pixel size. With font units 900, -300 and 50 at 24
// pixels it is 0.02, giving 18, 6 and 1. The descent's sign is turned so that it counts as a
// distance, and LineHeight can add all three to get 25.
VMetrics Metrics(stbtt_fontinfo& info, int pixelSize) {
  int a, d, g;
  stbtt_GetFontVMetrics(&info, &a, &d, &g);
  float s = stbtt_ScaleForPixelHeight(&info, static_cast<float>(pixelSize));
  return {a * s, -d * s, g * s};
}
}  // namespace

float GlyphAtlas::Ascent(int face, int pixelSize) {
  if (face < 0 || face >= static_cast<int>(faces_.size())) return 0;
  return Metrics(faces_[static_cast<size_t>(face)]->info, pixelSize).ascent;
}

float GlyphAtlas::Descent(int face, int pixelSize) {
  if (face < 0 || face >= static_cast<int>(faces_.size())) return 0;
  return Metrics(faces_[static_cast<size_t>(face)]->info, pixelSize).descent;
}

float GlyphAtlas::LineHeight(int face, int pixelSize) {
  if (face < 0 || face >= static_cast<int>(faces_.size())) return 0;
  VMetrics m = Metrics(faces_[static_cast<size_t>(face)]->info, pixelSize);
  return m.ascent + m.descent + m.gap;
}

}  // namespace engine::render
