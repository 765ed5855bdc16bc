/*
 * Reads a document of sprite descriptions, checks it, gives the drawn sprites their places in an
 * atlas and serves them by name. Load reads the file and logs the problems; Parse builds a new
 * table on the side and swaps it in only when the whole document passed, so a failed load leaves
 * the earlier sprites in use. Find answers an unknown name with the fallback. Sprites are shared
 * and constant, so one already handed out outlives a reload.
 */
#include "engine/ui/SpriteRegistry.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/FileReader.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"

namespace engine::ui {

namespace {

// A sprite as written in the document. Colours are still text here; Parse converts and checks
// them.
struct SpriteData {
  std::string name, shape;
  std::vector<std::string> colors;
  Vector2 size{64, 64};
  Vector4 border;
  std::string picture;
  std::vector<Vector2> points;
  void Visit(FieldVisitor& v) {
    Field(v, "name", name);
    Field(v, "shape", shape);
    Field(v, "colors", colors);
    Field(v, "size", size);
    Field(v, "border", border);
    Field(v, "picture", picture);
    Field(v, "points", points);
  }
};

struct AtlasData {
  int32_t width = 1024;
  int32_t padding = 2;
  void Visit(FieldVisitor& v) {
    Field(v, "width", width);
    Field(v, "padding", padding);
  }
};

struct SpritesDocument {
  AtlasData atlas;
  std::string fallback;
  std::vector<SpriteData> sprites;
  void Visit(FieldVisitor& v) {
    Field(v, "atlas", atlas);
    Field(v, "fallback", fallback);
    Field(v, "sprites", sprites);
  }
};

// Parse refuses a document that uses a shape missing from this list, so a new shape has to be
// added here as well.
constexpr std::string_view kShapes[] = {
    "rect",   "roundedRect", "circle", "ring",   "triangle", "diamond", "star",   "cross",     "check",
    "arrow",  "fish",        "hstripes", "vstripes", "rod",  "reel",    "line",   "float",     "feeder",
    "weight", "hook",        "bait",   "lure",   "groundbait", "rodSupport", "bell", "keepNet", "slingshot",
    "sonar",  "coin",        "lock",   "polygon", "picture",
};

// Made in code, without any file, so that Find has something to return before the first successful
// load.
std::shared_ptr<const Sprite> BuiltInFallback() {
  auto s = std::make_shared<Sprite>();
  s->name = "Missing";
  s->shape = "cross";
  s->colors = {Color{1, 0, 1, 1}, Color::black()};
  s->isFallback = true;
  return s;
}

}  // namespace

SpriteRegistry::SpriteRegistry() : fallback_(BuiltInFallback()) {}

SpriteRegistry* SpriteRegistry::current() {
  Engine* e = Engine::current();
  return e ? e->GetService<SpriteRegistry>() : nullptr;
}

bool SpriteRegistry::KnownShape(std::string_view shape) {
  return std::find(std::begin(kShapes), std::end(kShapes), shape) != std::end(kShapes);
}

bool SpriteRegistry::Load(const std::string& path, std::vector<std::string>* errors) {
  // Collected apart from the caller's list, so that only this load's problems are logged and not
  // those the list already held.
  std::vector<std::string> own;
  FileRead read = ReadWholeFile(path);
  bool ok = false;
  if (!read.ok()) own.push_back(read.error + "; every sprite shows as the fallback");
  else ok = Parse(read.bytes, path, own);
  for (auto& e : own) Log::Error("{}", e);
  if (errors) errors->insert(errors->end(), own.begin(), own.end());
  return ok;
}

bool SpriteRegistry::Parse(std::string_view text, const std::string& file, std::vector<std::string>& errors) {
  // The list may arrive with earlier errors in it, so failure is judged by its growth. Checking
  // goes on after a bad entry to report all problems in one run.
  size_t before = errors.size();
  SpritesDocument doc;
  if (!ReadAuthoredJson(text, file, doc, errors)) return false;

  std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> table;
  // Shelf packing in the listed order: the same file always gives the same atlas.
  float x = 0, y = 0, shelf = 0, width = static_cast<float>(std::max(doc.atlas.width, 16));
  // Negative padding counts as 0, just as an atlas width under 16 counts as 16.
  float pad = static_cast<float>(std::max(doc.atlas.padding, 0));
  float usedWidth = 0;
  for (size_t i = 0; i < doc.sprites.size(); ++i) {
    const SpriteData& d = doc.sprites[i];
    std::string where = file + ": sprites[" + std::to_string(i) + "]";
    if (d.name.empty()) {
      errors.push_back(where + ": a sprite needs a name");
      continue;
    }
    if (table.count(d.name)) errors.push_back(where + ": a second sprite named \"" + d.name + "\"");
    if (!KnownShape(d.shape)) errors.push_back(where + ": unknown shape \"" + d.shape + "\"");
    // Stated as a negated condition so that a NaN size fails as well.
    if (!(d.size.x >= 1 && d.size.y >= 1 && d.size.x <= width)) errors.push_back(where + ": size must be from 1 to the atlas width");
    auto s = std::make_shared<Sprite>();
    s->name = d.name;
    s->shape = d.shape;
    s->size = d.size;
    s->border = d.border;
    for (auto& hex : d.colors) {
      auto c = Color::FromHex(hex);
      if (!c) errors.push_back(where + ": colour \"" + hex + "\" is not #RRGGBB or #RRGGBBAA");
      else s->colors.push_back(*c);
    }
    s->picture = d.picture;
    s->points = d.points;
    if (s->colors.empty() && d.shape != "picture") errors.push_back(where + ": a sprite needs at least one colour");
    if (d.shape == "picture" && d.picture.empty()) errors.push_back(where + ": a picture sprite needs the name of its picture");
    if (d.shape == "polygon" && d.points.size() < 3) errors.push_back(where + ": a polygon needs at least three points");
    // A picture is drawn from its own file at its own size: it takes no room in the atlas.
    if (d.shape == "picture") {
      table[d.name] = std::move(s);
      continue;
    }
    // Starts a new shelf when the sprite does not fit in the rest of this one. With width 100 and
    // padding 2, sprites of 60x20, 50x30 and 40x10 go to (0, 0), (0, 22) and (52, 22). The padding
    // after a sprite is not part of the test, so one may end exactly at the right edge.
    if (x + d.size.x > width) {
      x = 0;
      y += shelf + pad;
      shelf = 0;
    }
    s->atlasRect = {x, y, d.size.x, d.size.y};
    x += d.size.x + pad;
    shelf = std::max(shelf, d.size.y);
    usedWidth = std::max(usedWidth, x);
    table[d.name] = std::move(s);
  }
  // A document that names no fallback keeps the one in use.
  std::shared_ptr<const Sprite> fallback = fallback_;
  if (!doc.fallback.empty()) {
    auto it = table.find(doc.fallback);
    if (it == table.end()) {
      errors.push_back(file + ": fallback \"" + doc.fallback + "\" is not one of the sprites");
    } else {
      // Sprites in the table are constant, so the flag is set on a copy. The copy also takes the
      // original's place, so that asking by name and falling back give the same object.
      auto copy = std::make_shared<Sprite>(*it->second);
      copy->isFallback = true;
      it->second = copy;
      fallback = copy;
    }
  }
  // Nothing in the registry has changed up to here; from here on nothing can be refused.
  if (errors.size() != before) return false;
  sprites_ = std::move(table);
  fallback_ = fallback;
  // The height ends at the tallest sprite of the last shelf, without padding: 22 + 30 = 52 in the
  // example above.
  atlasSize_ = {width, y + shelf};
  return true;
}

std::shared_ptr<const Sprite> SpriteRegistry::Find(std::string_view name) const {
  auto it = sprites_.find(name);
  if (it != sprites_.end()) return it->second;
  // The key contains the name, so each missing name is reported separately.
  Log::DevOnce("sprite:" + std::string(name), "no sprite named \"" + std::string(name) + "\"; the fallback shows");
  return fallback_;
}

// Sorted by name, since the table is an ordered map, and not in document order.
std::vector<std::string> SpriteRegistry::names() const {
  std::vector<std::string> out;
  for (auto& [n, _] : sprites_) out.push_back(n);
  return out;
}

}  // namespace engine::ui
