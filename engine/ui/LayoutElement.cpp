/*
 * Works out how much room an element asks for along one axis and whether its parent's layout group
 * places it at all. The sizes merge what the element's enabled components report with the values
 * set by hand. They are kept in the RectTransform's cache under the current layout stamp, so
 * repeated questions in one pass cost one computation.
 */
#include "engine/ui/LayoutElement.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

void LayoutElement::Visit(FieldVisitor& v) {
  Field(v, "minWidth", minWidth);
  Field(v, "minHeight", minHeight);
  Field(v, "preferredWidth", preferredWidth);
  Field(v, "preferredHeight", preferredHeight);
  Field(v, "flexibleWidth", flexibleWidth);
  Field(v, "flexibleHeight", flexibleHeight);
  Field(v, "ignoreLayout", ignoreLayout);
}

void LayoutElement::Awake() { RequireRect(gameObject()); }
void LayoutElement::OnEnable() { UiSystem::Dirty(); }
void LayoutElement::OnDisable() { UiSystem::Dirty(); }
void LayoutElement::Changed() { UiSystem::Dirty(); }

LayoutSizes ComputeLayoutSizes(RectTransform* rect, int axis) {
  auto* ui = UiSystem::current();
  uint64_t stamp = ui ? ui->layoutStamp() : 0;
  auto& cache = rect->layoutCache();
  // Each axis has its own stamp, so a cached width never answers for a height. Stamp 0 never
  // counts as a hit.
  if (stamp != 0 && cache.stamp[axis] == stamp)
    return {cache.min[axis], cache.preferred[axis], cache.flexible[axis]};
  LayoutSizes s;
  const LayoutElement* manual = nullptr;
  for (auto& c : rect->gameObject()->components()) {
    if (!c->isActiveAndEnabled()) continue;
    if (auto* src = dynamic_cast<LayoutSource*>(c.get())) {
      LayoutSizes o = src->LayoutAlong(axis);
      s.min = std::max(s.min, o.min);
      s.preferred = std::max(s.preferred, o.preferred);
      s.flexible = std::max(s.flexible, o.flexible);
    } else if (auto* e = dynamic_cast<const LayoutElement*>(c.get())) {
      manual = e;
    }
  }
  // Hand-set values replace the sources' maximum even when smaller: sources preferring 80 with
  // preferredWidth 50 give 50, while -1 keeps 80. Of several enabled LayoutElements, the last in
  // component order counts.
  if (manual) {
    float m = axis == 0 ? manual->minWidth : manual->minHeight;
    float p = axis == 0 ? manual->preferredWidth : manual->preferredHeight;
    float f = axis == 0 ? manual->flexibleWidth : manual->flexibleHeight;
    if (m >= 0) s.min = m;
    if (p >= 0) s.preferred = p;
    if (f >= 0) s.flexible = f;
  }
  // A hand-set minimum of 100 over a preferred 80 raises the preferred size to 100.
  s.preferred = std::max(s.preferred, s.min);
  cache.min[axis] = s.min;
  cache.preferred[axis] = s.preferred;
  cache.flexible[axis] = s.flexible;
  cache.stamp[axis] = stamp;
  return s;
}

bool TakesPartInLayout(const GameObject* g) {
  if (!g->activeInHierarchy() || !g->GetComponent<RectTransform>()) return false;
  for (auto* e : g->GetComponents<LayoutElement>())
    if (e->isActiveAndEnabled() && e->ignoreLayout) return false;
  return true;
}

}  // namespace engine::ui
