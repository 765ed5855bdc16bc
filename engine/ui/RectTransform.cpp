/*
 * Works out an element's size and place from its parent's rectangle and keeps the object's
 * Transform in step. The anchored position is the stored truth, and written_ remembers the local
 * position last put on the Transform; a difference between the two means other code moved the
 * object. Setters that change anchors, pivot or size first call Adopt to take over such a move,
 * then change the fields, then call Changed to write positions back. Screen queries sync the chain
 * of parents before reading their transforms.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

RectTransform* RequireRect(GameObject* g) {
  if (!g) return nullptr;
  if (auto* r = g->GetComponent<RectTransform>()) return r;
  return g->AddComponent<RectTransform>();
}

void RectTransform::Visit(FieldVisitor& v) {
  Field(v, "anchorMin", anchorMin_);
  Field(v, "anchorMax", anchorMax_);
  Field(v, "pivot", pivot_);
  // Saving takes in a move made on the Transform that no sync has picked up yet.
  if (!v.reading()) anchoredPosition_ = anchoredPosition();
  Field(v, "anchoredPosition", anchoredPosition_);
  Field(v, "sizeDelta", sizeDelta_);
  if (v.reading()) hasWritten_ = false;  // the authored values win over the transform's
}

void RectTransform::OnEnable() {
  Sync();
  UiSystem::Dirty();
}

void RectTransform::OnDisable() { UiSystem::Dirty(); }

RectTransform* RectTransform::parentRect() const {
  Transform* p = transform() ? transform()->parent() : nullptr;
  return p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
}

// The walk goes on to the top after a hit, so the last canvas found, the outermost, wins.
Canvas* RectTransform::rootCanvas() const {
  Canvas* found = nullptr;
  for (Transform* t = transform(); t; t = t->parent())
    if (auto* c = t->gameObject()->GetComponent<Canvas>()) found = c;
  return found;
}

Rect RectTransform::rect() const {
  Vector2 s = size();
  return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

// Climbs through the parents on each call. In a parent 800 wide, anchors 0 to 1 with a size delta
// of -20 give 780; without a parent rectangle the size is the size delta alone.
Vector2 RectTransform::size() const {
  RectTransform* p = parentRect();
  Vector2 ps = p ? p->size() : Vector2{};
  return {ps.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x, ps.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
}

Vector2 RectTransform::AnchorReference() const {
  RectTransform* p = parentRect();
  if (!p) return {};
  Rect pr = p->rect();
  return AnchorReferenceIn(&pr);
}

// The point the anchored position is measured from, in the parent's plane: the pivot's fraction of
// the way between the anchors. For a parent from x -400 with width 800, anchors 0.25 and 0.75 and
// pivot 0.5 give fraction 0.5, so x is 0.
Vector2 RectTransform::AnchorReferenceIn(const Rect* pr) const {
  if (!pr) return {};
  Vector2 anchor{anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x,
                 anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y};
  return {pr->x + pr->width * anchor.x, pr->y + pr->height * anchor.y};
}

Vector2 RectTransform::anchoredPosition() const {
  // Answers with a pending outside move without storing it, since this method is const; SyncAt or
  // Adopt stores it later.
  if (hasWritten_ && transform()) {
    Vector3 lp = transform()->localPosition();
    if (lp.x != written_.x || lp.y != written_.y) return Vector2{lp.x, lp.y} - AnchorReference();
  }
  return anchoredPosition_;
}

void RectTransform::SyncAt(Vector2 reference) {
  Transform* t = transform();
  if (!t) return;
  Vector3 lp = t->localPosition();
  // A position another piece of code wrote to the transform becomes the anchored position.
  if (hasWritten_ && (lp.x != written_.x || lp.y != written_.y)) {
    anchoredPosition_ = Vector2{lp.x, lp.y} - reference;
    UiSystem::Dirty();
  }
  // Only x and y belong to the rectangle; z is passed back unchanged. The Transform is written
  // only on a difference.
  Vector2 want = reference + anchoredPosition_;
  if (lp.x != want.x || lp.y != want.y) t->SetLocalPosition({want.x, want.y, lp.z});
  written_ = want;
  hasWritten_ = true;
}

// Must run before anchors, pivot or size change. The outside position was written against the old
// reference point, and converting it after the change would give a different anchored position.
void RectTransform::Adopt() {
  if (!hasWritten_ || !transform()) return;
  Vector3 lp = transform()->localPosition();
  if (lp.x == written_.x && lp.y == written_.y) return;
  anchoredPosition_ = Vector2{lp.x, lp.y} - AnchorReference();
  written_ = {lp.x, lp.y};
  UiSystem::Dirty();
}

// Writes the anchored position out without looking for an outside move. SetAnchoredPosition needs
// this: through SyncAt, a pending move would overwrite the value just set.
void RectTransform::Push() {
  Transform* t = transform();
  if (!t) return;
  Vector2 want = AnchorReference() + anchoredPosition_;
  Vector3 lp = t->localPosition();
  if (lp.x != want.x || lp.y != want.y) t->SetLocalPosition({want.x, want.y, lp.z});
  written_ = want;
  hasWritten_ = true;
}

void RectTransform::Sync() { SyncAt(AnchorReference()); }

void RectTransform::SyncIn(const Rect* parentRect) { SyncAt(AnchorReferenceIn(parentRect)); }

Rect RectTransform::RectIn(Vector2 parentSize) const {
  Vector2 s{parentSize.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
            parentSize.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
  return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

// Parents go first because a child's reference point depends on the parent's size. The walk stops
// at a child without a rectangle; elements below it have no parent rectangle and so don't depend
// on this size.
void RectTransform::SyncSubtree() {
  Sync();
  for (Transform* c : transform()->children())
    if (auto* r = c->gameObject()->GetComponent<RectTransform>()) r->SyncSubtree();
}

void RectTransform::Changed(bool sizeChanged) {
  if (!transform()) return;
  if (sizeChanged) SyncSubtree();
  else Push();
  UiSystem::Dirty();
}

void RectTransform::SetAnchorMin(Vector2 v) {
  Adopt();
  anchorMin_ = v;
  Changed(true);
}
void RectTransform::SetAnchorMax(Vector2 v) {
  Adopt();
  anchorMax_ = v;
  Changed(true);
}
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
  Adopt();
  anchorMin_ = min;
  anchorMax_ = max;
  Changed(true);
}
void RectTransform::SetPivot(Vector2 v) {
  Adopt();
  pivot_ = v;
  Changed(true);
}
void RectTransform::SetAnchoredPosition(Vector2 v) {
  anchoredPosition_ = v;
  Changed(false);
}
void RectTransform::SetSizeDelta(Vector2 v) {
  Adopt();
  sizeDelta_ = v;
  Changed(true);
}

Vector2 RectTransform::offsetMin() const {
  Vector2 ap = anchoredPosition();
  return {ap.x - sizeDelta_.x * pivot_.x, ap.y - sizeDelta_.y * pivot_.y};
}
Vector2 RectTransform::offsetMax() const {
  Vector2 ap = anchoredPosition();
  return {ap.x + sizeDelta_.x * (1 - pivot_.x), ap.y + sizeDelta_.y * (1 - pivot_.y)};
}
// Moves the lower-left corner and leaves the upper-right one in place. With anchored position 10,
// size delta 100 and pivot 0.5 the offsets are -40 and 60; setting -20 gives size delta 80 and
// position 20, so the upper offset is still 60.
void RectTransform::SetOffsetMin(Vector2 v) {
  Adopt();
  Vector2 offset = v - offsetMin();
  sizeDelta_ -= offset;
  anchoredPosition_ += Vector2{offset.x * (1 - pivot_.x), offset.y * (1 - pivot_.y)};
  Changed(true);
}
// The mirror case: growth goes to the upper-right, and the pivot moves by its own fraction of it.
void RectTransform::SetOffsetMax(Vector2 v) {
  Adopt();
  Vector2 offset = v - offsetMax();
  sizeDelta_ += offset;
  anchoredPosition_ += Vector2{offset.x * pivot_.x, offset.y * pivot_.y};
  Changed(true);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float s) {
  Adopt();
  int i = static_cast<int>(axis);
  RectTransform* p = parentRect();
  float parentSize = p ? p->size()[i] : 0.0f;
  // The anchors' span already supplies part of the size, so only the rest is stored. For 300 in a
  // parent 800 wide with anchors 0 and 0.5, the delta is 300 - 400 = -100.
  sizeDelta_[i] = s - parentSize * (anchorMax_[i] - anchorMin_[i]);
  Changed(true);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float s) {
  Adopt();
  int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
  bool end = edge == Edge::Top || edge == Edge::Right;
  float anchor = end ? 1.0f : 0.0f;
  anchorMin_[axis] = anchor;
  anchorMax_[axis] = anchor;
  sizeDelta_[axis] = s;
  // The inset runs inwards, so it is negative from the top or right. Inset 10, size 100 and pivot
  // 0.5 from the right give -60, which puts the right edge at -60 + 50 = -10.
  float p = end ? -inset - s * (1 - pivot_[axis]) : inset + s * pivot_[axis];
  anchoredPosition_[axis] = p;
  Changed(true);
}

Affine2D RectTransform::LocalToScreen() const {
  Affine2D m;
  // Parents first, so every rectangle on the way sits on its pivot before the map is read.
  std::vector<Transform*> chain;
  // A canvas lies on the screen wherever its object sits in the world (under the angler, say): the map ends
  // at the outermost rectangle, so the world placement and turn of the objects above it never bend it.
  for (Transform* t = transform(); t && t->gameObject()->GetComponent<RectTransform>(); t = t->parent())
    chain.push_back(t);
  // The chain was gathered from the element upwards, so it is read backwards to multiply from the
  // root down. Sync may write to the transforms even though this method is const.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (auto* r = (*it)->gameObject()->GetComponent<RectTransform>()) const_cast<RectTransform*>(r)->Sync();
    m = m * Affine2D::FromTRS((*it)->localPosition(), (*it)->localRotation(), (*it)->localScale());
  }
  return m;
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
  Affine2D m = LocalToScreen();
  Rect r = rect();
  Vector2 p[4] = {{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
  for (int i = 0; i < 4; ++i) corners[i] = Vector3(m.Apply(p[i]));
}

// The upright box around the element; for a turned element it is larger than the element itself.
Rect RectTransform::screenRect() const { return LocalToScreen().Bounds(rect()); }

bool RectTransform::ScreenPointToLocal(Vector2 screen, Vector2& local) const {
  Affine2D inv;
  if (!LocalToScreen().Invert(inv)) return false;
  local = inv.Apply(screen);
  return true;
}

// Tests in the element's own plane, so a turned element is hit by its real shape and not by its
// screen box.
bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
  Vector2 local;
  return ScreenPointToLocal(screen, local) && rect().Contains(local);
}

}  // namespace engine::ui
