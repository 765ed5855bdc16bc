/*
 * Plays an animator controller on a game object: it moves each layer through its states, writes
 * the curves' values to components and calls event handlers. Advance drives a step: AdvanceLayer
 * moves the clocks, gathers passed events in pending_ and starts or ends transitions, then
 * ApplyPose writes the blended values and SendEvents runs the handlers. ResetToDefault builds
 * params_ and layers_ in the controller's order, so an index found in the controller also serves
 * for them. A change of controller therefore has to rebuild both.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimatorSystem.h"
#include "engine/anim/HandlerCalls.h"
#include "engine/anim/PropertyBindings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

namespace engine::anim {

using PT = AnimatorController::ParameterType;
using CM = AnimatorController::ConditionMode;

// Accepts the bare state name or the layer and state joined by a dot: layer "Base" with state
// "Idle" answers to "Idle" and "Base.Idle". The length is compared first, which keeps the index of
// the dot in range.
bool AnimatorStateInfo::IsName(std::string_view n) const {
  if (!valid) return false;
  if (n == name) return true;
  return n.size() == layerName.size() + 1 + name.size() && n.substr(0, layerName.size()) == layerName &&
         n[layerName.size()] == '.' && n.substr(layerName.size() + 1) == name;
}

void Animator::Visit(FieldVisitor& v) {
  Field(v, "controller", controllerName_);
  Field(v, "updateMode", updateMode_);
  Field(v, "keepStateOnDisable", keepStateOnDisable);
}

void Animator::Awake() {
  // A controller set earlier by code is kept. The name is copied because SetController overwrites
  // controllerName_ and then still reads its argument.
  if (!controller_ && !controllerName_.empty()) SetController(std::string(controllerName_));
}

// Without a current system the animator stays unregistered, and the next enable tries again.
void Animator::OnEnable() {
  if (auto* s = AnimatorSystem::current(); s && !registered_) {
    s->Register(this);
    registered_ = true;
  }
}

// The flag is cleared even when the system is already gone, so a later enable can register again.
// Unless keepStateOnDisable is set, parameters, layer weights and states all return to the
// controller's defaults.
void Animator::OnDisable() {
  if (auto* s = AnimatorSystem::current(); s && registered_) s->Unregister(this);
  registered_ = false;
  if (!keepStateOnDisable) ResetToDefault();
}

void Animator::SetController(std::string_view name) {
  controllerName_ = std::string(name);
  std::shared_ptr<const AnimatorController> c;
  if (auto* s = AnimatorSystem::current()) c = s->controllers().Get(name);
  else Log::Warn("animator on \"{}\": no animator system to find controller \"{}\"", gameObject() ? gameObject()->name() : "", name);
  controller_ = std::move(c);
  // Bindings are keyed by the addresses of the old controller's curves, so they cannot serve the
  // new one.
  bound_.clear();
  ResetToDefault();
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  controllerName_ = controller_ ? controller_->name() : std::string();
  bound_.clear();
  ResetToDefault();
}

// Pending events point into a controller and are dropped with the rest. With no controller,
// everything is left empty.
void Animator::ResetToDefault() {
  params_.clear();
  layers_.clear();
  pending_.clear();
  if (!controller_) return;
  for (auto& p : controller_->parameters()) params_.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
  for (auto& l : controller_->layers()) {
    LayerRuntime r;
    // -1 marks a layer without states, which AdvanceLayer and ApplyPose skip.
    r.state = l.states.empty() ? -1 : l.defaultState;
    r.weight = l.weight;
    layers_.push_back(r);
  }
}

// --- Parameters --------------------------------------------------------------------------------------------

int Animator::Param(std::string_view name, PT type) const {
  if (!controller_) return -1;
  int i = controller_->FindParameter(name);
  // A parameter of another type counts as missing. Setters then do nothing, and getters return 0
  // or false.
  if (i >= 0 && controller_->parameters()[static_cast<size_t>(i)].type == type) return i;
  if constexpr (Log::kDevelopment) {
    std::string key = "animator-param:" + controllerName_ + ":" + std::string(name);
    Log::DevOnce(key, "animator controller \"" + controllerName_ + "\" has no parameter \"" + std::string(name) +
                          "\" of the type asked for");
  }
  return -1;
}

bool Animator::HasParameter(std::string_view name) const { return controller_ && controller_->FindParameter(name) >= 0; }

void Animator::SetFloat(std::string_view name, float value) {
  if (int i = Param(name, PT::Float); i >= 0) params_[static_cast<size_t>(i)].f = value;
}
float Animator::GetFloat(std::string_view name) const {
  int i = Param(name, PT::Float);
  return i >= 0 ? params_[static_cast<size_t>(i)].f : 0.0f;
}
void Animator::SetInteger(std::string_view name, int value) {
  if (int i = Param(name, PT::Int); i >= 0) params_[static_cast<size_t>(i)].i = value;
}
int Animator::GetInteger(std::string_view name) const {
  int i = Param(name, PT::Int);
  return i >= 0 ? params_[static_cast<size_t>(i)].i : 0;
}
void Animator::SetBool(std::string_view name, bool value) {
  if (int i = Param(name, PT::Bool); i >= 0) params_[static_cast<size_t>(i)].b = value;
}
bool Animator::GetBool(std::string_view name) const {
  int i = Param(name, PT::Bool);
  return i >= 0 && params_[static_cast<size_t>(i)].b;
}
// A trigger shares the bool slot and stays set until a transition uses it, ResetTrigger clears it
// or the animator is reset.
void Animator::SetTrigger(std::string_view name) {
  if (int i = Param(name, PT::Trigger); i >= 0) params_[static_cast<size_t>(i)].b = true;
}
void Animator::ResetTrigger(std::string_view name) {
  if (int i = Param(name, PT::Trigger); i >= 0) params_[static_cast<size_t>(i)].b = false;
}
bool Animator::IsTriggerSet(std::string_view name) const {
  int i = Param(name, PT::Trigger);
  return i >= 0 && params_[static_cast<size_t>(i)].b;
}

// --- States ------------------------------------------------------------------------------------------------

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
  if (!controller_) return;
  // A negative layer asks for the first layer that has a state of this name.
  if (layer < 0) {
    for (int l = 0; l < layerCount() && layer < 0; ++l)
      if (controller_->FindState(l, state) >= 0) layer = l;
  }
  int s = controller_->FindState(layer, state);
  if (s < 0) {
    Log::Warn("animator \"{}\": no state \"{}\" to play", controllerName_, state);
    return;
  }
  LayerRuntime& r = layers_[static_cast<size_t>(layer)];
  r.state = s;
  // NaN, infinite and negative start times all become 0.
  r.time = std::isfinite(normalizedTime) && normalizedTime > 0 ? normalizedTime : 0.0f;
  // Lets an event exactly at the start time be sent on the next step.
  r.fresh = true;
  // Playing a state abandons a transition under way.
  r.next = -1;
}

namespace {
AnimatorStateInfo Info(const AnimatorController::Layer& l, int state, float time) {
  AnimatorStateInfo info;
  // Outside a transition the next state is -1, so the caller gets an info whose valid flag is not
  // set here.
  if (state < 0 || static_cast<size_t>(state) >= l.states.size()) return info;
  const auto& s = l.states[static_cast<size_t>(state)];
  info.valid = true;
  info.name = s.name;
  info.layerName = l.name;
  info.normalizedTime = time;
  info.length = s.length;
  info.speed = s.speed;
  info.loop = s.loop;
  return info;
}
}  // namespace

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  if (!controller_ || layer < 0 || layer >= layerCount()) return {};
  const LayerRuntime& r = layers_[static_cast<size_t>(layer)];
  return Info(controller_->layers()[static_cast<size_t>(layer)], r.state, r.time);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
  if (!controller_ || layer < 0 || layer >= layerCount()) return {};
  const LayerRuntime& r = layers_[static_cast<size_t>(layer)];
  return Info(controller_->layers()[static_cast<size_t>(layer)], r.next, r.nextTime);
}

bool Animator::IsInTransition(int layer) const {
  return layer >= 0 && layer < layerCount() && layers_[static_cast<size_t>(layer)].next >= 0;
}

int Animator::GetLayerIndex(std::string_view name) const { return controller_ ? controller_->FindLayer(name) : -1; }

float Animator::GetLayerWeight(int layer) const {
  if (layer < 0 || layer >= layerCount()) return 0.0f;
  return layer == 0 ? 1.0f : layers_[static_cast<size_t>(layer)].weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
  // The base layer always counts in full.
  if (layer <= 0 || layer >= layerCount()) return;
  layers_[static_cast<size_t>(layer)].weight = Mathf::Clamp01(weight);
}

// --- Advancing ---------------------------------------------------------------------------------------------

void Animator::Advance(float seconds) {
  // The negated test also turns away NaN. At zero or negative speed nothing moves, no pose is
  // written and no event is sent.
  if (!controller_ || !(seconds > 0) || speed_ <= 0) return;
  // Pending events are pointers into this controller, so it must live until SendEvents has
  // finished.
  auto keep = controller_;  // an event handler may swap the controller
  pending_.clear();
  // All layers advance before the pose is written, and handlers run last, so they see this step's
  // pose.
  for (size_t i = 0; i < layers_.size(); ++i) AdvanceLayer(i, seconds * speed_);
  ApplyPose();
  SendEvents();
}

// The start of the span is left out unless inclusive is set, so an event on the border of two
// steps is sent once. With steps 0 to 0.4 and 0.4 to 0.8, an event at 0.4 belongs to the first.
void Animator::Collect(const AnimatorController::State& s, float from, float to, bool inclusive) {
  if (s.events.empty() || to < from) return;
  auto passed = [&](float t) { return (inclusive ? t >= from : t > from) && t <= to; };
  if (!s.loop) {
    for (auto& e : s.events)
      if (passed(e.time)) pending_.push_back({&e});
    return;
  }
  // Each loop sends the clip's events again. A long step over a short clip is capped at a few loops.
  float first = std::floor(from), last = std::floor(to);
  // At most 17 cycles are visited: a step from 0 to 40 looks at cycles 24 to 40. Without the cap,
  // a step from 2.7 to 4.2 tests an event at 0.5 as 2.5, 3.5 and 4.5, and sends only 3.5.
  if (last - first > 16) first = last - 16;
  for (float cycle = first; cycle <= last; cycle += 1.0f)
    for (auto& e : s.events)
      if (passed(cycle + e.time)) pending_.push_back({&e});
}

// Every condition must hold, so a transition with none passes.
bool Animator::ConditionsHold(const AnimatorController::Transition& t) const {
  for (auto& c : t.conditions) {
    const ParameterValue& p = params_[static_cast<size_t>(c.parameter)];
    PT type = controller_->parameters()[static_cast<size_t>(c.parameter)].type;
    float value = type == PT::Float ? p.f : static_cast<float>(p.i);
    bool ok = false;
    switch (c.mode) {
      case CM::If: ok = p.b; break;
      case CM::IfNot: ok = !p.b; break;
      case CM::Greater: ok = value > c.threshold; break;
      case CM::Less: ok = value < c.threshold; break;
      // The threshold is rounded to the nearest whole number first, so 2.9999 matches 3.
      case CM::Equals: ok = p.i == static_cast<int>(std::lround(c.threshold)); break;
      case CM::NotEqual: ok = p.i != static_cast<int>(std::lround(c.threshold)); break;
    }
    if (!ok) return false;
  }
  return true;
}

void Animator::AdvanceLayer(size_t index, float seconds) {
  const auto& layer = controller_->layers()[index];
  LayerRuntime& r = layers_[index];
  if (r.state < 0) return;
  // Events of a layer that does not count are not sent; the base layer always counts.
  bool counts = index == 0 || r.weight > 0;
  // This stays the state the step began with, and the transition checks below use it.
  const auto& s = layer.states[static_cast<size_t>(r.state)];
  float prev = r.time;
  // Time counts in clip lengths: 0.5 seconds at speed 2 over a 4-second clip adds 0.25. It is not
  // wrapped for loops, so 3.25 means a quarter into the fourth pass.
  r.time += seconds * s.speed / s.length;
  if (counts) Collect(s, prev, r.time, r.fresh);
  r.fresh = false;

  // Both states keep running during a transition, and both can send events.
  if (r.next >= 0) {
    const auto& n = layer.states[static_cast<size_t>(r.next)];
    float nprev = r.nextTime;
    r.nextTime += seconds * n.speed / n.length;
    if (counts) Collect(n, nprev, r.nextTime, r.nextFresh);
    r.nextFresh = false;
    r.elapsed += seconds;
    if (r.elapsed >= r.duration) {
      // The incoming state keeps the time it has reached, so the pose does not jump. Its events up
      // to that time are already collected, which is why fresh stays false.
      r.state = r.next;
      r.time = r.nextTime;
      r.next = -1;
    }
    // A transition runs to its end before the next one is looked for.
    return;
  }

  // For a looping state with exit time 0.75, a step from 1.7 to 1.8 passes because the floor goes
  // from 0 to 1, while 1.8 to 1.9 does not. The conditions must hold on that very step, or the
  // transition waits for the next loop.
  auto exitReached = [&](const AnimatorController::Transition& t) {
    if (!t.hasExitTime) return true;
    // Here the test stays true once the time is reached, so conditions may come true later.
    if (!s.loop || t.exitTime >= 1.0f) return r.time >= t.exitTime;
    // A looping state offers an exit time below 1 once in every loop.
    return std::floor(r.time - t.exitTime) > std::floor(prev - t.exitTime);
  };
  auto consider = [&](int ti) -> bool {
    const auto& t = layer.transitions[static_cast<size_t>(ti)];
    // A negative from marks a transition from any state. Without this test, a bool left on could
    // restart the state it leads to again and again.
    if (t.from < 0 && t.to == r.state && !t.canTransitionToSelf) return false;
    if (!exitReached(t) || !ConditionsHold(t)) return false;
    // Triggers are cleared only once the whole transition is accepted, so a failed condition
    // leaves them set. Layers run in order, so a trigger used by one is gone for the layers after
    // it.
    for (auto& c : t.conditions)
      if (controller_->parameters()[static_cast<size_t>(c.parameter)].type == PT::Trigger)
        params_[static_cast<size_t>(c.parameter)].b = false;  // taken: the trigger is used up
    // With no duration the layer switches at once; otherwise the old state keeps playing while the
    // new one blends in.
    if (t.duration <= 0) {
      r.state = t.to;
      r.time = t.offset;
      r.fresh = true;
    } else {
      r.next = t.to;
      r.nextTime = t.offset;
      r.nextFresh = true;
      r.elapsed = 0;
      r.duration = t.duration;
    }
    return true;
  };
  // Transitions from any state come before the state's own, and the first one accepted ends the
  // search, so a layer starts at most one per step.
  for (int ti : layer.anyState)
    if (consider(ti)) return;
  for (int ti : s.transitions)
    if (consider(ti)) return;
}

// Success and failure are both remembered per curve, so a missing target is not searched for again
// until the controller is set anew. An entry whose target has become null is looked up again.
Animator::Bound* Animator::Resolve(const AnimatorController::Curve& c) {
  Bound& b = bound_[&c];
  if (b.failed) return nullptr;
  if (b.target) return &b;
  // An empty path means the animator's own object.
  GameObject* target = gameObject();
  if (!c.path.empty()) {
    Transform* t = transform()->Find(c.path);
    target = t ? t->gameObject() : nullptr;
  }
  Component* comp = target ? target->GetComponentByTypeName(c.component) : nullptr;
  b.binding = PropertyBindings::Global().Find(c.component, c.property);
  if (!comp || !b.binding) {
    b.failed = true;
    Log::DevOnce("animator-curve:" + controllerName_ + ":" + c.path + ":" + c.component + "." + c.property,
                 "animator \"" + controllerName_ + "\" cannot animate " + c.component + "." + c.property + " at \"" +
                     c.path + "\" of \"" + gameObject()->name() + "\"");
    return nullptr;
  }
  b.target = comp;
  return &b;
}

namespace {
// A looping clip uses the fraction: 2.25 over 4 seconds gives second 1. Other clips hold their end
// once past 1.
float ClipSeconds(const AnimatorController::State& s, float normalized) {
  float n = s.loop ? normalized - std::floor(normalized) : std::min(normalized, 1.0f);
  return n * s.length;
}
// Finds the curve in the other state that drives the same property, so the two can be blended as a
// pair.
const AnimatorController::Curve* Matching(const AnimatorController::State& s, const AnimatorController::Curve& c) {
  for (auto& o : s.curves)
    if (o.path == c.path && o.component == c.component && o.property == c.property) return &o;
  return nullptr;
}
}  // namespace

// Layers are applied in order, and each blends over the value read back from the component, which
// includes what earlier layers wrote. Reordering them would change the result.
void Animator::ApplyPose() {
  const auto& layers = controller_->layers();
  for (size_t li = 0; li < layers_.size(); ++li) {
    const LayerRuntime& r = layers_[li];
    float weight = li == 0 ? 1.0f : r.weight;
    if (r.state < 0 || weight <= 0) continue;
    const auto& s = layers[li].states[static_cast<size_t>(r.state)];
    const AnimatorController::State* n = r.next >= 0 ? &layers[li].states[static_cast<size_t>(r.next)] : nullptr;
    float blend = n && r.duration > 0 ? Mathf::Clamp01(r.elapsed / r.duration) : 0.0f;
    if (s.curves.empty() && (!n || n->curves.empty())) continue;
    auto write = [&](const AnimatorController::Curve& c, const AnimatorController::Curve* from,
                     const AnimatorController::Curve* to) {
      Bound* b = Resolve(c);
      if (!b) return;
      Component* target = b->target.get();
      float current = b->binding->get(target);
      // A state without a curve for this property contributes the component's present value
      // instead.
      float a = from ? from->curve.Evaluate(ClipSeconds(s, r.time)) : current;
      float z = to ? to->curve.Evaluate(ClipSeconds(*n, r.nextTime)) : current;
      // Angles take the short way round: halfway from 350 to 10 is 360, not 180.
      auto mix = [angle = b->binding->angle](float from, float to, float t) {
        return angle ? from + Mathf::DeltaAngle(from, to) * t : Mathf::LerpUnclamped(from, to, t);
      };
      // The two states are blended first, then laid over the current value by layer weight. Values
      // 10 and 20 at blend 0.5 give 15; at weight 0.5 over a current 5, 10 is written.
      b->binding->set(target, mix(current, mix(a, z, blend), weight));
    };
    for (auto& c : s.curves) write(c, &c, n ? Matching(*n, c) : nullptr);
    // Only curves missing from the current state are left to write. Writing a shared property
    // twice would blend it over its own result.
    if (n)
      for (auto& c : n->curves)
        if (!Matching(s, c)) write(c, nullptr, &c);
  }
}

void Animator::SendEvents() {
  if (pending_.empty()) return;
  // A handler may set a controller or otherwise reset the animator, which clears pending_, so the
  // loop runs over a list of its own.
  auto events = std::move(pending_);
  pending_.clear();
  // The reference is tested before each event, since a handler can destroy this object partway
  // through the list.
  Ref<Animator> self(this);
  for (const PendingEvent& p : events) {
    if (!self || !gameObject()) return;  // a handler destroyed the animator at once
    const auto& e = *p.event;
    if (CallHandlers(gameObject(), e.method, e.argument) == 0)
      Log::DevOnce("animator-event:" + controllerName_ + ":" + e.method,
                   "animation event \"" + e.method + "\" of \"" + controllerName_ + "\" on \"" + gameObject()->name() +
                       "\" has no handler");
  }
}

}  // namespace engine::anim
