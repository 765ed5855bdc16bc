/*
 * Holds a drawable element's colour, tint and alpha; changes to the colour, the raycast flag or
 * the enabled state mark the interface dirty, while the tint and the canvas alpha do not, since
 * drawColor multiplies them in on every call.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

void Graphic::Visit(FieldVisitor& v) {
  Field(v, "color", color_);
  Field(v, "raycastTarget", raycastTarget_);
}

void Graphic::Awake() { RequireRect(gameObject()); }

void Graphic::OnEnable() { UiSystem::Dirty(); }

void Graphic::OnDisable() {
  if (auto* s = UiSystem::current()) s->Forget(this);
  // The -1 makes isDrawn false at once, without waiting for the next refresh to rebuild the draw
  // state.
  draw_.drawIndex = -1;
  UiSystem::Dirty();
}

void Graphic::Changed() { UiSystem::Dirty(); }

void Graphic::SetColor(Color c) {
  if (c == color_) return;
  color_ = c;
  Changed();
}

void Graphic::SetRaycastTarget(bool v) {
  if (v == raycastTarget_) return;
  raycastTarget_ = v;
  Changed();
}

void Graphic::SetCanvasAlpha(float a) { canvasAlpha_ = Mathf::Clamp01(a); }

Color Graphic::drawColor() const {
  Color c = color_ * stateTint_;
  c.a *= canvasAlpha_ * draw_.groupAlpha;
  return c;
}

bool Graphic::isDrawn() const { return isActiveAndEnabled() && draw_.drawIndex >= 0 && !draw_.culled && drawColor().a > 0; }

RectTransform* Graphic::rectTransform() const { return gameObject() ? gameObject()->GetComponent<RectTransform>() : nullptr; }

}  // namespace engine::ui
