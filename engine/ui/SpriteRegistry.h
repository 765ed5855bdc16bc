#pragma once
// Sprites by name from the authored atlas description (data/sprites.json). Each sprite is an icon of our own
// making: a shape and its colours at a size; the atlas places them so a renderer can draw them into one
// texture. An unknown name gives the fallback sprite.
//
// {"atlas": {"width": 1024, "padding": 2}, "fallback": "Missing",
//  "sprites": [{"name": "Items/Rod", "shape": "rod", "colors": ["#6B4226", "#C0C0C0"], "size": [64, 64],
//               "border": [0, 0, 0, 0]}]}
// Colours are "#RRGGBB" or "#RRGGBBAA"; border is the nine-slice inset (left, bottom, right, top) in pixels.
// Two shapes take more: "polygon" fills its "points" (fractions of the size, y up, at least three) in the
// first colour, outlined in the second when there is one; "picture" is the authored picture of that name
// ("picture": "Locations/HomeLocationScene", a file under data/pictures), drawn from its own texture rather
// than the atlas, and needs no colour; its size is its shape's (for preserveAspect).
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Geometry.h"
#include "engine/math/Vector.h"

namespace engine::ui {

struct Sprite {
  std::string name;
  std::string shape;
  std::vector<Color> colors;
  Vector2 size{64, 64};
  Vector4 border;
  std::string picture;          // "picture": the resources' picture
  std::vector<Vector2> points;  // "polygon": its corners
  Rect atlasRect;  // pixels in the atlas, origin top-left
  bool isFallback = false;
};

class SpriteRegistry {
 public:
  SpriteRegistry();
  static SpriteRegistry* current();

  // Replaces the table with the file's; false (and the table as it was) when the file is missing or wrong,
  // with every problem in the log and in `errors`.
  bool Load(const std::string& path, std::vector<std::string>* errors = nullptr);
  bool Parse(std::string_view text, const std::string& file, std::vector<std::string>& errors);

  bool Has(std::string_view name) const { return sprites_.count(name) > 0; }
  // The sprite, or the fallback (logged once per name) when there is none by that name. Never empty.
  std::shared_ptr<const Sprite> Find(std::string_view name) const;
  std::shared_ptr<const Sprite> fallback() const { return fallback_; }
  std::vector<std::string> names() const;
  Vector2 atlasSize() const { return atlasSize_; }

  // The shapes a renderer knows how to draw.
  static bool KnownShape(std::string_view shape);

 private:
  std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> sprites_;
  std::shared_ptr<const Sprite> fallback_;
  Vector2 atlasSize_;
};

}  // namespace engine::ui
