#pragma once
// Something an interface element draws: a colour, whether pointer raycasts can hit it, and the state the
// interface system works out for it each time the screen is laid out (where it is on screen, the alpha of
// its groups, the mask rectangle that clips it, its place in the draw order). A renderer draws from this
// state; tests assert on it.
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Geometry.h"

namespace engine::ui {

class Canvas;
class RectTransform;

class Graphic : public Component {
 public:
  void Visit(FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  Color color() const { return color_; }
  void SetColor(Color c);
  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool v);
  // A tint from the selectable that drives this graphic (highlighted, pressed, disabled colours).
  Color stateTint() const { return stateTint_; }
  void SetStateTint(Color c) { stateTint_ = c; }
  // An alpha of the graphic alone, below its colour (a toggle's checkmark fades with it).
  float canvasAlpha() const { return canvasAlpha_; }
  void SetCanvasAlpha(float a);

  // The colour to draw: colour times tint, its alpha also times the groups' alpha and the graphic's own.
  Color drawColor() const;
  // A finer shape than the rectangle for raycasts (none by default).
  virtual bool RaycastAccepts(Vector2 /*screen*/) const { return true; }

  // Laid-out state, valid after the interface system's last refresh.
  struct DrawState {
    Vector2 corners[4];    // bottom-left, top-left, top-right, bottom-right, in screen pixels
    Rect screenRect;       // their bounds
    float groupAlpha = 1;  // the canvas groups' alpha
    bool clipped = false;  // a mask above clips it to `clipRect`
    Rect clipRect;
    bool culled = false;   // entirely outside its mask
    int sortingOrder = 0;
    int drawIndex = -1;    // place in the draw list; -1 when not drawn
  };
  const DrawState& drawState() const { return draw_; }
  Rect screenRect() const { return draw_.screenRect; }
  // On a live canvas, enabled, not culled and not fully transparent.
  bool isDrawn() const;
  RectTransform* rectTransform() const;

 protected:
  void Changed();

 private:
  friend class UiSystem;
  Color color_ = Color::white();
  bool raycastTarget_ = true;
  Color stateTint_ = Color::white();
  float canvasAlpha_ = 1;
  DrawState draw_;
};

}  // namespace engine::ui
