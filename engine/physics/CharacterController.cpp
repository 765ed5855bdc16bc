#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine {

using detail::FromBt;
using detail::ToBt;

void CharacterController::Visit(FieldVisitor& v) {
  Collider::Visit(v);
  Field(v, "radius", radius_);
  Field(v, "height", height_);
  Field(v, "slopeLimit", slopeLimit_);
  Field(v, "stepOffset", stepOffset_);
  Field(v, "skinWidth", skinWidth_);
  Field(v, "minMoveDistance", minMoveDistance_);
  if (v.reading()) {
    radius_ = std::max(radius_, 0.01f);
    height_ = std::max(height_, 2.0f * radius_);
    SetStepOffset(stepOffset_);
    SetSkinWidth(skinWidth_);
    SetMinMoveDistance(minMoveDistance_);
    ShapeChanged();
  }
}

void CharacterController::DescribeShape(Shape& shape) const {
  shape.kind = Shape::Kind::Capsule;
  shape.radius = radius_;
  shape.height = height_;
  shape.direction = 1;
}

void CharacterController::SetRadius(float radius) {
  radius_ = std::max(radius, 0.01f);
  height_ = std::max(height_, 2.0f * radius_);
  ShapeChanged();
}

void CharacterController::SetHeight(float height) {
  height_ = std::max(height, 2.0f * radius_);
  ShapeChanged();
}

void CharacterController::Place(Vector3 position) {
  transform()->SetPosition(position);
  grounded_ = false;
  flags_ = None;
  velocity_ = Vector3::zero();
}

namespace {

// One walking attempt from a start point; the controller may make a second one without the step.
struct Walk {
  btVector3 position;
  int flags = 0;
  bool grounded = false;
  bool steep = false;  // came down on ground too steep to stand on
};

class Mover {
 public:
  Mover(detail::WorldImpl& world, const btConvexShape& shape, detail::SweepFilter filter, float skin, float minUpY)
      : world_(world), shape_(shape), filter_(filter), skin_(skin), minUpY_(minUpY) {}

  bool Walkable(const btVector3& n) const { return n.y() >= minUpY_ - 1e-4f; }

  // Moves `position` along `motion` and stops a skin short of the first thing in the way.
  bool Cast(btVector3& position, const btVector3& motion, detail::QueryHit& hit) {
    float length = motion.length();
    if (length < 1e-6f) return false;
    filter_.direction = motion / length;
    btTransform from(btQuaternion::getIdentity(), position);
    btTransform to(btQuaternion::getIdentity(), position + motion);
    if (!world_.Sweep(shape_, from, to, filter_, hit)) {
      position += motion;
      return false;
    }
    position += filter_.direction * std::max(0.0f, hit.fraction * length - skin_);
    return true;
  }

  // Pushes the capsule out of whatever it already overlaps.
  void Depenetrate(btVector3& position) {
    for (int i = 0; i < 4; ++i) {
      btVector3 push;
      btTransform pose(btQuaternion::getIdentity(), position);
      if (!world_.Penetration(shape_, pose, filter_, push)) return;
      float depth = push.length();
      if (depth < 1e-6f) return;
      position += push * ((depth + skin_ * 0.5f) / depth);
    }
  }

  Walk Run(btVector3 position, btVector3 horizontal, float vertical, float stepUp, float snap) {
    Walk out;
    const btVector3 up(0, 1, 0);
    detail::QueryHit hit;

    // Up: a jump, and the step that lets the feet clear a kerb.
    float rise = std::max(vertical, 0.0f) + stepUp;
    float stepUsed = 0.0f;
    if (rise > 0.0f) {
      btVector3 p = position;
      bool blocked = Cast(p, up * rise, hit);
      stepUsed = std::min(stepUp, p.y() - position.y());
      if (blocked && vertical > 0.0f) out.flags |= CharacterController::Above;
      position = p;
    }

    // Across: slide along what is met; ground too steep to walk counts as a wall.
    btVector3 remaining = horizontal;
    for (int i = 0; i < 4 && remaining.length2() > 1e-10f; ++i) {
      btVector3 before = position;
      if (!Cast(position, remaining, hit)) break;
      out.flags |= CharacterController::Sides;
      btVector3 left = remaining - (position - before);
      btVector3 n = hit.normal;
      if (!Walkable(n)) {
        n.setY(0);
        if (n.length2() < 1e-8f) break;
        n.normalize();
      }
      remaining = left - n * left.dot(n);
    }

    // Down: undo the step, fall, and keep to the ground within the snap distance.
    float asked = stepUsed + std::max(-vertical, 0.0f);
    float drop = asked + snap;
    if (drop > 0.0f) {
      btVector3 p = position;
      if (Cast(p, -up * drop, hit)) {
        out.flags |= CharacterController::Below;
        if (Walkable(hit.normal)) {
          position = p;
          out.grounded = true;
        } else {
          // On ground too steep to stand on the character slides down it instead of standing.
          out.steep = true;
          float fallen = position.y() - p.y();
          position = p;
          btVector3 slide = -up * std::max(asked - fallen, 0.0f);
          slide -= hit.normal * slide.dot(hit.normal);
          if (slide.length2() > 1e-10f) Cast(position, slide, hit);
        }
      } else {
        position -= up * asked;
      }
    }
    out.position = position;
    return out;
  }

 private:
  detail::WorldImpl& world_;
  const btConvexShape& shape_;
  detail::SweepFilter filter_;
  float skin_;
  float minUpY_;
};

}  // namespace

int CharacterController::Move(Vector3 motion) {
  flags_ = None;
  if (!std::isfinite(motion.x) || !std::isfinite(motion.y) || !std::isfinite(motion.z)) return flags_;
  if (motion.Magnitude() < minMoveDistance_) return flags_;
  Transform* t = transform();
  Vector3 start = t->position();
  float dt = Time::deltaTime();
  PhysicsWorld* w = world();
  detail::ColliderState* state = colliderState();
  if (!w || !state) {
    // Without physics there is nothing to meet.
    t->SetPosition(start + motion);
    grounded_ = false;
    velocity_ = dt > 0.0f ? motion / dt : Vector3::zero();
    return flags_;
  }
  detail::WorldImpl& impl = w->impl();
  impl.Sync();

  Vector3 s = t->lossyScale();
  float radius = radius_ * std::fmax(std::fabs(s.x), std::fabs(s.z));
  float height = std::fmax(height_ * std::fabs(s.y), 2.0f * radius);
  btCapsuleShape capsule(radius, height - 2.0f * radius);
  Vector3 offset = t->rotation() * Vector3::Scale(s, center());

  detail::SweepFilter filter;
  filter.self = state;
  filter.ignoreBelow = t;
  filter.layer = gameObject()->layer();
  Mover mover(impl, capsule, filter, skinWidth_, std::cos(slopeLimit_ * Mathf::Deg2Rad));

  btVector3 begin = ToBt(start + offset);
  mover.Depenetrate(begin);
  btVector3 horizontal(motion.x, 0, motion.z);
  bool moving = horizontal.length2() > 1e-12f;
  float stepUp = grounded_ && moving ? stepOffset_ : 0.0f;
  float snap = grounded_ && motion.y <= 0.0f ? stepOffset_ : 0.0f;
  Walk walk = mover.Run(begin, horizontal, motion.y, stepUp, snap);
  // A step that ends on ground too steep to stand on is not taken: steep slopes are not climbed in steps.
  if (stepUp > 0.0f && walk.steep) walk = mover.Run(begin, horizontal, motion.y, 0.0f, snap);

  Vector3 end = FromBt(walk.position) - offset;
  t->SetPosition(end);
  grounded_ = walk.grounded;
  flags_ = walk.flags;
  velocity_ = dt > 0.0f ? (end - start) / dt : Vector3::zero();
  return flags_;
}

}  // namespace engine
