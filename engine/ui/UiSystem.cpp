/*
 * Flattens the trees of the root canvases into one sorted draw list and answers raycasts from it.
 * Refresh compares the trees with the watch records of the last rebuild and rebuilds when they
 * differ or something was marked dirty. A rebuild fits the canvases to the screen, runs the layout
 * controllers, then walks each tree to collect drawing state, watch records and selectables.
 * Raycasts read only the finished list, so changes to the tree count for them after the next
 * rebuild.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/EngineAccess.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

// metrics_ starts out set, and SetFontMetrics replaces null with the same default, so it is never
// empty.
UiSystem::UiSystem() : metrics_(std::make_shared<FixedAdvanceMetrics>()) {}
UiSystem::~UiSystem() = default;

UiSystem* UiSystem::current() {
  return Service<UiSystem>();
}

// Does nothing when there is no current interface system.
void UiSystem::Dirty() {
  if (auto* s = current()) s->dirty_ = true;
}

void UiSystem::SetScreenSize(Vector2 size) {
  if (!(size.x >= 1 && size.y >= 1)) return;  // a minimised window keeps the last layout
  if (size == screenSize_) return;
  screenSize_ = size;
  for (Canvas* c : canvases()) c->Refit();
  dirty_ = true;
}

void UiSystem::SetFontMetrics(std::shared_ptr<const FontMetrics> metrics) {
  metrics_ = metrics ? std::move(metrics) : std::make_shared<FixedAdvanceMetrics>();
  dirty_ = true;
}

// --- Registries ----------------------------------------------------------------------------------------------

namespace {
template <class T>
void AddOnce(std::vector<Ref<T>>& list, T* item) {
  Ref<T> r(item);
  if (std::find(list.begin(), list.end(), r) == list.end()) list.push_back(r);
}
// Also drops references whose object is gone.
template <class T>
void RemoveFrom(std::vector<Ref<T>>& list, T* item) {
  Ref<T> r(item);
  std::erase_if(list, [&](const Ref<T>& x) { return x == r || !x; });
}
}  // namespace

void UiSystem::AddCanvas(Canvas* c) {
  AddOnce(canvases_, c);
  dirty_ = true;
}
void UiSystem::RemoveCanvas(Canvas* c) {
  RemoveFrom(canvases_, c);
  dirty_ = true;
}
// Selectables do not mark the layout dirty: the walk finds them among each object's components,
// not in this list.
void UiSystem::AddSelectable(Selectable* s) { AddOnce(selectables_, s); }
void UiSystem::RemoveSelectable(Selectable* s) { RemoveFrom(selectables_, s); }
void UiSystem::AddLayoutController(Component* c) {
  AddOnce(layoutControllers_, c);
  dirty_ = true;
}
void UiSystem::RemoveLayoutController(Component* c) {
  RemoveFrom(layoutControllers_, c);
  dirty_ = true;
}

std::vector<Selectable*> UiSystem::selectables() const {
  std::vector<Selectable*> out;
  for (auto& r : selectables_)
    if (Selectable* s = r.get()) out.push_back(s);
  return out;
}

// Root canvases only, but disabled ones are included; callers that need visible ones check for
// themselves, as ActiveCanvas does.
std::vector<Canvas*> UiSystem::canvases() const {
  std::vector<Canvas*> out;
  for (auto& r : canvases_)
    if (Canvas* c = r.get(); c && c->isRootCanvas()) out.push_back(c);
  return out;
}

Canvas* UiSystem::ActiveCanvas() const {
  Canvas* best = nullptr;
  for (Canvas* c : canvases()) {
    if (!c->isActiveAndEnabled() || InheritedGroupState(c->gameObject()).alpha <= 0) continue;
    // The >= gives a tie to the canvas registered later, which is also the one drawn on top.
    if (!best || c->sortingOrder() >= best->sortingOrder()) best = c;
  }
  return best;
}

// The entry is emptied, not erased, so the draw indices of the other graphics stay valid.
// Comparing the pointer guards against an index that now belongs to another graphic.
void UiSystem::Forget(Graphic* g) {
  int i = g->draw_.drawIndex;
  if (i >= 0 && static_cast<size_t>(i) < draw_.size() && draw_[static_cast<size_t>(i)].graphic == g)
    draw_[static_cast<size_t>(i)].graphic = nullptr;
}

// --- Rebuilding ----------------------------------------------------------------------------------------------

void UiSystem::Refresh() {
  if (dirty_ || Changed()) Rebuild();
}

// Skips the comparison of the trees, so it is cheaper than Refresh but misses changes that did not
// set the dirty flag.
void UiSystem::RefreshIfDirty() {
  if (dirty_) Rebuild();
}

void UiSystem::ForceRebuild() { Rebuild(); }

// Must visit objects in exactly the order in which Walk recorded them, parent before children,
// because `index` moves on by one record per object.
bool UiSystem::WatchMatches(const Transform* t, size_t& index) const {
  if (index >= watch_.size()) return false;
  const Watch& w = watch_[index++];
  if (w.transform != t || w.version != t->version() || w.children != t->childCount() ||
      w.active != t->gameObject()->activeInHierarchy())
    return false;
  // Walk records an inactive object but nothing below it, so the comparison has to stop here too
  // or the index would run out of step.
  if (!w.active) return true;
  for (const Transform* c : t->children())
    if (!WatchMatches(c, index)) return false;
  return true;
}

bool UiSystem::Changed() const {
  size_t index = 0;
  for (auto& r : canvases_) {
    Canvas* c = r.get();
    // A canvas that is gone forces a rebuild, which also removes its reference from the list.
    if (!c) return true;
    if (!c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
    if (!WatchMatches(c->transform(), index)) return true;
  }
  // Records left over mean that a canvas walked last time no longer takes part.
  return index != watch_.size();
}

// What an object inherits on the way down. Walk copies it for each object and changes the copy, so
// siblings do not affect one another.
struct UiSystem::Context {
  Affine2D m;
  bool atRoot = false;   // visiting the root canvas itself
  bool hasRect = false;  // the parent has a rectangle
  Rect rect;             // and this is it, in its own plane
  GroupState group;
  Rect clip;
  bool clipped = false;
  int sortingOrder = 0;
  bool raycasts = true;
};

namespace {
Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
  float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  // Rectangles that do not meet give size zero, not a negative one: x from 0 to 10 against 20 to
  // 30 gives 10 - 20, raised to 0.
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}
}  // namespace

void UiSystem::Layout() {
  struct Entry {
    LayoutController* controller;
    size_t depth;
    int order;
    uint64_t serial;
  };
  std::vector<Entry> list;
  for (auto& r : layoutControllers_) {
    Component* c = r.get();
    if (!c || !c->isActiveAndEnabled()) continue;
    auto* lc = dynamic_cast<LayoutController*>(c);
    if (!lc) continue;
    size_t depth = 0;
    for (Transform* t = c->transform()->parent(); t; t = t->parent()) ++depth;
    list.push_back({lc, depth, lc->layoutOrder(), c->serial()});
  }
  if (list.empty()) return;
  // Parents come before children, so a nested controller works inside a rectangle its parent has
  // already sized. Order and then serial settle ties, which keeps the result the same from one
  // rebuild to the next.
  std::sort(list.begin(), list.end(), [](const Entry& a, const Entry& b) {
    if (a.depth != b.depth) return a.depth < b.depth;
    return a.order != b.order ? a.order < b.order : a.serial < b.serial;
  });
  // Widths first, then heights, because a text's height depends on the width it wraps in.
  inLayout_ = true;
  for (int axis = 0; axis < 2; ++axis) {
    ++layoutStamp_;
    for (auto& e : list) e.controller->SetLayoutAlong(axis, layoutStamp_);
  }
  inLayout_ = false;
}

void UiSystem::Rebuild() {
  std::erase_if(canvases_, [](const Ref<Canvas>& r) { return !r; });
  std::vector<Canvas*> roots;
  for (auto& r : canvases_)
    if (Canvas* c = r.get(); c && c->isActiveAndEnabled() && c->isRootCanvas()) roots.push_back(c);
  std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder() < b->sortingOrder(); });
  for (Canvas* c : roots) c->FitScreen(screenSize_);
  // Has to run after the canvases are fitted and before the walk, which copies the finished
  // rectangles into the draw list.
  Layout();

  // Graphics that do not make it into the new list must not keep an old index.
  for (auto& e : draw_)
    if (e.graphic) e.graphic->draw_.drawIndex = -1;
  draw_.clear();
  watch_.clear();
  hasOverrideSorting_ = false;
  // The change check walks canvases in their registration order, so the watch list is built in that order.
  for (auto& r : canvases_) {
    Canvas* c = r.get();
    if (!c || !c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
    Context ctx;
    ctx.atRoot = true;
    ctx.sortingOrder = c->sortingOrder();
    ctx.raycasts = c->raycasts();
    Walk(c->gameObject(), ctx);
  }
  // Draw order: by sorting order, then in the order of the tree.
  std::stable_sort(draw_.begin(), draw_.end(),
                   [](const DrawEntry& a, const DrawEntry& b) { return a.sortingOrder < b.sortingOrder; });
  // Indices are given out after the sort because Forget uses them as positions in the final list.
  for (size_t i = 0; i < draw_.size(); ++i) {
    draw_[i].graphic->draw_.drawIndex = static_cast<int>(i);
    draw_[i].graphic->draw_.sortingOrder = draw_[i].sortingOrder;
  }
  // A group above may have turned a widget on or off.
  auto visited = std::move(visitedSelectables_);
  visitedSelectables_.clear();
  // Works on a local list, so nothing a state refresh sets off can change the list being looped
  // over.
  for (auto& [s, allowed] : visited) s->RefreshState(allowed);
  // The setters that the rebuild itself called marked it again.
  dirty_ = false;
}

void UiSystem::Walk(GameObject* g, const Context& parent) {
  const Transform* t = g->transform();
  size_t wi = watch_.size();
  bool active = g->activeInHierarchy();
  // Recorded before the check for inactive objects, so that switching one on is noticed later.
  watch_.push_back({t, t->version(), t->childCount(), active});
  if (!active) return;

  Context ctx = parent;
  ctx.atRoot = false;
  RectTransform* rt = nullptr;
  bool mask = false;
  size_t firstSelectable = visitedSelectables_.size();
  // Filled and used before the children are walked, so one list serves the whole walk.
  std::vector<Graphic*>& graphics = graphicsOfObject_;
  graphics.clear();
  for (auto& comp : g->components()) {
    Component* c = comp.get();
    uint8_t kind = KindOf(c);
    if (kind == 0) continue;
    if (kind & kRect) {
      // Taken before the enabled check below, so a RectTransform counts whether enabled or not.
      rt = static_cast<RectTransform*>(c);
      continue;
    }
    if (!c->isActiveAndEnabled()) continue;
    if (kind & kGraphic) {
      graphics.push_back(static_cast<Graphic*>(c));
    } else if (kind & kGroup) {
      ctx.group = ctx.group.Under(*static_cast<CanvasGroup*>(c));
    } else if (kind & kMask) {
      mask = true;
    } else if (kind & kCanvas) {
      auto* cv = static_cast<Canvas*>(c);
      // The root canvas already put its order and raycast setting into the context in Rebuild;
      // only nested canvases adjust them here.
      if (!parent.atRoot) {
        if (cv->overrideSorting()) {
          ctx.sortingOrder = cv->sortingOrder();
          hasOverrideSorting_ = true;
        }
        // A nested canvas can switch raycasts off for its subtree but cannot switch them back on
        // under a parent that blocks them.
        ctx.raycasts = ctx.raycasts && cv->raycasts();
      }
    }
    // The flag is a placeholder until all components are seen, since a group may come after the
    // widget in the component list.
    if (kind & kSelectable) visitedSelectables_.push_back({static_cast<Selectable*>(c), false});
  }
  // A group on the object itself counts for its own widgets.
  for (size_t i = firstSelectable; i < visitedSelectables_.size(); ++i) visitedSelectables_[i].second = ctx.group.interactable;
  if (rt) rt->SyncIn(parent.hasRect ? &parent.rect : nullptr);
  // SyncIn may change the transform, so the version is taken again; with the earlier one Changed
  // would report a difference on every Refresh.
  watch_[wi].version = t->version();
  ctx.m = parent.m * Affine2D::FromTRS(t->localPosition(), t->localRotation(), t->localScale());

  Rect local = rt ? rt->RectIn(parent.hasRect ? Vector2{parent.rect.width, parent.rect.height} : Vector2{}) : Rect{};
  Rect bounds = ctx.m.Bounds(local);
  ctx.hasRect = rt != nullptr;
  ctx.rect = local;
  for (Graphic* gr : graphics) {
    DrawEntry e;
    e.graphic = gr;
    e.rect = bounds;
    e.localRect = local;
    e.axisAligned = ctx.m.axisAligned();
    // The inverse is computed only for graphics that are not axis-aligned, the only ones for which
    // Hits reads toLocal. A matrix without an inverse makes the graphic unhittable.
    bool invertible = e.axisAligned || ctx.m.Invert(e.toLocal);
    e.clip = ctx.clip;
    e.clipped = ctx.clipped;
    e.sortingOrder = ctx.sortingOrder;
    bool culled = ctx.clipped && !ctx.clip.Overlaps(bounds);
    e.raycastable = gr->raycastTarget() && ctx.group.blocksRaycasts && ctx.group.alpha > 0 && ctx.raycasts &&
                    invertible && !culled;
    auto& ds = gr->draw_;
    Vector2 corners[4] = {{local.xMin(), local.yMin()}, {local.xMin(), local.yMax()}, {local.xMax(), local.yMax()},
                          {local.xMax(), local.yMin()}};
    for (int k = 0; k < 4; ++k) ds.corners[k] = ctx.m.Apply(corners[k]);
    ds.screenRect = bounds;
    ds.groupAlpha = ctx.group.alpha;
    ds.clipped = ctx.clipped;
    ds.clipRect = ctx.clip;
    ds.culled = culled;
    draw_.push_back(e);
  }
  // Applied after the object's own graphics were recorded, so a mask clips its children but not
  // itself. Nested masks narrow the clip to their common area.
  if (mask) {
    ctx.clip = ctx.clipped ? Intersect(ctx.clip, bounds) : bounds;
    ctx.clipped = true;
  }
  for (const Transform* c : t->children()) Walk(c->gameObject(), ctx);
}

// The result is remembered per concrete type, so the dynamic_casts run once for a type and not for
// every component in each walk.
uint8_t UiSystem::KindOf(const Component* c) {
  const std::type_info* type = &typeid(*c);
  for (auto& [t, k] : kinds_)
    if (t == type) return k;
  uint8_t k = 0;
  if (dynamic_cast<const RectTransform*>(c)) k |= kRect;
  if (dynamic_cast<const Graphic*>(c)) k |= kGraphic;
  if (dynamic_cast<const CanvasGroup*>(c)) k |= kGroup;
  if (dynamic_cast<const RectMask*>(c)) k |= kMask;
  if (dynamic_cast<const Canvas*>(c)) k |= kCanvas;
  if (dynamic_cast<const Selectable*>(c)) k |= kSelectable;
  kinds_.push_back({type, k});
  return k;
}

// --- Raycasts ------------------------------------------------------------------------------------------------

bool UiSystem::Hits(const DrawEntry& e, Vector2 p) {
  if (!e.graphic || !e.raycastable || !e.rect.Contains(p)) return false;
  if (e.clipped && !e.clip.Contains(p)) return false;
  // The first test used the screen-space bounding box, which is larger than a rotated rectangle;
  // here the point is taken back into the element's own plane for the exact test.
  if (!e.axisAligned && !e.localRect.Contains(e.toLocal.Apply(p))) return false;
  return e.graphic->RaycastAccepts(p);
}

UiRaycastHit UiSystem::Raycast(Vector2 p) const {
  // From the end, because later entries are drawn on top; the first hit is the topmost.
  for (size_t i = draw_.size(); i-- > 0;) {
    const DrawEntry& e = draw_[i];
    if (Hits(e, p)) return {e.graphic->gameObject(), e.graphic, static_cast<int>(i), e.sortingOrder, p};
  }
  return {};
}

// Hits are listed from front to back, so the first one is what Raycast would return.
std::vector<UiRaycastHit> UiSystem::RaycastAll(Vector2 p) const {
  std::vector<UiRaycastHit> out;
  for (size_t i = draw_.size(); i-- > 0;) {
    const DrawEntry& e = draw_[i];
    if (Hits(e, p)) out.push_back({e.graphic->gameObject(), e.graphic, static_cast<int>(i), e.sortingOrder, p});
  }
  return out;
}

}  // namespace engine::ui
