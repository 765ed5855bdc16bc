/*
 * Bends a chain of bones toward a target by turning one bone at a time. Update and Solve share the
 * recorded rest rotations, which are matched to the bones by index and taken again whenever the
 * two counts differ. Solve works on the bones that still exist and ends by running the listeners,
 * whether or not it moved anything.
 */
#include "engine/physics/ChainIK.h"

#include <algorithm>

#include "engine/core/RefField.h"
#include "engine/core/Transform.h"

namespace engine {

void ChainIK::Visit(FieldVisitor& v) {
  Field(v, "bones", bones_);
  Field(v, "target", target_);
  Field(v, "positionWeight", positionWeight_);
  Field(v, "iterations", iterations);
  Field(v, "tolerance", tolerance);
  Field(v, "fixTransforms", fixTransforms);
  if (v.reading()) {
    positionWeight_ = Mathf::Clamp01(positionWeight_);
    iterations = std::clamp(iterations, 1, 64);
    // The loaded bones may be as many as the old ones, which the size check alone would miss;
    // emptying the list forces a new recording.
    restRotations_.clear();
  }
}

void ChainIK::SetPositionWeight(float weight) { positionWeight_ = Mathf::Clamp01(weight); }

void ChainIK::SetBones(std::vector<Transform*> bones) {
  bones_.clear();
  for (Transform* b : bones) bones_.emplace_back(b);
  restRotations_.clear();
}

void ChainIK::RecordRestPose() {
  restRotations_.clear();
  // A missing bone gets an identity entry so that later indices still line up with bones_.
  for (auto& b : bones_) restRotations_.push_back(b.get() ? b->localRotation() : Quaternion::identity());
}

void ChainIK::Update() {
  if (!fixTransforms) return;
  if (restRotations_.size() != bones_.size()) RecordRestPose();
  for (size_t i = 0; i < bones_.size(); ++i)
    if (Transform* b = bones_[i].get()) b->SetLocalRotation(restRotations_[i]);
}

void ChainIK::LateUpdate() { Solve(); }

void ChainIK::Solve() {
  // Solve may be called before the first Update, so the rest pose is recorded here too, before any
  // bone is turned.
  if (restRotations_.size() != bones_.size()) RecordRestPose();
  std::vector<Transform*> chain;
  for (auto& b : bones_)
    if (Transform* t = b.get()) chain.push_back(t);
  Transform* goal = target_.get();
  if (goal && chain.size() >= 2 && positionWeight_ > 0.0f) {
    // Solve all the way, then blend each bone between its pose before and after by the weight, so that a
    // half weight bends the chain half way rather than reaching the target more slowly.
    std::vector<Quaternion> before;
    for (Transform* t : chain) before.push_back(t->localRotation());
    Vector3 to = goal->position();
    Transform* tip = chain.back();
    for (int it = 0; it < iterations; ++it) {
      // Starts at the bone before the tip and ends at the root: with four bones, k runs 2, 1, 0.
      // The tip itself is not turned, as that would not move its own position.
      for (size_t k = chain.size() - 1; k-- > 0;) {
        Transform* bone = chain[k];
        Vector3 toTip = tip->position() - bone->position();
        Vector3 toGoal = to - bone->position();
        // A bone within a micrometre of the tip or the goal has no usable direction to turn from
        // or to.
        if (toTip.SqrMagnitude() < 1e-12f || toGoal.SqrMagnitude() < 1e-12f) continue;
        // The turn is in world space, so it multiplies from the left. The tip's position is read
        // afresh for each bone because the turn before may have moved it.
        bone->SetRotation(Quaternion::FromToRotation(toTip, toGoal) * bone->rotation());
      }
      // Compares squares to save a root: a tolerance of 0.001 stops the passes once the squared
      // distance is at most 0.000001.
      if ((tip->position() - to).SqrMagnitude() <= tolerance * tolerance) break;
    }
    if (positionWeight_ < 1.0f)
      for (size_t k = 0; k < chain.size(); ++k)
        chain[k]->SetLocalRotation(Quaternion::Slerp(before[k], chain[k]->localRotation(), positionWeight_));
  }
  RunCallbacks();
}

int ChainIK::AddPostUpdate(std::function<void()> callback, Component* owner) {
  // Ids start at 1, so 0 can tell the caller that an empty callback was not added.
  if (!callback) return 0;
  int id = nextListener_++;
  // The flag keeps a listener that never had an owner apart from one whose owner is gone, since
  // both give a null reference.
  listeners_.push_back({id, std::move(callback), Ref<Component>(owner), owner != nullptr});
  return id;
}

void ChainIK::RemovePostUpdate(int id) {
  std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void ChainIK::RunCallbacks() {
  // A callback may add or remove callbacks; those run from the next solve.
  std::erase_if(listeners_, [](const Listener& l) { return l.owned && !l.owner.get(); });
  // Working from a copy of the ids keeps the loop valid while callbacks change the list.
  std::vector<int> ids;
  for (auto& l : listeners_) ids.push_back(l.id);
  for (int id : ids) {
    // Looked up again each time, because an earlier callback may have removed this listener or
    // destroyed its owner.
    auto it = std::find_if(listeners_.begin(), listeners_.end(), [id](const Listener& l) { return l.id == id; });
    if (it == listeners_.end() || (it->owned && !it->owner.get())) continue;
    // The copy keeps the function alive if it removes itself or adds a listener that makes the
    // vector reallocate.
    auto callback = it->callback;
    callback();
  }
}

}  // namespace engine
