#pragma once
// Position, rotation and scale of a game object relative to its parent, and its place among its siblings.
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

class Transform final : public Component {
 public:
  ENGINE_TYPE_NAME("Transform")

  // Local pose.
  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p) { localPosition_ = p; Touch(); }
  Quaternion localRotation() const { return localRotation_; }
  void SetLocalRotation(Quaternion q) { localRotation_ = q.Normalized(); Touch(); }
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 s) { localScale_ = s; Touch(); }
  Vector3 localEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }

  // World pose.
  Vector3 position() const;
  void SetPosition(Vector3 p);
  Quaternion rotation() const;
  void SetRotation(Quaternion q);
  Vector3 eulerAngles() const { return rotation().EulerAngles(); }
  void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
  Vector3 lossyScale() const;
  void SetPositionAndRotation(Vector3 p, Quaternion q) { SetPosition(p); SetRotation(q); }

  Vector3 forward() const { return rotation() * Vector3::forward(); }
  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }
  void SetForward(Vector3 f) { SetRotation(Quaternion::LookRotation(f)); }

  Matrix4x4 localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().Inverse(); }
  Vector3 TransformPoint(Vector3 p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
  Vector3 InverseTransformPoint(Vector3 p) const { return worldToLocalMatrix().MultiplyPoint3x4(p); }
  Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }
  Vector3 TransformVector(Vector3 v) const { return localToWorldMatrix().MultiplyVector(v); }

  void Translate(Vector3 d, bool worldSpace = false) { SetPosition(position() + (worldSpace ? d : rotation() * d)); }
  void Rotate(Vector3 eulerDeg, bool worldSpace = false);
  void RotateAround(Vector3 point, Vector3 axis, float deg);
  void LookAt(Vector3 target, Vector3 up = Vector3::up());

  // Hierarchy.
  Transform* parent() const { return parent_; }
  Transform* root();
  // Re-parent; with worldPositionStays the world pose is kept, otherwise the local pose is.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  size_t childCount() const { return children_.size(); }
  Transform* GetChild(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
  bool IsChildOf(const Transform* ancestor) const;
  // A descendant by a "/"-separated path of names; nothing when any step is missing.
  Transform* Find(std::string_view path) const;
  // Depth-first search of the whole subtree by name.
  Transform* FindDeep(std::string_view name) const;

  // Moves with every change of the pose; physics and renderers compare it.
  uint64_t version() const { return version_; }
  bool hasChanged = false;

  void Visit(FieldVisitor& v) override;

 private:
  friend class GameObject;
  friend class World;
  friend class TemplateBuilder;
  void Touch();
  // The world pose of this transform and everything under it must be worked out again.
  void InvalidateWorld();
  void DetachFromParent();

  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  uint64_t version_ = 0;
  // The world matrix and rotation, worked out when first asked for after a change of this transform or of
  // one above it, and kept until the next.
  mutable Matrix4x4 worldMatrix_;
  mutable Quaternion worldRotation_;
  mutable bool matrixStale_ = true;
  mutable bool rotationStale_ = true;
};

}  // namespace engine
