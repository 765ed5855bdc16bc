/*
 * Stores the local pose and derives the world pose from the parent chain on demand. World setters
 * convert their input into the parent's space, then Touch marks the cached matrix and rotation
 * stale across the subtree, and the next read refills them, going up only through stale parents.
 * Parent and child links must change together; an object without a parent is listed in its scene's
 * roots instead, which World::OnParentChanged brings up to date.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

// Walks the whole subtree even where the caches are already stale, because a child's version must
// move when only an ancestor moved. It also keeps a fresh cache from sitting below a stale one,
// which rotation and localToWorldMatrix rely on.
void Transform::Touch() {
  ++version_;
  hasChanged = true;
  matrixStale_ = rotationStale_ = true;
  for (Transform* c : children_) c->Touch();
}

void Transform::InvalidateWorld() {
  matrixStale_ = rotationStale_ = true;
  for (Transform* c : children_) c->InvalidateWorld();
}

Vector3 Transform::position() const {
  if (!parent_) return localPosition_;
  return parent_->TransformPoint(localPosition_);
}

void Transform::SetPosition(Vector3 p) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  Touch();
}

Quaternion Transform::rotation() const {
  if (rotationStale_) {
    worldRotation_ = parent_ ? parent_->rotation() * localRotation_ : localRotation_;
    rotationStale_ = false;
  }
  return worldRotation_;
}

void Transform::SetRotation(Quaternion q) {
  localRotation_ = (parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q).Normalized();
  Touch();
}

// Multiplies axis by axis up the chain, so a scale of 2 under a parent of 3 gives 6. Rotations in
// between are ignored, so skew is not expressed.
Vector3 Transform::lossyScale() const {
  Vector3 s = localScale_;
  for (Transform* t = parent_; t; t = t->parent_) s = Vector3::Scale(s, t->localScale_);
  return s;
}

Matrix4x4 Transform::localToWorldMatrix() const {
  if (matrixStale_) {
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    worldMatrix_ = parent_ ? parent_->localToWorldMatrix() * local : local;
    matrixStale_ = false;
  }
  return worldMatrix_;
}

void Transform::Rotate(Vector3 eulerDeg, bool worldSpace) {
  Quaternion r = Quaternion::Euler(eulerDeg);
  // The right-hand factor acts first, so a world-space turn goes on the left and a local one on
  // the right.
  if (worldSpace) SetRotation(r * rotation());
  else SetLocalRotation(localRotation_ * r);
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float deg) {
  Quaternion q = Quaternion::AngleAxis(deg, axis);
  SetPosition(point + q * (position() - point));
  SetRotation(q * rotation());
}

void Transform::LookAt(Vector3 target, Vector3 up) {
  Vector3 d = target - position();
  // Within a millionth of a unit there is no usable direction, so the rotation stays as it is.
  if (d.SqrMagnitude() < 1e-12f) return;
  SetRotation(Quaternion::LookRotation(d, up));
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

// A transform counts as a child of itself, which is how SetParent refuses itself as well as its
// descendants.
bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == ancestor) return true;
  return false;
}

void Transform::DetachFromParent() {
  if (parent_) std::erase(parent_->children_, this);
  parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent && parent->IsChildOf(this)) return;  // would make a loop
  // Read before relinking, since position and lossyScale would otherwise go through the new
  // parent.
  Vector3 wp = position();
  Quaternion wr = rotation();
  Vector3 ws = lossyScale();
  Transform* old = parent_;
  DetachFromParent();
  parent_ = parent;
  if (parent) parent->children_.push_back(this);
  if (worldPositionStays) {
    localPosition_ = parent ? parent->InverseTransformPoint(wp) : wp;
    localRotation_ = (parent ? Quaternion::Inverse(parent->rotation()) * wr : wr).Normalized();
    Vector3 ps = parent ? parent->lossyScale() : Vector3::one();
    // World scale 6 under a parent scale of 2 becomes local 3; a zero parent axis keeps the world
    // value instead of dividing by zero.
    auto div = [](float a, float b) { return b != 0.0f ? a / b : a; };
    localScale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
  }
  // Needed even when the local pose is kept, as the world pose then changes. It comes before the
  // World call, which can run lifecycle callbacks that read the pose.
  Touch();
  if (gameObject()) World::current().OnParentChanged(gameObject(), old);
}

int Transform::GetSiblingIndex() const {
  if (parent_) {
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
  }
  if (gameObject() && gameObject()->scene()) {
    auto& roots = gameObject()->scene()->GetRootGameObjects();
    auto it = std::find(roots.begin(), roots.end(), gameObject());
    return static_cast<int>(it - roots.begin());
  }
  return 0;
}

void Transform::SetSiblingIndex(int index) {
  auto move = [index](auto& list, auto* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return;
    // Removing first makes the index count the remaining items: A moved to 1 in A, B, C gives B,
    // A, C. An index past the end is clamped to the last place.
    list.erase(it);
    size_t at = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(list.size())));
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), item);
  };
  if (parent_) {
    move(parent_->children_, this);
  } else if (gameObject() && gameObject()->scene()) {
    move(gameObject()->scene()->roots_, gameObject());
  }
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // "A//B" therefore equals "A/B", and an empty path returns this transform.
    if (part.empty()) continue;
    const Transform* next = nullptr;
    // The first child with the name is taken and the search does not back up: if only a second "A"
    // holds "B", "A/B" finds nothing.
    for (Transform* c : cur->children_)
      if (c->gameObject()->name() == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
  }
  return const_cast<Transform*>(cur);
}

Transform* Transform::FindDeep(std::string_view name) const {
  for (Transform* c : children_) {
    if (c->gameObject()->name() == name) return c;
    if (Transform* t = c->FindDeep(name)) return t;
  }
  return nullptr;
}

void Transform::Visit(FieldVisitor& v) {
  Field(v, "position", localPosition_);
  Field(v, "rotation", localRotation_);
  Field(v, "scale", localScale_);
  // Reading writes the fields directly, past the setters, so the caches must be marked stale here.
  if (v.reading()) Touch();
}

}  // namespace engine
