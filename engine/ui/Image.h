#pragma once
// A sprite (or a plain colour quad) in an element's rectangle; a filled image shows a part of it by its
// fill amount: a bar from one side (horizontal, vertical) or a sweep around a corner, an edge's middle or
// the centre (radial 90, 180 and 360).
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/SpriteRegistry.h"

namespace engine::ui {

class Image final : public Graphic, public LayoutSource {
 public:
  enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
  enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
  // Fill origins, by method: horizontal Left 0, Right 1; vertical Bottom 0, Top 1; radial 90 BottomLeft 0,
  // TopLeft 1, TopRight 2, BottomRight 3; radial 180 Bottom 0, Left 1, Top 2, Right 3; radial 360 Bottom 0,
  // Right 1, Top 2, Left 3.

  ENGINE_TYPE_NAME("Image")
  void Visit(FieldVisitor& v) override;

  // The sprite to draw; empty for a plain colour quad. A name that is not in the atlas gives the fallback.
  const Sprite* sprite() const;
  const std::string& spriteName() const { return spriteName_; }
  void SetSprite(std::string_view name);
  void SetSprite(std::shared_ptr<const Sprite> sprite);

  Type type() const { return type_; }
  void SetType(Type t);
  FillMethod fillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod m);
  int fillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(int origin);
  bool fillClockwise() const { return fillClockwise_; }
  void SetFillClockwise(bool v);
  // Kept in [0, 1].
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);
  bool preserveAspect = false;
  // Shows what a camera draws into the renderer's target of this name (in place of a sprite); "" for none.
  std::string renderTexture;

  // The visible part in the element's plane (pivot at the origin), counter-clockwise, as a fan: every
  // vertex is seen from the first, so triangles (0, i, i + 1) cover it. The whole rectangle unless the
  // image is filled; empty when nothing shows.
  std::vector<Vector2> FillPolygon() const;

  LayoutSizes LayoutAlong(int axis) override;

 private:
  void Resolve() const;
  std::string spriteName_;
  mutable std::shared_ptr<const Sprite> sprite_;
  mutable bool resolved_ = false;
  Type type_ = Type::Simple;
  FillMethod fillMethod_ = FillMethod::Radial360;
  int fillOrigin_ = 0;
  bool fillClockwise_ = true;
  float fillAmount_ = 1;
};

}  // namespace engine::ui
