/*
 * Keeps a line's particles in three parallel arrays (position, previous position, velocity) and
 * has StepRope advance them once per Simulate. Enabling registers the rope with the current
 * physics world, which then drives the steps; disabling takes it out again. The arrays must be
 * sized by SetParticleCount before a step does anything, and Awake sees to that. The ends are
 * looked up afresh on every use, so an end whose connection is gone is simply no longer pinned.
 */
#include "engine/physics/Rope.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RefField.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/RopeSolver.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine {

namespace {
constexpr int kMaximumParticles = 1024;
}  // namespace

void Rope::Visit(FieldVisitor& v) {
  Field(v, "particleCount", particleCount_);
  Field(v, "stiffness", stiffness_);
  Field(v, "lengthMultiplier", lengthMultiplier_);
  Field(v, "material", material_);
  Field(v, "iterations", iterations);
  Field(v, "damping", damping);
  Field(v, "gravityScale", gravityScale);
  Field(v, "length", length);
  Field(v, "firstConnection", firstConnection_);
  Field(v, "lastBody", lastBody_);
  // Clamping applies to loaded values only; saving writes the fields as they are. The count read
  // here does not resize the arrays, SetParticleCount does that.
  if (v.reading()) {
    particleCount_ = std::clamp(particleCount_, 2, kMaximumParticles);
    lengthMultiplier_ = std::max(lengthMultiplier_, 0.0f);
    iterations = std::clamp(iterations, 1, 32);
  }
}

void Rope::Awake() {
  // Particles already built from code before Awake are kept, since rebuilding would gather them
  // all at one point.
  if (positions_.empty()) SetParticleCount(particleCount_);
}

void Rope::OnEnable() {
  world_ = PhysicsWorld::Current();
  if (world_) world_->impl().AddRope(this);
  else Log::DevOnce("physics-not-installed-rope", "a rope was made but the engine has no physics world; it hangs still");
}

void Rope::OnDisable() {
  // Leaves the world it joined, remembered from OnEnable, rather than asking for the current one
  // again.
  if (world_) world_->impl().RemoveRope(this);
  world_ = nullptr;
}

void Rope::SetParticleCount(int count) {
  particleCount_ = std::clamp(count, 2, kMaximumParticles);
  Vector3 first, last;
  bool hasFirst = false, hasLast = false;
  EndPositions(first, last, hasFirst, hasLast);
  Vector3 at = hasFirst ? first : (gameObject() ? transform()->position() : Vector3::zero());
  positions_.assign(static_cast<size_t>(particleCount_), at);
  // Equal current and previous positions mean zero speed to the Verlet step.
  previous_ = positions_;
  velocities_.assign(positions_.size(), Vector3::zero());
}

void Rope::SetParticle(int index, Vector3 position, Vector3 velocity) {
  if (index < 0 || index >= particleCount()) return;
  size_t i = static_cast<size_t>(index);
  positions_[i] = position;
  velocities_[i] = velocity;
  // Verlet keeps speed as the step from the last position.
  previous_[i] = position - velocity * TimeState::kFixedDeltaTime;
}

void Rope::ResetParticles(Vector3 position) {
  std::fill(positions_.begin(), positions_.end(), position);
  std::fill(previous_.begin(), previous_.end(), position);
  std::fill(velocities_.begin(), velocities_.end(), Vector3::zero());
}

// Writes first and last only where the matching flag comes back true, so callers must check the
// flags before using them. The result is true only with both ends present.
bool Rope::EndPositions(Vector3& first, Vector3& last, bool& hasFirst, bool& hasLast) const {
  Transform* a = firstConnection_.get();
  Rigidbody* b = lastBody_.get();
  hasFirst = a != nullptr;
  hasLast = b != nullptr;
  if (a) first = a->position();
  if (b) last = b->transform()->position();
  return hasFirst && hasLast;
}

void Rope::RefreshEnds() {
  if (positions_.empty()) return;
  Vector3 first, last;
  bool hasFirst, hasLast;
  EndPositions(first, last, hasFirst, hasLast);
  // Only positions change; previous_ and velocities_ stay as they were.
  if (hasFirst) positions_.front() = first;
  if (hasLast) positions_.back() = last;
}

void Rope::Simulate(float dt, Vector3 gravity) {
  // With fewer than two particles there is no segment, and the division below needs at least one.
  if (positions_.size() < 2) return;
  detail::RopeStep step;
  step.dt = dt;
  step.gravity = gravity * gravityScale;
  step.damping = damping;
  step.stiffness = stiffness_;
  step.iterations = iterations;
  bool both = EndPositions(step.first, step.last, step.pinFirst, step.pinLast);
  float span = both ? Vector3::Distance(step.first, step.last) : length;
  // Ends 10 m apart with a multiplier of 1.1 and 20 particles give 11 m over 19 segments, about
  // 0.58 m each. The multiplier also applies to the fallback length.
  step.segmentLength = span * lengthMultiplier_ / static_cast<float>(positions_.size() - 1);
  // Stiffness 0.5 with multiplier 0.8 gives 0.5 x 0.2 = 0.1; a multiplier of 1 or more gives no
  // straightening.
  step.straighten = Mathf::Clamp01(stiffness_) * Mathf::Clamp01(1.0f - lengthMultiplier_);
  detail::StepRope(positions_, previous_, velocities_, scratch_, step);
}

}  // namespace engine
